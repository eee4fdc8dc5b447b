/*
 * IFreeCamera: the camera the game holds. The device reads the projection mode in place every
 * frame (0 perspective, 2 orthographic), so it is the interface's first data member.
 */
#pragma once

#include "V7R/IBaseCamera.h"

/* A forward declaration is enough here, as the input handlers below only take a pointer to the
   state. */
struct STInputState;

class IFreeCamera : public IBaseCamera
{
  public:
    /* The game calls through this table and is built separately from the engine, so the order of
       these methods is binding. One added, removed or moved in the middle shifts the slot of those
       after it. */
    virtual void MoveForward(float d) = 0;
    virtual void MoveBackward(float d) = 0;
    virtual void Rotate(float dPitch, float dYaw, float dRoll) = 0;
    virtual void StrafeLeft(float d) = 0;
    virtual void StrafeRight(float d) = 0;
    virtual void AddAngleOffsets(float a, float b, float c) = 0;
    virtual void SetAngleOffsets(float a, float b, float c) = 0;
    virtual void SetAngleOffsetA(float value) = 0;
    virtual void SetAngleOffsetB(float value) = 0;
    virtual void SetAngleOffsetC(float value) = 0;
    virtual void AddSpeed(float value) = 0;
    virtual void SetSpeed(float value) = 0;
    virtual bool IsInDrawRange(const CVector3D* point) = 0;
    virtual void SetAngles(float pitch, float yaw, float roll) = 0;
    virtual void SetPosition(const CVector3D* position) = 0;
    virtual void SetRight(const CVector3D* right) = 0;
    virtual void SetUp(const CVector3D* up) = 0;
    virtual void SetDirection(const CVector3D* direction) = 0;
    virtual void HandleFlyInput(STInputState* input) = 0;
    virtual void HandleStepInput(STInputState* input) = 0;
    virtual void HandleMouseLookInput(STInputState* input) = 0;
    virtual void HandlePanZoomInput(STInputState* input) = 0;
    virtual void SetZoom(float zoom) = 0;
    /* The caller supplies the four vectors, in the order right, up, direction, position, unlike
       the getters of the base, which return pointers into the camera. */
    virtual void GetLeftEyeView(CVector3D* right, CVector3D* up, CVector3D* direction,
                                CVector3D* position) = 0;
    virtual void GetRightEyeView(CVector3D* right, CVector3D* up, CVector3D* direction,
                                 CVector3D* position) = 0;
    virtual void GetViewVectors(CVector3D* right, CVector3D* up, CVector3D* direction,
                                CVector3D* position) = 0;

    /* There is no setter; the mode is written directly and starts as perspective. IBaseCamera has
       no data members, and one added there, or above this line, would move the field away from
       where separately built code reads it. */
    int m_nProjectionMode = 0;
};
