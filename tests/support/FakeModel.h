/*
 * CFakeModel: a model object for headless tests of entities. A test gives it the start and end
 * of each animation by name (an animation it was not given has start and end -1, as a model
 * without that file), bone matrices by name and whether it is in the view frustum; it records
 * the animations loaded and set, the meshes shown and hidden, the materials put on meshes, and
 * the place, rotation and shading values the game gives it. The fake device makes one from
 * CreateModel when asked to (CFakeRenderDevice::makeModels) and owns it.
 */
#pragma once

#include "StubModel.h"
#include "shared/maths/Matrix4x4.h"
#include "shared/maths/Obb.h"
#include "shared/maths/Vector3D.h"

#include <map>
#include <string>
#include <utility>
#include <vector>

class CFakeModel : public CStubModel
{
  public:
    explicit CFakeModel(const std::string& file = "");

    // Set up by the test.
    void SetAnimationTimes(const std::string& name, float start, float end)
    {
        animations[name] = {start, end};
    }
    // When 0 or more, an animation the test did not give runs from 0 to this many seconds.
    float anyAnimationEnd = -1.0f;

    // IModel
    void SetPosition(const CVector3D* value) override;
    void SetRotation(const CVector3D* value) override;
    CVector3D* GetPosition() override { return &position; }
    CVector3D* GetRotation() override { return &rotation; }
    CObb* GetOBB() override { return &box; }
    CMatrix4x4* GetWorldMatrix() override;
    int LoadAnimation(const char* name) override;
    void Prepare() override { ++prepareCount; }
    float GetAnimationStart(const char* name) override;
    float GetAnimationEnd(const char* name) override;
    const char* GetAnimationName() override;
    void SetAnimation(const char* name, float time) override;
    void SetMeshVisible(const char* mesh, bool visible) override;
    bool IsMeshVisible(const char* mesh) override;
    void SetMeshMaterial(int material, const char* mesh, float seconds) override;
    void SetBurningFactor(float value) override { burningFactor = value; }
    float GetBurningFactor() override { return burningFactor; }
    void SetExtraBrightness(float value) override { extraBrightness = value; }
    float GetExtraBrightness() override { return extraBrightness; }
    void SetEmergencyFactor(float value) override { emergencyFactor = value; }
    float GetEmergencyFactor() override { return emergencyFactor; }
    CMatrix4x4* GetBoneMatrix(CMatrix4x4* out, const char* bone) override;
    // The translation of the bone's matrix in `bones`; the origin for a bone not listed.
    CVector3D* GetBonePosition(CVector3D* out, const char* bone) override;
    void SetShadowCaster(bool on) override { shadowCaster = on; }
    void SetStaticShadowCaster(bool on) override { staticShadowCaster = on; }
    bool IsInFrustum() override { return inFrustum; }
    void SetCullingExempt(bool exempt) override {}
    bool CastsShadow() override { return castsShadow; }
    void SetCastsShadow(bool casts) override { castsShadow = casts; }

    struct STTimes
    {
        float start, end;
    };
    std::string file;                          // the ".cds" path it was made from
    std::map<std::string, STTimes> animations; // start and end by name
    std::map<std::string, CMatrix4x4> bones;   // identity for a bone not listed
    bool inFrustum = true;

    // Recorded.
    std::vector<std::string> loadedAnimations;                // every LoadAnimation, in order
    std::vector<std::pair<std::string, float>> setAnimations; // every SetAnimation, in order
    std::string currentAnimation;                             // "" before the first
    std::map<std::string, bool> meshVisible;                  // meshes shown or hidden
    std::map<std::string, int> meshMaterials;                 // last material per mesh
    CVector3D position = CVector3D(0.0f, 0.0f, 0.0f);
    CVector3D rotation = CVector3D(0.0f, 0.0f, 0.0f);
    int positionCount = 0; // SetPosition calls
    int prepareCount = 0;
    float burningFactor = 0.0f;
    float extraBrightness = 0.0f;
    float emergencyFactor = 1.0f;
    bool shadowCaster = false;
    bool staticShadowCaster = false;
    bool castsShadow = false;
    bool inScene = false; // between the device's AddModel and RemoveModel
    bool deleted = false; // given to the device's DeleteModel

  private:
    CObb box;
    CMatrix4x4 world;
};
