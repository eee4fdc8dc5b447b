/*
 * CStubModel: the model interface's required answers for a test's own model, each doing
 * nothing (no animations, every mesh visible, no burning, brightness or emergency factors,
 * bones left alone). A test model derives from it and gives its own place, box and world.
 */
#pragma once

#include "V7R/IModel.h"
#include "shared/maths/Matrix4x4.h"
#include "shared/maths/Vector3D.h"

class CStubModel : public IModel
{
  public:
    bool Stub1(int, int) override { return false; }
    void Render() override {}
    float GetAnimationStart(const char*) override { return -1.0f; }
    float GetAnimationEnd(const char*) override { return -1.0f; }
    int GetAnimationKeyRate() override { return 30; }
    void Stub33() override {}
    void SetShaderType(int) override {}
    void SetMeshVisible(const char*, bool) override {}
    bool IsMeshVisible(const char*) override { return true; }
    void SetBurningFactor(float) override {}
    float GetBurningFactor() override { return 0.0f; }
    void SetExtraBrightness(float) override {}
    float GetExtraBrightness() override { return 0.0f; }
    void SetEmergencyFactor(float) override {}
    float GetEmergencyFactor() override { return 0.0f; }
    void SetTemporaryMaterial(int, float) override {}
    void SetMeshMaterial(int, const char*, float) override {}
    void SetBoneRotation(const char*, const CVector3D*) override {}
    void ResetBoneRotation(const char*) override {}
    CMatrix4x4* GetBoneMatrix(CMatrix4x4* out, const char*) override { return out; }
    CVector3D* GetBonePosition(CVector3D* out, const char*) override
    {
        out->Set(0.0f, 0.0f, 0.0f);
        return out;
    }
    void SetBoneMatrix(const char*, const CMatrix4x4*) override {}
    void SetHighlighted(bool) override {}
};
