/*
 * CModel: the shared, read-only resource behind every model object of one ".cds" file: its
 * meshes on the GPU, its materials, its bounding box, its scale and shader settings and, once
 * skeletons load, its animation library. CModelManager builds one per path.
 *
 * The model file is read from "Resources.cvk", then "Resources_ext.cvk", then from disk; its
 * "model.ini" comes from where the model file was found. A file that is missing, or damaged
 * (counts or indices that do not fit it), leaves the model empty: no meshes, no materials; a
 * damaged one is reported on stderr with its path.
 */
#pragma once

#include "models/Mesh.h"
#include "shared/KvoString.h"
#include "shared/maths/Matrix4x4.h"
#include "shared/maths/Obb.h"
#include "shared/maths/Vector3D.h"

class CAnimationLibrary;
class CBone;
class CFilePacker;
class CSkeletonInstance;

// The shader id of a model without a "model.ini" shader line.
constexpr int MODEL_DEFAULT_SHADER_ID = 30;

class CModel
{
  public:
    explicit CModel(const char* path);
    ~CModel();
    CModel(const CModel&) = delete;
    CModel& operator=(const CModel&) = delete;

    // Queues every mesh the model object shows, with the object's material for it and its
    // shading factors. TModelObj is the engine's model object (anything with IsMeshVisible,
    // GetMeshMaterial, GetBurningFactor, GetEmergencyFactor and GetExtraBrightness).
    template <class TModelObj>
    void Render(const CMatrix4x4* world, CSkeletonInstance* skeleton, TModelObj* model)
    {
        if (!model)
            return;
        for (int i = 0; i < m_nMeshCount; ++i)
        {
            CMesh* mesh = m_ppMeshes[i];
            if (model->IsMeshVisible(mesh->GetName()))
                mesh->Render(world, skeleton, model->GetMeshMaterial(mesh->GetName()),
                             model->GetBurningFactor(), model->GetEmergencyFactor(),
                             model->GetExtraBrightness());
        }
    }
    template <class TModelObj>
    void RenderShadowDepth(const CMatrix4x4* world, CSkeletonInstance* skeleton, TModelObj* model)
    {
        if (!model)
            return;
        for (int i = 0; i < m_nMeshCount; ++i)
        {
            if (model->IsMeshVisible(m_ppMeshes[i]->GetName()))
                m_ppMeshes[i]->RenderDepth(world, skeleton);
        }
    }
    // The meshes' boxes as wire boxes, at debug level 1 only.
    void DrawDebug(const CMatrix4x4* world);

    // What needs the skeleton: a new instance, animation times (-1 when unknown), posing. All
    // answer "none" while the model has no animation library.
    CSkeletonInstance* CreateSkeletonInstance();
    float GetAnimationStart(const char* animation);
    float GetAnimationEnd(const char* animation);
    void SetAnimation(const char* animation, float time, CSkeletonInstance* skeleton);
    void RefreshPalette(CSkeletonInstance* skeleton);
    CBone* GetRootBone(CSkeletonInstance* skeleton);
    // An animation by short name (or by a path containing ".anm"); 0 when it does not load.
    int LoadAnimation(const char* animation);
    // The file an animation of that name is read from: "<folder>/Anm/<model>_<name>.anm" (a
    // name containing ".anm" is the path itself), or, when "Resources.cvk" is open and does not
    // hold that, "models_ext/<model>/Anm/<model>_<name>.anm".
    CKvoString GetAnimationPath(const char* animation) const;

    // Only materials created afterwards take the new shader id.
    void SetShaderType(int shaderId) { m_nShaderId = shaderId; }
    // Every mesh, or the meshes of exactly that name. Shared by every object of the model.
    void SetReceiveShadowFactor(float factor);
    void SetReceiveShadowFactor(const char* mesh, float factor);
    void SetOutlineWidth(float width);
    void SetOutlineWidth(const char* mesh, float width);
    void SetToonShadeMode(int mode);
    void SetToonShadeMode(const char* mesh, int mode);
    bool HasMesh(const char* mesh) const;

    const CVector3D& GetScale() const { return m_Scale; }
    float GetVerticalOffset() const { return m_fVerticalOffset; }
    int GetShaderId() const { return m_nShaderId; }
    const char* GetName() const { return m_szName; }
    const char* GetFolder() const { return m_Folder.GetText() ? m_Folder.GetText() : ""; }
    int GetMeshCount() const { return m_nMeshCount; }
    CMesh* GetMesh(int index) const;
    const CObb& GetBoundingBox() const { return m_Box; }
    CAnimationLibrary* GetAnimationLibrary() const { return m_pAnimationLibrary; }
    const CKvoString& GetTextureOverride() const { return m_TextureOverride; }
    // Identity with the scale on the diagonal and the vertical offset as the y translation.
    CMatrix4x4 GetLoadMatrix() const;

  private:
    // Reads "<folder>/<name>.skel" into a new animation library and its skin blocks into the
    // meshes. A missing or damaged file, or one made for another number of meshes, leaves the
    // model without a library (it draws unskinned).
    void LoadSkeleton(const char* path);
    void ReadModelIni(bool fromArchive);
    void CreateMaterials(STMemoryFile* file, unsigned int count);
    void ComputeBoundingBox();

    CVector3D m_Scale{1.0f, 1.0f, 1.0f};
    float m_fVerticalOffset = 0.0f;
    int m_nShaderId = MODEL_DEFAULT_SHADER_ID;
    char m_szName[MODEL_NAME_FIELD] = {};
    // The path up to its last separator, of any length.
    CKvoString m_Folder;
    int m_nMeshCount = 0;
    CMesh** m_ppMeshes = nullptr;
    CObb m_Box;
    CAnimationLibrary* m_pAnimationLibrary = nullptr;
    CKvoString m_TextureOverride;
};
