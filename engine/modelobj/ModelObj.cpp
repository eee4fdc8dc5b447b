// CModelObj: transforms, animation, mesh visibility and materials, and drawing of one model
// object.
#include "modelobj/ModelObj.h"

#include "animation/AnimationLibrary.h"
#include "animation/SkeletonInstance.h"
#include "device/V7REngineOGL.h"
#include "models/Model.h"
#include "models/ModelManager.h"
#include "settings/EngineSettings.h"
#include "shadows/ShadowManager.h"
#include "shared/Timer.h"
#include "shared/maths/Ray.h"

#include <cstring>

namespace
{

// A name cut to the 63 characters the object keeps of it.
void CopyName(char (&out)[64], const char* name)
{
    // strncpy leaves no terminator when the name has 63 characters or more, so the last byte is
    // set by hand. A 70-character name keeps its first 63.
    strncpy(out, name, sizeof out - 1);
    out[sizeof out - 1] = '\0';
}

} // namespace

CModelObj::CModelObj(const char* file)
{
    // These identities match the starting position 0, rotation 0 and scale 1, so a setter that
    // returns early on an unchanged value leaves a correct matrix behind.
    m_Translation.Identity();
    m_RotationMatrix.Identity();
    m_ScaleMatrix.Identity();
    m_World.Identity();
    for (float& e : m_WorldBox.extent)
        e = 0.0f;
    m_pModel = CModelManager::GetInstance()->GetModel(file);
    // A skeleton is only ever made from a model, so a non-null m_pSkeleton also proves that
    // m_pModel is set. ResetPose and SetAnimation rely on this.
    if (m_pModel)
        m_pSkeleton = m_pModel->CreateSkeletonInstance();
}

CModelObj::~CModelObj()
{
    // A deleted object must not stay behind in the shadow passes.
    if (CShadowManager::HasInstance())
    {
        // The object keeps no note of which caster list it joined, so it is taken off both.
        CShadowManager::GetInstance()->RemoveDynamicCaster(this);
        CShadowManager::GetInstance()->RemoveStaticCaster(this);
    }
    // The skeleton instance belongs to this object; the model came from the manager and is not
    // deleted here.
    delete m_pSkeleton;
}

void CModelObj::UpdateWorld()
{
    // Each part is kept in its own matrix, so changing one rebuilds the product without undoing
    // the others. The order of the factors matters, since matrix products do not commute.
    m_World = m_ScaleMatrix * m_RotationMatrix * m_Translation;
    // The box is only marked here and recomputed when next asked for, so several moves in a row
    // cost one transform.
    m_bBoxStale = 1;
}

void CModelObj::RefreshBox()
{
    if (!m_bBoxStale)
        return;
    if (m_pModel)
        m_WorldBox.DeTransform(m_pModel->GetBoundingBox(), m_World);
    // The flag is cleared without a model too; the box then keeps its zero extents.
    m_bBoxStale = 0;
}

void CModelObj::SetPosition(const CVector3D* position)
{
    if (!position || *position == m_Position)
        return;
    m_Position = *position;
    m_Translation.SetTranslation(m_Position, true);
    UpdateWorld();
}

void CModelObj::SetRotation(const CVector3D* euler)
{
    // The kept angles may come from SetRotationMatrix. Passing those same angles here changes
    // nothing, and the given matrix stays in use.
    if (!euler || *euler == m_Rotation)
        return;
    m_Rotation = *euler;
    CMatrix4x4 x, y, z;
    y.RotaY(m_Rotation.y);
    x.RotaX(m_Rotation.x);
    z.RotaZ(m_Rotation.z);
    m_RotationMatrix = y * x * z;
    UpdateWorld();
}

void CModelObj::SetRotationMatrix(const CMatrix4x4* rotation)
{
    if (!rotation)
        return;
    // Matrices are compared by their angles, so one whose angles equal the kept ones counts as
    // unchanged and is not copied.
    const CVector3D angles = rotation->GetEulerAngles();
    if (angles == m_Rotation)
        return;
    m_RotationMatrix = *rotation;
    m_Rotation = angles;
    UpdateWorld();
}

void CModelObj::SetScale(const CVector3D* scale)
{
    if (!scale || *scale == m_Scale)
        return;
    m_Scale = *scale;
    // Only the diagonal is written; the other elements stay as the constructor's identity left
    // them.
    m_ScaleMatrix.m[0] = m_Scale.x;
    m_ScaleMatrix.m[5] = m_Scale.y;
    m_ScaleMatrix.m[10] = m_Scale.z;
    UpdateWorld();
}

// Membership of the caster list is separate from m_bCastsShadow, which this call leaves alone.
void CModelObj::SetShadowCaster(bool on)
{
    CShadowManager* shadows = CShadowManager::GetInstance();
    if (on)
        shadows->AddDynamicCaster(this);
    else
        shadows->RemoveDynamicCaster(this);
}

void CModelObj::SetStaticShadowCaster(bool on)
{
    CShadowManager* shadows = CShadowManager::GetInstance();
    if (on)
        shadows->AddStaticCaster(this);
    else
        shadows->RemoveStaticCaster(this);
}

