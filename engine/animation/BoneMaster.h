/*
 * CBoneMaster: one bone of a model's skeleton as the animation library holds it: its bind
 * pose, its children, and its key track for every animation loaded so far. The tree is fixed
 * once read; tracks only accumulate. Posing writes only into the instance's CBone nodes, so
 * every model object of a model poses on its own.
 */
#pragma once

#include "shared/KvoHash.h"
#include "shared/KvoVector.h"
#include "shared/maths/Matrix4x4.h"
#include "shared/maths/Quat.h"
#include "shared/maths/Vector3D.h"

class CBone;
struct AnmKeyInfo;
struct STMemoryFile;

class CBoneMaster
{
  public:
    CBoneMaster() = default;
    ~CBoneMaster();
    CBoneMaster(const CBoneMaster&) = delete;
    CBoneMaster& operator=(const CBoneMaster&) = delete;

    // Reads this bone's record and, recursively, its children's, from a source whose tree was
    // checked with CheckSkeletonTree. The bind position is scaled by the load matrix's diagonal;
    // the root's also gets its vertical offset (element 13).
    void Load(STMemoryFile* source, CBoneMaster* parent, const CMatrix4x4* loadMatrix);
    // 1 plus the counts of the children.
    int CountBones() const;

    // Reads the tracks of this bone and its subtree for the animation `name` from a source
    // checked with CheckAnimationFile. A bone that holds a track of that name already keeps
    // it (the bytes of its track are passed over).
    void ReadAnimation(const char* name, STMemoryFile* source);

    // Computes the animated matrices of the instance bone and its subtree at time t (already
    // wrapped into the length). A bone without a track for the animation keeps its matrix, and
    // so does its subtree. The root takes the translation when it is not zero.
    void Pose(const char* name, float t, float length, CBone* bone,
              const CVector3D* translation) const;

    AnmKeyInfo* FindTrack(const char* name) const;

    char m_szName[64] = {};
    int m_nPaletteIndex = 0;
    int m_nId = 0;
    int m_nChildCount = 0;
    float m_Unused[3][16] = {};
    const CMatrix4x4* m_pLoadMatrix = nullptr;
    CVector3D m_BindRotation;
    CVector3D m_BindPosition;
    CBoneMaster* m_pParent = nullptr;
    CKvoVector<CBoneMaster*> m_Children{10, 10};
    CKvoHash<AnmKeyInfo*> m_Tracks{101};
};
