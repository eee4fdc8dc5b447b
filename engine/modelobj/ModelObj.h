/*
 * CModelObj: the model object behind every IModel the game holds: a placed, scaled and turned
 * instance of a shared model resource (CModel) with its own skeleton instance, the meshes it
 * hides, the materials it draws meshes with for a while, its shading factors, its shadow and
 * highlight flags and its world box for culling and picking.
 *
 * Created and deleted only through the device (the scene registry). Whatever needs the model
 * resource or the skeleton does nothing, or answers the neutral value, when that is absent: a
 * ".cds" that did not load gives an object that exists, draws nothing and has no animations.
 */
#pragma once

#include "V7R/IModel.h"
#include "shared/KvoHash.h"
#include "shared/maths/Matrix4x4.h"
#include "shared/maths/Obb.h"
#include "shared/maths/Vector3D.h"

class CModel;
class CSkeletonInstance;

// A material a mesh is drawn with instead of its own, and the seconds it stays (0 or less:
// until replaced). Kept in a hash keyed by the mesh name, in the order they were added.
struct STempMatTime
{
    int material;
    float seconds;
};

// The material index that means "the mesh's own".
constexpr int MODEL_OBJ_NO_MATERIAL = 0xffff;

class CModelObj : public IModel
{
  public:
    explicit CModelObj(const char* file);
    ~CModelObj() override;
    CModelObj(const CModelObj&) = delete;
    CModelObj& operator=(const CModelObj&) = delete;

    bool Stub1(int, int) override { return false; }
    bool Stub2(int, int, int) override { return false; }
    void SetPosition(const CVector3D* position) override;
    // The rotation matrix is RotaY(y) x RotaX(x) x RotaZ(z) of the angles.
    void SetRotation(const CVector3D* euler) override;
    // The matrix is drawn as given. The angles kept with it (GetRotation) are its
    // GetEulerAngles, which undo RotaZXY rather than the order SetRotation builds: the two
    // agree for a turn about one axis only, so feed them back to SetRotation only then.
    void SetRotationMatrix(const CMatrix4x4* rotation) override;
    void SetScale(const CVector3D* scale) override;
    void SetShadowCaster(bool on) override;
    void SetStaticShadowCaster(bool on) override;
    void SetReceiveShadowFactor(float factor) override;
    void SetMeshReceiveShadowFactor(const char* mesh, float factor) override;
    void SetMeshOutlineWidth(const char* mesh, float width) override;
    void SetOutlineWidth(float width) override;
    void SetMeshToonShadeMode(const char* mesh, int mode) override;
    void SetToonShadeMode(int mode) override;
    bool HasMesh(const char* mesh) override;
    CVector3D* GetPosition() override { return &m_Position; }
    CVector3D* GetRotation() override { return &m_Rotation; }
    void Render() override;
    void RenderShadowDepth(bool force) override;
    void RenderMeshes() override;
    void DrawDebug() override;
    CObb* GetOBB() override;
    int LoadAnimation(const char* name) override;
    void Stub24(int) override {}
    void Stub25(int) override {}
    void Prepare() override {}
    void Stub27(int) override {}
    void Stub28(int, int) override {}
    float GetAnimationStart(const char* name) override;
    float GetAnimationEnd(const char* name) override;
    int GetAnimationKeyRate() override;
    const char* GetAnimationName() override { return m_szAnimation; }
    void Stub33() override {}
    void ResetPose() override;
    void SetAnimation(const char* name, float time) override;
    CBone* GetRootBone() override;
    void SetRootTranslation(const CVector3D* translation) override;
    void SetShaderType(int type) override;
    bool IntersectsRay(const CRay* ray) override;
    void SetMeshVisible(const char* mesh, bool visible) override;
    bool IsMeshVisible(const char* mesh) override;
    void SetBurningFactor(float factor) override { m_fBurning = factor; }
    float GetBurningFactor() override { return m_fBurning; }
    void SetExtraBrightness(float factor) override { m_fExtraBrightness = factor; }
    float GetExtraBrightness() override { return m_fExtraBrightness; }
    void SetEmergencyFactor(float factor) override { m_fEmergency = factor; }
    float GetEmergencyFactor() override { return m_fEmergency; }
    void SetTemporaryMaterial(int material, float seconds) override;
    void SetMeshMaterial(int material, const char* mesh, float seconds) override;
    void SetBoneRotation(const char* bone, const CVector3D* angles) override;
    void ResetBoneRotation(const char* bone) override;
    CMatrix4x4* GetBoneMatrix(CMatrix4x4* out, const char* bone) override;
    CVector3D* GetBonePosition(CVector3D* out, const char* bone) override;
    void SetBoneMatrix(const char* bone, const CMatrix4x4* matrix) override;
    void UpdateMaterialTimers() override;
    int Stub57() override { return 0; }
    int Stub58() override { return 0; }
    void Stub59(int) override {}
    bool IsInFrustum() override;
    bool IsCullingExempt() override;
    void SetCullingExempt(bool exempt) override { m_bCullingExempt = exempt; }
    void SetHighlighted(bool highlighted) override { m_bHighlighted = highlighted; }
    bool IsHighlighted() override { return m_bHighlighted != 0; }
    bool CastsShadow() override { return m_bCastsShadow != 0; }
    void SetCastsShadow(bool casts) override { m_bCastsShadow = casts; }
    void Stub67(int) override {}
    bool Stub68() override { return false; }
    CMatrix4x4* GetWorldMatrix() override { return &m_World; }

    // The material a mesh is drawn with: its own record's, else the model material while its
    // timer is not 0, else MODEL_OBJ_NO_MATERIAL (the mesh's own).
    int GetMeshMaterial(const char* mesh);

    // The material timers advanced by dt seconds (UpdateMaterialTimers takes the engine
    // clock's frame time).
    void AdvanceMaterialTimers(float dt);

    CModel* GetModel() const { return m_pModel; }
    CSkeletonInstance* GetSkeleton() const { return m_pSkeleton; }
    int GetModelMaterial() const { return m_nModelMaterial; }
    float GetModelMaterialTimer() const { return m_fModelMaterialTimer; }
    // Null when the mesh has no record.
    const STempMatTime* GetMeshMaterialRecord(const char* mesh) const;
    unsigned int GetHiddenMeshCount() const { return m_HiddenMeshes.GetCount(); }

  private:
    void UpdateWorld();
    void RefreshBox();

    CKvoHash<bool> m_HiddenMeshes{13};
    CKvoHash<STempMatTime> m_MeshMaterials{101};
    int m_nModelMaterial = MODEL_OBJ_NO_MATERIAL;
    float m_fModelMaterialTimer = 0.0f;
    CModel* m_pModel = nullptr;
    CSkeletonInstance* m_pSkeleton = nullptr;
    char m_szAnimation[64] = {};
    CVector3D m_Position{0.0f, 0.0f, 0.0f};
    CVector3D m_Rotation{0.0f, 0.0f, 0.0f};
    CVector3D m_Scale{1.0f, 1.0f, 1.0f};
    CMatrix4x4 m_Translation;
    CMatrix4x4 m_RotationMatrix;
    CMatrix4x4 m_ScaleMatrix;
    CMatrix4x4 m_World;
    unsigned char m_bBoxStale = 1;
    CObb m_WorldBox;
    unsigned char m_bCullingExempt = 0;
    unsigned char m_bHighlighted = 0;
    unsigned char m_bCastsShadow = 0;
    float m_fBurning = 0.0f;
    float m_fExtraBrightness = 0.0f;
    float m_fEmergency = 1.0f;
};