// The factor is stored through the model resource and nothing identifies this object in the call,
// so it is not a per-object setting. The outline, toon shade and shader type setters work the same
// way.
void CModelObj::SetReceiveShadowFactor(float factor)
{
    if (m_pModel)
        m_pModel->SetReceiveShadowFactor(factor);
}

void CModelObj::SetMeshReceiveShadowFactor(const char* mesh, float factor)
{
    if (m_pModel && mesh)
        m_pModel->SetReceiveShadowFactor(mesh, factor);
}

void CModelObj::SetMeshOutlineWidth(const char* mesh, float width)
{
    if (m_pModel && mesh)
        m_pModel->SetOutlineWidth(mesh, width);
}

void CModelObj::SetOutlineWidth(float width)
{
    if (m_pModel)
        m_pModel->SetOutlineWidth(width);
}

void CModelObj::SetMeshToonShadeMode(const char* mesh, int mode)
{
    if (m_pModel && mesh)
        m_pModel->SetToonShadeMode(mesh, mode);
}

void CModelObj::SetToonShadeMode(int mode)
{
    if (m_pModel)
        m_pModel->SetToonShadeMode(mode);
}

bool CModelObj::HasMesh(const char* mesh)
{
    return m_pModel && mesh && m_pModel->HasMesh(mesh);
}

void CModelObj::Render()
{
    if (m_bVisible && m_pModel)
        m_pModel->Render(&m_World, m_pSkeleton, this);
    // Debug drawing does not depend on visibility, so a hidden object still gets it. RenderMeshes
    // is the same draw without this step.
    if (CEngineSettings::GetInstance()->m_nDebugLevel > 0)
        DrawDebug();
}

void CModelObj::RenderShadowDepth(bool force)
{
    // With force set, a hidden object is still drawn into the shadow depth.
    if ((m_bVisible || force) && m_pModel)
        m_pModel->RenderShadowDepth(&m_World, m_pSkeleton, this);
}

void CModelObj::RenderMeshes()
{
    if (m_bVisible && m_pModel)
        m_pModel->Render(&m_World, m_pSkeleton, this);
}

void CModelObj::DrawDebug()
{
    RefreshBox();
    if (m_pModel)
        m_pModel->DrawDebug(&m_World);
}

// The pointer is to the object's own box, brought up to date only during this call. After a later
// move, call again before reading it.
CObb* CModelObj::GetOBB()
{
    RefreshBox();
    return &m_WorldBox;
}

int CModelObj::LoadAnimation(const char* name)
{
    return m_pModel && name ? m_pModel->LoadAnimation(name) : 0;
}

float CModelObj::GetAnimationStart(const char* name)
{
    // -1 marks a missing model or name, as 0 could be a real start time.
    return m_pModel && name ? m_pModel->GetAnimationStart(name) : -1.0f;
}

float CModelObj::GetAnimationEnd(const char* name)
{
    return m_pModel && name ? m_pModel->GetAnimationEnd(name) : -1.0f;
}

int CModelObj::GetAnimationKeyRate()
{
    CAnimationLibrary* library = m_pModel ? m_pModel->GetAnimationLibrary() : nullptr;
    return library ? library->GetKeyRate() : -1;
}

void CModelObj::ResetPose()
{
    if (!m_pSkeleton)
        return;
    m_pSkeleton->ResetBlend();
    // m_szAnimation is left alone, so GetAnimationName still answers the last animation set.
    m_pModel->RefreshPalette(m_pSkeleton);
}

void CModelObj::SetAnimation(const char* name, float time)
{
    if (!m_pSkeleton || !name)
        return;
    char kept[64];
    // The stored name is cut, so the new one must be cut before comparing. Otherwise a
    // 70-character name would differ from its stored 63 characters on every call and restart the
    // blend each time.
    CopyName(kept, name);
    // Only a change of animation arms the transition blend; replaying the same name (at any
    // time) goes on without one.
    if (strcmp(kept, m_szAnimation) != 0)
    {
        memcpy(m_szAnimation, kept, sizeof kept);
        m_pSkeleton->ResetBlend();
    }
    // The model gets the full name, not the cut copy.
    m_pModel->SetAnimation(name, time, m_pSkeleton);
}

CBone* CModelObj::GetRootBone()
{
    return m_pModel ? m_pModel->GetRootBone(m_pSkeleton) : nullptr;
}

void CModelObj::SetRootTranslation(const CVector3D* translation)
{
    if (m_pSkeleton && translation)
        m_pSkeleton->SetRootTranslation(*translation);
}

void CModelObj::SetShaderType(int type)
{
    if (m_pModel)
        m_pModel->SetShaderType(type);
}

bool CModelObj::IntersectsRay(const CRay* ray)
{
    if (!ray)
        return false;
    RefreshBox();
    float distance = 0.0f;
    // The test is against the world box, not the triangles, and the distance is dropped.
    return m_WorldBox.Intersects(*ray, &distance);
}

