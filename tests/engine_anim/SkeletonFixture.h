// Small skeletons and animations made with the writers and read from memory, for the
// animation tests without a device.
#pragma once

#include "animation/AnimationLibrary.h"
#include "animation/Bone.h"
#include "animation/BoneMaster.h"
#include "animation/SkeletonFile.h"
#include "animation/SkeletonInstance.h"
#include "shared/MemoryFile.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace anim_test
{

// hips (0, 1, 0) > spine (0, 2, 0) > arm (1, 0, 0), palette indices 0, 1, 2.
inline STSkeletonFileBone Arm()
{
    STSkeletonFileBone hips;
    // The palette index stays at its default here, which has to be 0 for the hips to own the first
    // palette entry.
    hips.name = "hips";
    hips.position[1] = 1.0f;
    STSkeletonFileBone spine;
    spine.name = "spine";
    spine.paletteIndex = 1;
    spine.position[1] = 2.0f;
    STSkeletonFileBone arm;
    arm.name = "arm";
    arm.paletteIndex = 2;
    arm.position[0] = 1.0f;
    // The children are held by value, so each bone must be finished before it is pushed: arm into
    // spine, then spine into hips. Positions are relative to the parent, which puts the arm's
    // joint at (0+0+1, 1+2+0, 0) = (1, 3, 0) in the bind pose.
    spine.children.push_back(arm);
    hips.children.push_back(spine);
    return hips;
}

inline std::vector<char> SkeletonBytes(const STSkeletonFileBone& root,
                                       const std::vector<std::vector<STSkinRecord>>& skins = {})
{
    std::vector<char> bytes;
    std::string why;
    EXPECT_TRUE(WriteSkeletonFile("testskel", root, skins, &bytes, &why)) << why;
    return bytes;
}

// A memory file over bytes that stay the caller's.
inline STMemoryFile Over(std::vector<char>& bytes)
{
    // The view holds a bare pointer, so the vector must outlive it and must not be resized while
    // it is in use.
    STMemoryFile file;
    file.data = bytes.data();
    file.size = static_cast<int>(bytes.size());
    return file;
}

// A null loadMatrix means identity. A failed load is recorded but the library is still returned,
// so callers that depend on its bones check the count themselves.
inline std::unique_ptr<CAnimationLibrary> LoadLibrary(std::vector<char> bytes,
                                                      const CMatrix4x4* loadMatrix = nullptr)
{
    CMatrix4x4 identity;
    identity.Identity();
    auto library = std::make_unique<CAnimationLibrary>(loadMatrix ? *loadMatrix : identity);
    STMemoryFile file = Over(bytes);
    EXPECT_TRUE(library->LoadSkeleton(&file, "testskel.skel"));
    return library;
}

inline STAnimationFileKey Key(float time, float x, float y = 0.0f, float z = 0.0f)
{
    return STAnimationFileKey{time, {x, y, z}};
}

// An animation whose tracks (one per bone, in file order) carry these rotation keys.
inline std::vector<char> AnimationBytes(const std::string& name, float start, float end,
                                        const std::vector<std::vector<STAnimationFileKey>>& keys)
{
    std::vector<STAnimationFileTrack> tracks;
    for (const std::vector<STAnimationFileKey>& rotations : keys)
    {
        STAnimationFileTrack track;
        // One zero position key per track leaves the bone at its bind position, so only the
        // rotations differ between test animations.
        track.positions.push_back(Key(0.0f, 0.0f));
        track.rotations = rotations;
        tracks.push_back(track);
    }
    std::vector<char> bytes;
    std::string why;
    EXPECT_TRUE(WriteAnimationFile(name, start, end, tracks, &bytes, &why)) << why;
    return bytes;
}

// Tests pick the animation by the name written into the bytes, so several can be loaded under the
// one file name used here. Failure is not checked; the caller has the returned pointer for that.
inline SkelAnimInfo* Load(CAnimationLibrary* library, std::vector<char> bytes)
{
    STMemoryFile file = Over(bytes);
    return library->LoadAnimation(&file, "test.anm");
}

inline CQuat Euler(float x, float y, float z)
{
    CQuat q;
    q.MakeFromEuler(x, y, z);
    return q;
}

// f is the share of b: 0 gives a, 1 gives b, and 0.99 lies almost at b.
inline CQuat Mix(const CQuat& a, const CQuat& b, float f)
{
    CQuat q;
    CQuat::Lerp(a, b, f, q);
    return q;
}

// What a bone without bind rotation at `position` under `parent` (null for the root) is
// posed to with rotation q.
inline CMatrix4x4 Posed(const CQuat& q, const CVector3D& position, const CMatrix4x4* parent)
{
    float ax, ay, az;
    q.GetEulers(&ax, &ay, &az);
    CMatrix4x4 r, t;
    r.Rota(ax, ay, az);
    t.SetTranslation(position, true);
    // The left factor acts first: the bone turns about its own joint, moves to its position, and
    // is then carried along by the parent.
    CMatrix4x4 local = r * t;
    return parent ? local * *parent : local;
}

// Takes bare floats so that a palette entry can be compared in place, at 16 floats per bone. A
// tolerance of 0 demands equal values.
inline void ExpectMatrixNear(const float* actual, const float* expected, float tolerance = 1e-5f)
{
    for (int i = 0; i < 16; ++i)
        EXPECT_NEAR(actual[i], expected[i], tolerance) << "element " << i;
}

inline void ExpectMatrixNear(const CMatrix4x4& actual, const CMatrix4x4& expected,
                             float tolerance = 1e-5f)
{
    ExpectMatrixNear(actual.m, expected.m, tolerance);
}

} // namespace anim_test
