// A camera that only counts its destruction, for the device's camera stack.
#pragma once

#include "V7R/IFreeCamera.h"

// Stands in for a real camera where only ownership and projection mode matter. The constructor
// puts the mode into the inherited field and keeps a pointer to the caller's counter, and the
// destructor adds one to that counter. The count lives outside the object so that it can still be
// read once the camera is gone. The overrides in between ignore their arguments and return fixed
// values.
class CTestCamera : public IFreeCamera
{
  public:
    explicit CTestCamera(int* destroyed = nullptr, int mode = 0) : m_pDestroyed(destroyed)
    {
        // An inherited member can't be named in this class's initialiser list, so it is assigned
        // here.
        m_nProjectionMode = mode;
    }
    ~CTestCamera() override
    {
        if (m_pDestroyed != nullptr)
        {
            ++*m_pDestroyed;
        }
    }

    void Update(float) override {}
    float GetZoom() override { return 1.0f; }
    // The vector and matrix getters return null, so this camera suits only code that doesn't
    // dereference them.
    CVector3D* GetPosition() override { return nullptr; }
    CVector3D* GetRight() override { return nullptr; }
    CVector3D* GetUp() override { return nullptr; }
    CVector3D* GetDirection() override { return nullptr; }
    CVector3D* GetVelocity() override { return nullptr; }
    float GetPitch() override { return 0.0f; }
    float GetYaw() override { return 0.0f; }
    float GetRoll() override { return 0.0f; }
    CMatrix4x4* GetRotationMatrix() override { return nullptr; }
    void Reset() override {}
    void UpdateOrientation() override {}
    void MoveForward(float) override {}
    void MoveBackward(float) override {}
    void Rotate(float, float, float) override {}
    void StrafeLeft(float) override {}
    void StrafeRight(float) override {}
    void AddAngleOffsets(float, float, float) override {}
    void SetAngleOffsets(float, float, float) override {}
    void SetAngleOffsetA(float) override {}
    void SetAngleOffsetB(float) override {}
    void SetAngleOffsetC(float) override {}
    void AddSpeed(float) override {}
    void SetSpeed(float) override {}
    bool IsInDrawRange(const CVector3D*) override { return true; }
    void SetAngles(float, float, float) override {}
    void SetPosition(const CVector3D*) override {}
    void SetRight(const CVector3D*) override {}
    void SetUp(const CVector3D*) override {}
    void SetDirection(const CVector3D*) override {}
    void HandleFlyInput(STInputState*) override {}
    void HandleStepInput(STInputState*) override {}
    void HandleMouseLookInput(STInputState*) override {}
    void HandlePanZoomInput(STInputState*) override {}
    void SetZoom(float) override {}
    // The output vectors stay unwritten, so a caller sees whatever they held before.
    void GetLeftEyeView(CVector3D*, CVector3D*, CVector3D*, CVector3D*) override {}
    void GetRightEyeView(CVector3D*, CVector3D*, CVector3D*, CVector3D*) override {}
    void GetViewVectors(CVector3D*, CVector3D*, CVector3D*, CVector3D*) override {}

  private:
    // Not owned, and must outlive the camera because the destructor writes through it. Two cameras
    // sharing one counter leave it 2 higher.
    int* m_pDestroyed;
};
