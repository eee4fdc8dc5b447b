// CAnimationLibrary: reading the bone tree and animation files, and posing instances.
#include "animation/AnimationLibrary.h"

#include "animation/AnimationResource.h"
#include "animation/BoneMaster.h"
#include "animation/SkeletonFile.h"
#include "animation/SkeletonInstance.h"
#include "shared/MemoryFile.h"

#include <climits>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>

namespace
{

// The length times the key rate, truncated, kept within an int: the length of a file's times
// can be far beyond what an int holds.
int KeyCount(float length, int rate)
{
    const double keys = static_cast<double>(length) * rate;
    if (std::isnan(keys))
        return 0;
    if (keys >= static_cast<double>(INT_MAX))
        return INT_MAX;
    if (keys <= static_cast<double>(INT_MIN))
        return INT_MIN;
    return static_cast<int>(keys);
}

} // namespace

CAnimationLibrary::CAnimationLibrary(const CMatrix4x4& loadMatrix) : m_LoadMatrix(loadMatrix) {}

CAnimationLibrary::~CAnimationLibrary()
{
    delete m_pRoot;
}

bool CAnimationLibrary::LoadSkeleton(STMemoryFile* source, const char* sourceName)
{
    const size_t at = source->position >= 0 ? static_cast<size_t>(source->position) : 0;
    const size_t left = source->data && source->size > source->position
                            ? static_cast<size_t>(source->size) - at
                            : 0;
    size_t treeEnd = 0;
    int boneCount = 0;
    std::string why;
    if (!CheckSkeletonTree(source->data + at, left, &treeEnd, &boneCount, &why))
    {
        fprintf(stderr,
                "V7REngine: the skeleton file %s is damaged (%s); the model has no "
                "skeleton\n",
                sourceName, why.c_str());
        return false;
    }
    char field[64];
    source->Read(field, 1, 64);
    memcpy(m_szName, field, 63);
    m_szName[63] = '\0';
    float ignored[16];
    source->Read(ignored, 4, 16);
    m_pRoot = new CBoneMaster;
    m_pRoot->Load(source, nullptr, &m_LoadMatrix);
    m_nBoneCount = m_pRoot->CountBones();
    return true;
}

SkelAnimInfo* CAnimationLibrary::LoadAnimation(const char* path)
{
    if (!path)
        return nullptr;
    STMemoryFile file;
    if (!ReadAnimationResource(path, &file))
        return nullptr;
    SkelAnimInfo* info = LoadAnimation(&file, path);
    file.Release();
    return info;
}

SkelAnimInfo* CAnimationLibrary::LoadAnimation(STMemoryFile* source, const char* sourceName)
{
    if (!m_pRoot || !source->data)
        return nullptr;
    const size_t at = source->position >= 0 ? static_cast<size_t>(source->position) : 0;
    const size_t left =
        source->size > source->position ? static_cast<size_t>(source->size) - at : 0;
    char name[64];
    if (left >= 64)
    {
        memcpy(name, source->data + at, 63);
        name[63] = '\0';
        // A name loaded already: that animation, and nothing more is read.
        if (SkelAnimInfo* known = FindAnimation(name))
            return known;
    }
    std::string why;
    if (!CheckAnimationFile(source->data + at, left, m_nBoneCount, &why))
    {
        fprintf(stderr, "V7REngine: the animation file %s is damaged (%s); it is not loaded\n",
                sourceName, why.c_str());
        return nullptr;
    }
    char field[64];
    source->Read(field, 1, 64);
    SkelAnimInfo info = {};
    memcpy(info.name, name, sizeof name);
    source->Read(&info.start, 4, 1);
    source->Read(&info.end, 4, 1);
    info.length = info.end - info.start;
    info.keyCount = KeyCount(info.length, m_nKeyRate);
    m_pRoot->ReadAnimation(info.name, source);
    m_Animations.Add(info.name, info);
    return FindAnimation(info.name);
}

SkelAnimInfo* CAnimationLibrary::FindAnimation(const char* name) const
{
    CKvoHash<SkelAnimInfo>::Entry* entry = m_Animations.Find(name);
    return entry ? &entry->value : nullptr;
}

float CAnimationLibrary::WrapTime(float time, float length)
{
    if (length < 0.0f)
        return length;
    // A length of 0 would never leave the subtraction below for a positive time.
    if (length == 0.0f)
        return 0.0f;
    if (time > length)
    {
        // The remainder at once rather than one length at a time, which for a large time
        // would take very long (or for ever, once the length is below the time's precision).
        // An exact multiple lands on the length, as repeated subtraction would leave it.
        time = std::fmod(time, length);
        if (time == 0.0f)
            time = length;
    }
    return time;
}

void CAnimationLibrary::SetAnimation(const char* name, float time, CSkeletonInstance* instance)
{
    const SkelAnimInfo* info = FindAnimation(name);
    if (!info || !instance || !m_pRoot)
        return;
    const float t = WrapTime(time, info->length);
    m_pRoot->Pose(info->name, t, info->length, instance->GetRootBone(),
                  instance->GetRootTranslation());
    instance->BuildPalette();
}
