/*
 * IModel: a 3D object of the scene as the game holds it: transform, animation, shown meshes
 * and their materials, shading factors, shadow and highlight flags, bone overrides and its box.
 * Model objects are created and deleted only through the device. The StubN slots do nothing
 * and nobody relies on them.
 */
#pragma once

#include "V7R/V7RForward.h"

// Pure methods must be written by each concrete model, while the others have a default that does
// nothing or returns a fixed answer. A model that leaves such a default in place ignores the call
// without any error, so check which kind a method is before relying on its effect.
class IModel
{
  public:
    IModel() = default;
    // Virtual, so that a model can be deleted through an IModel pointer, which is what the
    // device's DeleteModel receives.
    virtual ~IModel() = default;

    // The stubs hold their places in the table; taking one out would shift the slots after it for
    // code built separately.
    virtual bool Stub1(int, int) = 0;
    virtual bool Stub2(int, int, int) { return false; }
    virtual void SetPosition(const CVector3D* position) = 0;
    virtual void SetRotation(const CVector3D* euler) {}
    virtual void SetRotationMatrix(const CMatrix4x4* rotation) {}
    virtual void SetScale(const CVector3D* scale) {}
    virtual void SetShadowCaster(bool on) {}
    virtual void SetStaticShadowCaster(bool on) {}
    virtual void SetReceiveShadowFactor(float factor) {}
    virtual void SetMeshReceiveShadowFactor(const char* mesh, float factor) {}
    virtual void SetMeshOutlineWidth(const char* mesh, float width) {}
    virtual void SetOutlineWidth(float width) {}
    virtual void SetMeshToonShadeMode(const char* mesh, int mode) {}
    virtual void SetToonShadeMode(int mode) {}
    virtual bool HasMesh(const char* mesh) { return false; }
    virtual CVector3D* GetPosition() = 0;
    virtual CVector3D* GetRotation() = 0;
    virtual void Render() = 0;
    virtual void RenderShadowDepth(bool force) {}
    virtual void RenderMeshes() {}
    virtual void DrawDebug() {}
    virtual CObb* GetOBB() = 0;
    // The default loads nothing and returns 0 for any name.
    virtual int LoadAnimation(const char* name) { return 0; }
    virtual void Stub24(int) {}
    virtual void Stub25(int) {}
    virtual void Prepare() {}
    virtual void Stub27(int) {}
    virtual void Stub28(int, int) {}
    // Seconds; -1 for an unknown animation.
    virtual float GetAnimationStart(const char* name) = 0;
    virtual float GetAnimationEnd(const char* name) = 0;
    virtual int GetAnimationKeyRate() = 0;
    // Null unless a model overrides it, so test the result before using it as a string.
    virtual const char* GetAnimationName() { return nullptr; }
    virtual void Stub33() = 0;
    virtual void ResetPose() {}
    virtual void SetAnimation(const char* name, float time) {}
    // The default is null here too; a caller must be ready for a model without a root bone.
    virtual CBone* GetRootBone() { return nullptr; }
    virtual void SetRootTranslation(const CVector3D* translation) {}
    virtual void SetShaderType(int type) = 0;
    virtual bool IntersectsRay(const CRay* ray) { return false; }
    virtual void SetMeshVisible(const char* mesh, bool visible) = 0;
    virtual bool IsMeshVisible(const char* mesh) = 0;
    virtual void SetBurningFactor(float factor) = 0;
    virtual float GetBurningFactor() = 0;
    virtual void SetExtraBrightness(float factor) = 0;
    virtual float GetExtraBrightness() = 0;
    virtual void SetEmergencyFactor(float factor) = 0;
    virtual float GetEmergencyFactor() = 0;
    virtual void SetTemporaryMaterial(int material, float seconds) = 0;
    // The material comes first and the mesh name second, the reverse of SetMeshVisible and the
    // other per-mesh setters above.
    virtual void SetMeshMaterial(int material, const char* mesh, float seconds) = 0;
    virtual void SetBoneRotation(const char* bone, const CVector3D* angles) = 0;
    virtual void ResetBoneRotation(const char* bone) = 0;
    virtual CMatrix4x4* GetBoneMatrix(CMatrix4x4* out, const char* bone) = 0;
    virtual void SetBoneMatrix(const char* bone, const CMatrix4x4* matrix) = 0;
    // By default this only stores the flag; whatever draws the model has to ask IsVisible for it
    // to matter.
    virtual void SetVisible(bool visible) { m_bVisible = visible; }
    virtual bool IsVisible() { return m_bVisible != 0; }
    virtual void UpdateMaterialTimers() {}
    virtual int Stub57() { return 0; }
    virtual int Stub58() { return 0; }
    virtual void Stub59(int) {}
    // The default is false, so a model without its own test reports itself as outside the view.
    virtual bool IsInFrustum() { return false; }
    // The setter below is pure but this getter has a fixed answer: a model that stores the flag
    // must override both, or the getter keeps saying false. The highlight pair works the same way.
    virtual bool IsCullingExempt() { return false; }
    virtual void SetCullingExempt(bool exempt) = 0;
    virtual void SetHighlighted(bool highlighted) = 0;
    virtual bool IsHighlighted() { return false; }
    virtual bool CastsShadow() = 0;
    virtual void SetCastsShadow(bool casts) = 0;
    virtual void Stub67(int) {}
    virtual bool Stub68() { return false; }
    virtual CMatrix4x4* GetWorldMatrix() = 0;
    // The animated model-space position of a bone; the origin when the model has no such bone.
    virtual CVector3D* GetBonePosition(CVector3D* out, const char* bone) = 0;

    // Models start visible. Being public data of the interface, the field has a place in the
    // object that separately built code may depend on.
    unsigned char m_bVisible = 1;
};
