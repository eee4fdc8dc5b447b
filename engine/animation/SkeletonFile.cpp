// Checks and writers of the skeleton and animation files.
#include "animation/SkeletonFile.h"

#include "models/FileFields.h"
#include "models/MeshPacking.h"
#include "shared/ByteCursor.h"

#include <bit>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>

// Checks skeleton and animation files before they are read, and writes files of the same layout.
// The readers in CBoneMaster follow counts and offsets without testing them, so a file has to pass
// CheckSkeletonTree or CheckAnimationFile first. Bones go depth first, parent before children, in
// the tree as in the animation tracks, which carry no bone names and are matched by that order
// alone. The writers build the whole file in a local buffer and append it to the caller's only on
// success.
static_assert(std::endian::native == std::endian::little,
              "skeleton and animation files are read and written as little-endian images");

namespace
{

// Both values are passed even when the format uses one, as snprintf ignores surplus arguments.
// Conversions must be %lld, and longer text is cut at 199 characters.
std::string Describe(const char* format, long long a, long long b = 0)
{
    char text[200];
    snprintf(text, sizeof text, format, a, b);
    return text;
}

// Lists a parent before its children, the order in which PutBone writes records, so a bone's place
// in the list is its record number.
void ListBones(const STSkeletonFileBone& bone, std::vector<const STSkeletonFileBone*>* out)
{
    out->push_back(&bone);
    for (const STSkeletonFileBone& child : bone.children)
        ListBones(child, out);
}

// Fields go out in the order CBoneMaster::Load reads them. On failure the buffer keeps the records
// already written, so the caller must discard it.
bool PutBone(std::vector<char>* out, const STSkeletonFileBone& bone, std::string* why)
{
    if (!PutNameField(out, bone.name, "bone", why))
        return false;
    PutI32(out, bone.paletteIndex);
    PutI32(out, bone.id);
    PutFloats(out, bone.rotation, 3);
    PutFloats(out, bone.position, 3);
    // Three matrices the reader keeps but nothing uses: identities.
    float identity[16] = {};
    identity[0] = identity[5] = identity[10] = identity[15] = 1.0f;
    for (int i = 0; i < 3; ++i)
        PutFloats(out, identity, 16);
    PutI32(out, static_cast<int32_t>(bone.children.size()));
    for (const STSkeletonFileBone& child : bone.children)
    {
        if (!PutBone(out, child, why))
            return false;
    }
    return true;
}

} // namespace

// Counts the bones by following the child counts from record to record. The two results are
// written only on success.
bool CheckSkeletonTree(const char* data, size_t size, size_t* treeEnd, int* boneCount,
                       std::string* why)
{
    CByteCursor cursor(data, size);
    if (!cursor.Skip(SKELETON_HEADER))
    {
        *why = "skeleton file cut short in its header, " + cursor.Error();
        return false;
    }
    // Walk the records without recursion: `pending` holds, per open level, the children of
    // that level still to come.
    std::vector<long long> pending;
    std::vector<int32_t> palette;
    long long bones = 0;
    do
    {
        const size_t recordAt = cursor.Position();
        int32_t paletteIndex = 0;
        int32_t children = 0;
        cursor.Skip(MODEL_NAME_FIELD);
        cursor.ReadI32(&paletteIndex);
        // Passes over the id, the bind rotation and position and the three unused matrices.
        cursor.Skip(BONE_CHILD_COUNT_OFFSET - MODEL_NAME_FIELD - 4);
        cursor.ReadI32(&children);
        if (cursor.Failed())
        {
            *why = Describe("bone record %lld at byte %lld cut short, ", bones,
                            static_cast<long long>(recordAt)) +
                   cursor.Error();
            return false;
        }
        palette.push_back(paletteIndex);
        ++bones;
        // This record is one of the children its parent was waiting for; the root has no level
        // open yet.
        if (!pending.empty())
            --pending.back();
        // Every child needs a record of its own in the bytes that are left.
        if (children < 0 ||
            static_cast<unsigned long long>(children) > cursor.Remaining() / BONE_RECORD)
        {
            *why = Describe("bone record %lld at byte %lld has a child count of ", bones - 1,
                            static_cast<long long>(recordAt)) +
                   std::to_string(children) + " that the file cannot hold";
            return false;
        }
        if (children > 0)
        {
            // A parent whose last child is this record is still on the stack here, so the size
            // plus one is this bone's level. The limit bounds the recursion of the code that later
            // loads and poses the tree.
            if (static_cast<int>(pending.size()) + 1 >= SKELETON_MAX_DEPTH)
            {
                *why = Describe("bone tree deeper than %lld levels", SKELETON_MAX_DEPTH);
                return false;
            }
            pending.push_back(children);
        }
        // One leaf can close several levels. For a root with two children, the first having one
        // leaf, the stack goes [2], [1, 1], [1, 0] and back to [1]; the last child makes it [0],
        // then empty, which ends the walk.
        while (!pending.empty() && pending.back() == 0)
            pending.pop_back();
    } while (!pending.empty());

    // Indices can be judged only now that the number of bones is known. Two bones sharing an index
    // are accepted.
    for (size_t i = 0; i < palette.size(); ++i)
    {
        if (palette[i] < 0 || palette[i] >= bones)
        {
            *why = Describe("bone record %lld has palette index %lld, outside the skeleton's bones",
                            static_cast<long long>(i), palette[i]);
            return false;
        }
    }
    *treeEnd = cursor.Position();
    *boneCount = static_cast<int>(bones);
    return true;
}

