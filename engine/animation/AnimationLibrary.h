/*
 * CAnimationLibrary: what one model resource knows of its skeleton and animations: the bone
 * tree read from the skeleton file (CBoneMaster nodes), the key tracks of every animation
 * loaded so far (kept on the bones, by animation name) and the table of loaded animations.
 * It is shared by every model object of the model; each of those poses its own
 * CSkeletonInstance through SetAnimation.
 *
 * Animation drives bone rotations only: positions come from the bind pose, and the root can be
 * moved by a translation of the instance. Times are seconds.
 */
#pragma once

#include "shared/KvoHash.h"
#include "shared/maths/Matrix4x4.h"
#include "shared/maths/Quat.h"

class CBoneMaster;
class CSkeletonInstance;
struct STMemoryFile;

struct STPosKey
{
    float time;
    float x, y, z;
};

struct STRotKey
{
    float time;
    CQuat rotation;
};

// One bone's track of one animation.
struct AnmKeyInfo
{
    int positionKeyCount = 0;
    STPosKey* positionKeys = nullptr;
    int rotationKeyCount = 0;
    STRotKey* rotationKeys = nullptr;
};

// One loaded animation.
struct SkelAnimInfo
{
    char name[KVO_HASH_KEY_SIZE];
    float start;
    float end;
    // The length times the key rate, truncated.
    int keyCount;
    // end - start
    float length;
};

class CAnimationLibrary
{
  public:
    // The copy of the model's load matrix scales the bind positions (and the root's gets its
    // vertical offset).
    explicit CAnimationLibrary(const CMatrix4x4& loadMatrix);
    ~CAnimationLibrary();
    CAnimationLibrary(const CAnimationLibrary&) = delete;
    CAnimationLibrary& operator=(const CAnimationLibrary&) = delete;

    // Reads the header and the bone tree at the source's read position. A damaged tree (see
    // CheckSkeletonTree) is refused with a message on stderr naming sourceName; the library
    // then has no bones and false is returned. On success the read position is just past the
    // tree, at the mesh count.
    bool LoadSkeleton(STMemoryFile* source, const char* sourceName);

    // Loads an animation file from "Resources.cvk", then "Resources_ext.cvk", else from disk.
    // Null when it is found nowhere or is damaged (reported on stderr with the path). When an
    // animation of the same name is loaded already, that one is returned.
    SkelAnimInfo* LoadAnimation(const char* path);
    // The same from a file already in memory (which is not released here).
    SkelAnimInfo* LoadAnimation(STMemoryFile* source, const char* sourceName);

    // Null when no animation of that name (exact case) is loaded.
    SkelAnimInfo* FindAnimation(const char* name) const;

    // Poses the instance at the time (wrapped into the animation's length) and rebuilds its
    // palette. Nothing changes for an unknown name.
    void SetAnimation(const char* name, float time, CSkeletonInstance* instance);

    // The time SetAnimation poses at for a time asked of an animation of that length: times
    // beyond the length come round again into (0, length]; a negative length poses at the
    // length, and a zero length at 0.
    static float WrapTime(float time, float length);

    const char* GetName() const { return m_szName; }
    CBoneMaster* GetRoot() const { return m_pRoot; }
    int GetBoneCount() const { return m_nBoneCount; }
    int GetKeyRate() const { return m_nKeyRate; }
    const CMatrix4x4& GetLoadMatrix() const { return m_LoadMatrix; }
    unsigned int GetAnimationCount() const { return m_Animations.GetCount(); }

  private:
    char m_szName[64] = {};
    CBoneMaster* m_pRoot = nullptr;
    int m_nBoneCount = 0;
    CKvoHash<SkelAnimInfo> m_Animations{101};
    CMatrix4x4 m_LoadMatrix;
    int m_nKeyRate = 5;
};
