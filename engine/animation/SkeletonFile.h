/*
 * The skeleton file (".skel") and the animation file (".anm") of a model folder: the checks
 * made before anything of a file is used, and the writers the content builder and the tests
 * make the files with.
 *
 * Little-endian, 32-bit numbers, 64-byte zero-terminated names, no headers or padding:
 *
 *   skeleton   name[64], 16 floats (ignored), the root bone record, u32 mesh count, one skin
 *              block per mesh of the model, in the model's mesh order
 *   bone       name[64], i32 palette index, i32 id, 3 floats bind rotation (Euler radians),
 *              3 floats bind position (relative to the parent), 3 x 16 floats (kept, unused),
 *              i32 child count; followed at once by the records of its children, in order
 *   animation  name[64] (the name it is played under), float start, float end, one track per
 *              bone in the skeleton's depth-first order
 *   track      i32 P, P x {time, x, y, z} position keys, i32 R, R x {time, ax, ay, az}
 *              rotation keys (Euler radians); a count of 0 or less means no keys
 *
 * Times are seconds from the animation's start. An animation file names no bones: its tracks
 * must follow the skeleton it is loaded for, one per bone.
 */
#pragma once

#include "models/ModelFile.h"

#include <cstddef>
#include <string>
#include <vector>

constexpr size_t SKELETON_HEADER = MODEL_NAME_FIELD + 64;
constexpr size_t BONE_RECORD = MODEL_NAME_FIELD + 4 + 4 + 12 + 12 + 3 * 64 + 4;
constexpr size_t BONE_CHILD_COUNT_OFFSET = BONE_RECORD - 4;
constexpr size_t ANIMATION_HEADER = MODEL_NAME_FIELD + 8;
constexpr size_t ANIMATION_KEY = 16;

// Bone trees deeper than this are refused: posing walks the tree recursively.
constexpr int SKELETON_MAX_DEPTH = 128;

// The header and the bone tree at the start of a skeleton file: every record present, child
// counts that fit the bytes left, the depth bounded and every palette index below the number
// of bones. *treeEnd is then the offset just past the tree (where the mesh count is) and
// *boneCount the number of bones. Otherwise *why says what is wrong.
bool CheckSkeletonTree(const char* data, size_t size, size_t* treeEnd, int* boneCount,
                       std::string* why);

// A skin block at the start of data whose records are all there and whose influences (the
// places the shaders use) name bones below boneCount; *blockSize is then its length.
bool CheckSkinBones(const char* data, size_t size, int boneCount, size_t* blockSize,
                    std::string* why);

// A whole animation file for a skeleton of boneCount bones: the header, with finite start and
// end times, and one complete track per bone. Bytes after the last track are allowed (and
// ignored).
bool CheckAnimationFile(const char* data, size_t size, int boneCount, std::string* why);

// What the writers take. Names must fit their 64-byte fields (63 characters).
struct STSkeletonFileBone
{
    std::string name;
    int paletteIndex = 0;
    int id = 0;
    float rotation[3] = {}; // bind rotation, Euler radians
    float position[3] = {}; // bind position, relative to the parent
    std::vector<STSkeletonFileBone> children;
};

// The bones of a tree in file order (depth first, children in order): the order of the
// tracks of every animation of that skeleton.
std::vector<const STSkeletonFileBone*> ListSkeletonBones(const STSkeletonFileBone& root);

// False, with *why, when a name does not fit, a palette index is not below the number of
// bones, or a skin record names a bone the skeleton does not have.
bool WriteSkeletonFile(const std::string& name, const STSkeletonFileBone& root,
                       const std::vector<std::vector<STSkinRecord>>& skins, std::vector<char>* out,
                       std::string* why);

struct STAnimationFileKey
{
    float time;
    float value[3]; // a position, or Euler angles in radians
};

struct STAnimationFileTrack
{
    std::vector<STAnimationFileKey> positions;
    std::vector<STAnimationFileKey> rotations;
};

// One track per bone, in the order of ListSkeletonBones. False, with *why, for a name that
// does not fit.
bool WriteAnimationFile(const std::string& name, float start, float end,
                        const std::vector<STAnimationFileTrack>& tracks, std::vector<char>* out,
                        std::string* why);
