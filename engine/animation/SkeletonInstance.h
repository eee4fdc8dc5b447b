/*
 * CSkeletonInstance: one model object's pose of its model's skeleton: a CBone tree mirroring
 * the library's, and the matrix palette the skinned programs read ("skinMatrixPalete", one
 * 4 x 4 matrix per bone in palette order). It starts in the bind pose, where every palette
 * entry is the identity.
 */
#pragma once

#include "shared/maths/Matrix4x4.h"
#include "shared/maths/Vector3D.h"

class CAnimationLibrary;
class CBone;

class CSkeletonInstance
{
  public:
    explicit CSkeletonInstance(CAnimationLibrary* library);
    ~CSkeletonInstance();
    CSkeletonInstance(const CSkeletonInstance&) = delete;
    CSkeletonInstance& operator=(const CSkeletonInstance&) = delete;

    // The skin matrices of every bone into the palette.
    void BuildPalette();
    // Every bone eases from its last rotation into the next animation it is posed with.
    void ResetBlend();
    // The extra rotation RotaZXY(angles) of the bone and every bone below it, applied after
    // their skin matrices; angles (0, 0, 0) give the identity back. Nothing for an unknown
    // bone.
    void SetBoneRotation(const char* bone, const CVector3D* angles);
    // out = the bone's animated matrix x its extra rotation; the identity, and false, for an
    // unknown bone.
    bool GetBoneMatrix(const char* bone, CMatrix4x4* out);
    // The bone's animated matrix, until the next pose; false for an unknown bone.
    bool SetBoneMatrix(const char* bone, const CMatrix4x4* m);

    CAnimationLibrary* GetLibrary() const { return m_pLibrary; }
    CBone* GetRootBone() const { return m_pRoot; }
    int GetBoneCount() const { return m_nBoneCount; }
    // Bone count x 16 floats.
    const float* GetPalette() const { return m_pPalette ? m_pPalette[0].m : nullptr; }
    const CVector3D* GetRootTranslation() const { return &m_RootTranslation; }
    // Applied to the root bone at the next pose.
    void SetRootTranslation(const CVector3D& translation) { m_RootTranslation = translation; }

  private:
    CAnimationLibrary* m_pLibrary;
    CBone* m_pRoot = nullptr;
    int m_nBoneCount = 0;
    SIMPLE_MATRIX* m_pPaletteSource = nullptr;
    SIMPLE_MATRIX* m_pPalette = nullptr;
    CVector3D m_RootTranslation{0.0f, 0.0f, 0.0f};
};
