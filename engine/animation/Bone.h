/*
 * CBone: one bone of a skeleton instance, mirroring a CBoneMaster of the library. It holds the
 * model object's own pose of that bone: the animated matrix (model space, row vectors), the
 * matrices of the bind pose, the extra rotation set by bone overrides, and what the transition
 * blend and the key search remember between frames. A bone is the vector of its children.
 */
#pragma once

#include "shared/KvoVector.h"
#include "shared/maths/Matrix4x4.h"
#include "shared/maths/Quat.h"
#include "shared/maths/Vector3D.h"

class CBoneMaster;

class CBone : public CKvoVector<CBone*>
{
  public:
    // Takes name, indices and bind pose from the master and creates the children in order.
    CBone(const CBoneMaster* master, CBone* parent);
    ~CBone() override;
    CBone(const CBone&) = delete;
    CBone& operator=(const CBone&) = delete;

    // The bind pose of this bone and its subtree (parents first).
    void BindPose();
    // skin = inverse bind x animated x extra rotation, written into the palette entry of this
    // bone and of every bone below it.
    void ComputeSkinMatrices(SIMPLE_MATRIX* palette);
    // Arms the transition blend of this bone and its subtree and forgets the cached keys.
    void ResetBlend();
    // The first bone of that exact name in this subtree, depth first; null when none.
    CBone* Find(const char* name);
    // Sets the extra rotation of this bone and of every bone below it.
    void SetExtraRotation(const CMatrix4x4& rotation);

    CBone* GetChild(unsigned int index) { return index < GetCount() ? At(index) : nullptr; }

    unsigned char m_bBlendReady = 0;
    unsigned char m_bPoseReset = 0;
    CQuat m_LastRotation;
    CMatrix4x4 m_ExtraRotation;
    char m_szName[64] = {};
    int m_nPaletteIndex = 0;
    int m_nId = 0;
    int m_nChildCount = 0;
    int m_PositionPair[2] = {-1, -1};
    int m_RotationPair[2] = {-1, -1};
    CMatrix4x4 m_Animated;
    // Column-vector convention (translation in elements 3, 7 and 11).
    CMatrix4x4 m_BindGlobal;
    CMatrix4x4 m_BindLocal;
    CMatrix4x4 m_Skin;
    CMatrix4x4 m_InverseBind;
    CVector3D m_BindRotation;
    CVector3D m_BindPosition;
    CBone* m_pParent = nullptr;
    // The time of the last pose that blended; a smaller time means the animation came round
    // again and the transition is over.
    float m_fBlendTime = 0.0f;
};
