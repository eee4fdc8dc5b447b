// CBone: an instance bone's bind pose, skin matrices, blend reset and look-ups.
#include "animation/Bone.h"

#include "animation/BoneMaster.h"

#include <cstring>

// Gives each model object its own copy of the library's bone tree and turns its pose into skin
// matrices, each step working down the tree by recursion. BindPose has to run first:
// CBoneMaster::Pose multiplies by the local bind matrix it stores, and ComputeSkinMatrices needs
// its inverse bind. Pose then writes the animated matrices, from which ComputeSkinMatrices fills
// the palette.
CBone::CBone(const CBoneMaster* master, CBone* parent) : CKvoVector<CBone*>(10, 10)
{
    memcpy(m_szName, master->m_szName, sizeof m_szName);
    m_nPaletteIndex = master->m_nPaletteIndex;
    m_nId = master->m_nId;
    m_nChildCount = master->m_nChildCount;
    m_BindRotation = master->m_BindRotation;
    m_BindPosition = master->m_BindPosition;
    m_pParent = parent;
    m_ExtraRotation.Identity();
    m_Animated.Identity();
    m_BindGlobal.Identity();
    m_BindLocal.Identity();
    m_Skin.Identity();
    m_InverseBind.Identity();
    CKvoVector<CBoneMaster*>& children = const_cast<CKvoVector<CBoneMaster*>&>(master->m_Children);
    for (unsigned int i = 0; i < children.GetCount(); ++i)
    {
        CBone* child = new CBone(children.At(i), this);
        // Children keep the master's order, because Pose pairs master child c with GetChild(c) by
        // index alone.
        At(GetCount()) = child;
    }
}

CBone::~CBone()
{
    for (unsigned int i = 0; i < GetCount(); ++i)
        delete At(i);
}

void CBone::BindPose()
{
    // L is the bind rotation with the bind position in its last column.
    CMatrix4x4 local;
    local.Rota(m_BindRotation);
    local.m[3] = m_BindPosition.x;
    local.m[7] = m_BindPosition.y;
    local.m[11] = m_BindPosition.z;
    m_BindGlobal = m_pParent ? m_pParent->m_BindGlobal * local : local;
    // Transposing turns the column-vector result into the row-vector form that Pose uses. The bone
    // thus starts in its bind pose, where inverse bind times animated gives the identity.
    m_Animated.TransposeOf(m_BindGlobal);
    m_InverseBind.InverseOf(m_Animated);
    m_BindLocal.TransposeOf(local);
    for (unsigned int i = 0; i < GetCount(); ++i)
        At(i)->BindPose();
}

void CBone::ComputeSkinMatrices(SIMPLE_MATRIX* palette)
{
    m_Skin = m_InverseBind * m_Animated * m_ExtraRotation;
    // Palette indices were checked against the bone count when the skeleton was read.
    m_Skin.FillSM(&palette[m_nPaletteIndex]);
    for (unsigned int i = 0; i < GetCount(); ++i)
        At(i)->ComputeSkinMatrices(palette);
}

void CBone::ResetBlend()
{
    // m_bBlendReady is left alone, so a blend starts only if an earlier pose got past the blend
    // window.
    m_bPoseReset = 1;
    m_fBlendTime = 0.0f;
    // Pose reuses a pair only when both indices are above 0, so -1 forces a fresh search.
    m_PositionPair[0] = m_PositionPair[1] = -1;
    m_RotationPair[0] = m_RotationPair[1] = -1;
    for (unsigned int i = 0; i < GetCount(); ++i)
        At(i)->ResetBlend();
}

CBone* CBone::Find(const char* name)
{
    if (!name)
        return nullptr;
    if (strcmp(m_szName, name) == 0)
        return this;
    for (unsigned int i = 0; i < GetCount(); ++i)
    {
        if (CBone* found = At(i)->Find(name))
            return found;
    }
    return nullptr;
}

void CBone::SetExtraRotation(const CMatrix4x4& rotation)
{
    m_ExtraRotation = rotation;
    for (unsigned int i = 0; i < GetCount(); ++i)
        At(i)->SetExtraRotation(rotation);
}