void CModelObj::SetMeshVisible(const char* mesh, bool visible)
{
    if (!mesh)
        return;
    // Being in the hash is what hides a mesh; the stored value is not read. Looking first keeps a
    // mesh hidden twice to one entry.
    if (visible)
        m_HiddenMeshes.Remove(mesh);
    else if (!m_HiddenMeshes.Find(mesh))
        m_HiddenMeshes.Add(mesh, true);
}

bool CModelObj::IsMeshVisible(const char* mesh)
{
    return !mesh || !m_HiddenMeshes.Find(mesh);
}

void CModelObj::SetTemporaryMaterial(int material, float seconds)
{
    if (!m_pModel)
        return;
    m_nModelMaterial = material;
    // A negative time keeps the material until it is replaced, because the timer only counts down
    // from above 0 while GetMeshMaterial tests for not 0. A time of 0 ends it at once.
    m_fModelMaterialTimer = seconds;
}

void CModelObj::SetMeshMaterial(int material, const char* mesh, float seconds)
{
    if (!mesh)
        return;
    if (CKvoHash<STempMatTime>::Entry* entry = m_MeshMaterials.Find(mesh))
    {
        // Overwriting in place keeps one record per mesh and restarts its time.
        entry->value.material = material;
        entry->value.seconds = seconds;
        return;
    }
    m_MeshMaterials.Add(mesh, STempMatTime{material, seconds});
}

const STempMatTime* CModelObj::GetMeshMaterialRecord(const char* mesh) const
{
    CKvoHash<STempMatTime>::Entry* entry = mesh ? m_MeshMaterials.Find(mesh) : nullptr;
    return entry ? &entry->value : nullptr;
}

int CModelObj::GetMeshMaterial(const char* mesh)
{
    // The record wins even when it holds MODEL_OBJ_NO_MATERIAL, so a mesh can keep its own look
    // while the rest of the model wears another material.
    if (const STempMatTime* record = GetMeshMaterialRecord(mesh))
        return record->material;
    if (m_fModelMaterialTimer != 0.0f)
        return m_nModelMaterial;
    return MODEL_OBJ_NO_MATERIAL;
}

void CModelObj::SetBoneRotation(const char* bone, const CVector3D* angles)
{
    if (m_pSkeleton)
        m_pSkeleton->SetBoneRotation(bone, angles);
}

void CModelObj::ResetBoneRotation(const char* bone)
{
    const CVector3D none(0.0f, 0.0f, 0.0f);
    if (m_pSkeleton)
        m_pSkeleton->SetBoneRotation(bone, &none);
}

CMatrix4x4* CModelObj::GetBoneMatrix(CMatrix4x4* out, const char* bone)
{
    if (!out)
        return out;
    // Set first, so the caller gets a defined matrix even without a skeleton; GetBonePosition then
    // answers the origin.
    out->Identity();
    if (m_pSkeleton)
        m_pSkeleton->GetBoneMatrix(bone, out);
    return out;
}

CVector3D* CModelObj::GetBonePosition(CVector3D* out, const char* bone)
{
    if (!out)
        return out;
    CMatrix4x4 matrix;
    GetBoneMatrix(&matrix, bone);
    *out = matrix.GetTranslation();
    return out;
}

void CModelObj::SetBoneMatrix(const char* bone, const CMatrix4x4* matrix)
{
    if (m_pSkeleton)
        m_pSkeleton->SetBoneMatrix(bone, matrix);
}

void CModelObj::UpdateMaterialTimers()
{
    // The stored frame time: GetDelta would wait out a minimum frame time here.
    AdvanceMaterialTimers(CTimer::GetInstance().m_fDelta.load());
}

void CModelObj::AdvanceMaterialTimers(float dt)
{
    // While the whole model wears a material only its timer runs.
    if (m_fModelMaterialTimer > 0.0f)
    {
        m_fModelMaterialTimer -= dt;
        // With 0.05 s left and a step of 0.1 the timer would reach -0.05, which means "until
        // replaced", so it is cut to 0.
        if (m_fModelMaterialTimer < 0.0f)
            m_fModelMaterialTimer = 0.0f;
        // Mesh timers are paused meanwhile: a record with 2 s left still has 2 s when a 3 s model
        // material ends.
        return;
    }
    CKvoHash<STempMatTime>::Entry* entry = m_MeshMaterials.GetHead();
    while (entry)
    {
        // Taken before the entry can be removed, since its link must not be read afterwards.
        CKvoHash<STempMatTime>::Entry* next = entry->next;
        if (entry->value.seconds > 0.0f)
        {
            entry->value.seconds -= dt;
            // Exactly 0 must go as well: a record left at 0 would be skipped by the test above and
            // never expire.
            if (entry->value.seconds <= 0.0f)
                m_MeshMaterials.Remove(entry->key);
        }
        entry = next;
    }
}

bool CModelObj::IsInFrustum()
{
    RefreshBox();
    return CV7REngineOGL::GetInstance()->IsOBBVisible(&m_WorldBox);
}

bool CModelObj::IsCullingExempt()
{
    // An object exactly at the origin, such as one never placed, is exempt without the flag.
    // IsInFrustum does not look at this, so a caller has to ask both.
    return m_bCullingExempt ||
           (m_Position.x == 0.0f && m_Position.y == 0.0f && m_Position.z == 0.0f);
}