bool CheckSkinBones(const char* data, size_t size, int boneCount, size_t* blockSize,
                    std::string* why)
{
    if (!CheckSkinBlock(data, size, blockSize, why))
        return false;
    // A block is 4 bytes followed by whole records, so the division gives their number.
    const size_t records = (*blockSize - 4) / SKIN_RECORD;
    for (size_t i = 0; i < records; ++i)
    {
        STSkinRecord record;
        memcpy(record.bones, data + 4 + i * SKIN_RECORD, sizeof record.bones);
        memcpy(record.weights, data + 4 + i * SKIN_RECORD + sizeof record.bones,
               sizeof record.weights);
        const STPackedSkin packed = PackSkinRecord(record.bones, record.weights);
        // Only the influences that packing counts are checked, three at most; a bone number in an
        // unused slot may be anything.
        const int used = packed.influences < 3 ? packed.influences : 3;
        for (int j = 0; j < used; ++j)
        {
            if (record.bones[j] >= static_cast<uint32_t>(boneCount))
            {
                *why = Describe("skin record %lld names bone %lld, which the skeleton lacks",
                                static_cast<long long>(i), record.bones[j]);
                return false;
            }
        }
    }
    return true;
}

// Walks one track per bone, each a position count with its keys and then a rotation count with its
// keys. Key times and values are not examined.
bool CheckAnimationFile(const char* data, size_t size, int boneCount, std::string* why)
{
    CByteCursor cursor(data, size);
    float times[2] = {};
    cursor.Skip(MODEL_NAME_FIELD);
    cursor.ReadFloat(&times[0]);
    cursor.ReadFloat(&times[1]);
    if (cursor.Failed())
    {
        *why = "animation file cut short in its header, " + cursor.Error();
        return false;
    }
    // These times give the length that every later pose is wrapped into, so NaN or infinity must
    // not get through. An end before the start is accepted.
    if (!std::isfinite(times[0]) || !std::isfinite(times[1]))
    {
        *why = "start or end time not a finite number";
        return false;
    }
    for (int bone = 0; bone < boneCount; ++bone)
    {
        for (const char* kind : {"position", "rotation"})
        {
            int32_t count = 0;
            if (!cursor.ReadI32(&count))
            {
                *why = Describe("track %lld cut short before its ", bone) + kind + " key count, " +
                       cursor.Error();
                return false;
            }
            // ReadAnimation also takes a negative count as no keys, so both move on by just the 4
            // bytes of the count.
            if (count <= 0)
                continue;
            // Dividing the bytes left avoids a product that could overflow. With 40 bytes left and
            // 16-byte keys, 40 / 16 gives 2, so a count of 3 is refused.
            if (static_cast<unsigned long long>(count) > cursor.Remaining() / ANIMATION_KEY)
            {
                *why = Describe("track %lld has %lld ", bone, count) + kind +
                       " keys that the file cannot hold, at byte " +
                       std::to_string(cursor.Position());
                return false;
            }
            cursor.Skip(ANIMATION_KEY * static_cast<size_t>(count));
        }
    }
    return true;
}

// The pointers refer into the caller's tree and hold only while it lives unchanged.
std::vector<const STSkeletonFileBone*> ListSkeletonBones(const STSkeletonFileBone& root)
{
    std::vector<const STSkeletonFileBone*> bones;
    ListBones(root, &bones);
    return bones;
}

bool WriteSkeletonFile(const std::string& name, const STSkeletonFileBone& root,
                       const std::vector<std::vector<STSkinRecord>>& skins, std::vector<char>* out,
                       std::string* why)
{
    const std::vector<const STSkeletonFileBone*> bones = ListSkeletonBones(root);
    const int boneCount = static_cast<int>(bones.size());
    for (const STSkeletonFileBone* bone : bones)
    {
        if (bone->paletteIndex < 0 || bone->paletteIndex >= boneCount)
        {
            *why = "bone \"" + bone->name + "\" has a palette index outside the skeleton";
            return false;
        }
    }
    std::vector<char> file;
    if (!PutNameField(&file, name, "skeleton", why))
        return false;
    // CAnimationLibrary::LoadSkeleton reads these 16 floats and drops them, so zeros will do.
    float ignored[16] = {};
    PutFloats(&file, ignored, 16);
    if (!PutBone(&file, root, why))
        return false;
    const uint32_t meshCount = static_cast<uint32_t>(skins.size());
    PutBytes(&file, &meshCount, 4);
    for (const std::vector<STSkinRecord>& skin : skins)
    {
        std::vector<char> block;
        WriteSkinBlock(skin, &block);
        size_t blockSize = 0;
        // Each block goes through the reader's own check, so a record that uses a bone outside the
        // skeleton stops the write.
        if (!CheckSkinBones(block.data(), block.size(), boneCount, &blockSize, why))
            return false;
        file.insert(file.end(), block.begin(), block.end());
    }
    out->insert(out->end(), file.begin(), file.end());
    return true;
}

// Tracks are written in the order given, which has to be that of ListSkeletonBones with one track
// per bone, empty ones included.
bool WriteAnimationFile(const std::string& name, float start, float end,
                        const std::vector<STAnimationFileTrack>& tracks, std::vector<char>* out,
                        std::string* why)
{
    std::vector<char> file;
    if (!PutNameField(&file, name, "animation", why))
        return false;
    PutFloats(&file, &start, 1);
    PutFloats(&file, &end, 1);
    for (const STAnimationFileTrack& track : tracks)
    {
        // Positions come first, as ReadAnimation expects; a rotation key's three values are the
        // Euler angles it turns into a quaternion.
        for (const std::vector<STAnimationFileKey>* keys : {&track.positions, &track.rotations})
        {
            PutI32(&file, static_cast<int32_t>(keys->size()));
            for (const STAnimationFileKey& key : *keys)
            {
                PutFloats(&file, &key.time, 1);
                PutFloats(&file, key.value, 3);
            }
        }
    }
    out->insert(out->end(), file.begin(), file.end());
    return true;
}
