// CSkeletonInstance: the bone tree of one model object and its palette.
#include "animation/SkeletonInstance.h"

#include "animation/AnimationLibrary.h"
#include "animation/Bone.h"
#include "animation/BoneMaster.h"

#include <cstring>

// Gives one model object its own copy of the library's bone tree and turns that tree's pose into
// the matrix palette. The constructor poses the copy in the bind pose and fills the palette. Later
// changes to a bone reach the palette only when BuildPalette runs again. With no library, or one
// without a root, m_pRoot stays null, which the other methods check before using the tree.
CSkeletonInstance::CSkeletonInstance(CAnimationLibrary* library) : m_pLibrary(library)
{
    if (!library || !library->GetRoot())
        return;
    m_pRoot = new CBone(library->GetRoot(), nullptr);
    m_nBoneCount = library->GetBoneCount();
    m_pPaletteSource = new SIMPLE_MATRIX[m_nBoneCount]();
    m_pPalette = new SIMPLE_MATRIX[m_nBoneCount]();
    m_pRoot->BindPose();
    BuildPalette();
}

CSkeletonInstance::~CSkeletonInstance()
{
    delete[] m_pPaletteSource;
    delete[] m_pPalette;
    delete m_pRoot;
}

void CSkeletonInstance::BuildPalette()
{
    if (!m_pRoot)
        return;
    m_pRoot->ComputeSkinMatrices(m_pPaletteSource);
    memcpy(m_pPalette, m_pPaletteSource, sizeof(SIMPLE_MATRIX) * static_cast<size_t>(m_nBoneCount));
}

void CSkeletonInstance::ResetBlend()
{
    if (m_pRoot)
        m_pRoot->ResetBlend();
}

void CSkeletonInstance::SetBoneRotation(const char* bone, const CVector3D* angles)
{
    CBone* found = m_pRoot ? m_pRoot->Find(bone) : nullptr;
    if (!found || !angles)
        return;
    CMatrix4x4 rotation;
    rotation.RotaZXY(angles->x, angles->y, angles->z);
    found->SetExtraRotation(rotation);
}

bool CSkeletonInstance::GetBoneMatrix(const char* bone, CMatrix4x4* out)
{
    // Written before the lookup, so an unknown bone or an empty skeleton still leaves a usable
    // matrix in out.
    out->Identity();
    CBone* found = m_pRoot ? m_pRoot->Find(bone) : nullptr;
    if (!found)
        return false;
    *out = found->m_Animated * found->m_ExtraRotation;
    return true;
}

bool CSkeletonInstance::SetBoneMatrix(const char* bone, const CMatrix4x4* m)
{
    CBone* found = m_pRoot ? m_pRoot->Find(bone) : nullptr;
    if (!found || !m)
        return false;
    // Only the bone changes here; GetPalette shows the old matrices until the next BuildPalette.
    found->m_Animated = *m;
    return true;
}
