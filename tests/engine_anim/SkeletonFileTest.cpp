// Skeleton and animation files: what the writers make reads back through the library, and
// damaged files are refused whole.
#include "SkeletonFixture.h"

#include <climits>
#include <cstring>

using namespace anim_test;

namespace
{

// Overwrites four bytes of a file image in place. memcpy is used because the offset need not be
// aligned for an int; the caller keeps offset + 4 within the vector.
void PutI32At(std::vector<char>* bytes, size_t offset, int32_t value)
{
    memcpy(bytes->data() + offset, &value, 4);
}

TEST(SkeletonFile, ReadsBackWithTheLoadMatrix)
{
    // model.ini "2,3,4" and "1.5": positions scaled, and only the root raised by 1.5.
    CMatrix4x4 load;
    // The diagonal carries the scale per axis, and m[13] is the translation along y.
    load.Identity();
    load.m[0] = 2.0f;
    load.m[5] = 3.0f;
    load.m[10] = 4.0f;
    load.m[13] = 1.5f;
    STSkeletonFileBone root = Arm();
    root.position[2] = 1.0f;
    root.id = 17;
    std::unique_ptr<CAnimationLibrary> library = LoadLibrary(SkeletonBytes(root), &load);
    EXPECT_STREQ(library->GetName(), "testskel");
    EXPECT_EQ(library->GetBoneCount(), 3);
    EXPECT_EQ(library->GetKeyRate(), 5);
    CBoneMaster* hips = library->GetRoot();
    EXPECT_STREQ(hips->m_szName, "hips");
    EXPECT_EQ(hips->m_nId, 17);
    // The root takes both scale and offset: its z of 1 becomes 1 * 4 = 4, and its scaled height of
    // 3 is raised by 1.5 to 4.5.
    EXPECT_EQ(hips->m_BindPosition, CVector3D(0.0f, 3.0f + 1.5f, 4.0f));
    CBoneMaster* spine = hips->m_Children.At(0);
    // Children are relative to their parent, so they are scaled but not raised. Adding 1.5 here as
    // well would lift the figure again at each joint.
    EXPECT_EQ(spine->m_BindPosition, CVector3D(0.0f, 6.0f, 0.0f));
    EXPECT_EQ(spine->m_Children.At(0)->m_BindPosition, CVector3D(2.0f, 0.0f, 0.0f));
    EXPECT_EQ(spine->m_Children.At(0)->m_nPaletteIndex, 2);

    // An animation: its own name (not the file's), times, the first position key placed like
    // a bind position, the others as written.
    std::vector<STAnimationFileTrack> tracks(3);
    // Both keys hold (1, 1, 1), so any difference after loading comes from the load matrix: the
    // first reads back as (2, 4.5, 4), the second unchanged.
    tracks[0].positions = {Key(0.0f, 1.0f, 1.0f, 1.0f), Key(0.5f, 1.0f, 1.0f, 1.0f)};
    tracks[1].rotations = {Key(0.0f, 0.1f, 0.2f, 0.3f)};
    std::vector<char> bytes;
    std::string why;
    ASSERT_TRUE(WriteAnimationFile("stride", 0.0f, 1.1f, tracks, &bytes, &why)) << why;
    SkelAnimInfo* info = Load(library.get(), bytes);
    ASSERT_NE(info, nullptr);
    EXPECT_STREQ(info->name, "stride");
    EXPECT_EQ(info->start, 0.0f);
    EXPECT_EQ(info->end, 1.1f);
    EXPECT_FLOAT_EQ(info->length, 1.1f);
    // A length of 1.1 times the key rate of 5 is 5.5, and the fraction is dropped.
    EXPECT_EQ(info->keyCount, 5);
    EXPECT_EQ(library->FindAnimation("stride"), info);
    // Names are matched with case.
    EXPECT_EQ(library->FindAnimation("Stride"), nullptr);
    const AnmKeyInfo* track = hips->FindTrack("stride");
    ASSERT_NE(track, nullptr);
    ASSERT_EQ(track->positionKeyCount, 2);
    EXPECT_EQ(track->positionKeys[0].x, 2.0f);
    EXPECT_EQ(track->positionKeys[0].y, 4.5f);
    EXPECT_EQ(track->positionKeys[0].z, 4.0f);
    EXPECT_EQ(track->positionKeys[1].y, 1.0f);
    // A track may carry one kind of key alone; the missing kind has a count of 0.
    EXPECT_EQ(track->rotationKeyCount, 0);
    const AnmKeyInfo* spineTrack = spine->FindTrack("stride");
    ASSERT_EQ(spineTrack->rotationKeyCount, 1);
    // The file stores a rotation key as three angles, and loading turns it into a quaternion, so
    // the expectation goes through the same conversion.
    const CQuat expected = Euler(0.1f, 0.2f, 0.3f);
    EXPECT_EQ(spineTrack->rotationKeys[0].rotation.w, expected.w);
    EXPECT_EQ(spineTrack->rotationKeys[0].rotation.z, expected.z);

    // A second file carrying a name already loaded gives the first one back.
    SkelAnimInfo* again =
        Load(library.get(),
             AnimationBytes("stride", 0.0f, 9.0f, {{Key(0, 0)}, {Key(0, 0)}, {Key(0, 0)}}));
    // The second file ends at 9.0, so an end of 1.1 shows that the first animation was kept and
    // not overwritten.
    EXPECT_EQ(again, info);
    EXPECT_EQ(again->end, 1.1f);
    EXPECT_EQ(library->GetAnimationCount(), 1u);
}

TEST(SkeletonFile, DamagedSkeletonsAreRefused)
{
    // Every case damages its own copy of this sound image, so a refusal can only come from the one
    // change made.
    const std::vector<char> good = SkeletonBytes(Arm());
    const size_t root = SKELETON_HEADER;
    // Records follow one another with the parent before its child, so the spine's record starts
    // right after the root's.
    const size_t spine = root + BONE_RECORD;
    // Each case either cuts the image or overwrites one int. The arm has three bones, so valid
    // palette indices are 0 to 2 and 3 is the first one refused.
    struct Case
    {
        const char* what;
        size_t offset; // where to write the value; SIZE_MAX: cut the file at `value`
        int32_t value;
        std::string said; // what the refusal names
    } cases[] = {
        {"cut in the header", SIZE_MAX, 100,
         "cut short in its header, at byte 0: a block needs 128 bytes, 100 left"},
        {"cut in a bone record", SIZE_MAX, static_cast<int32_t>(spine + 20),
         "bone record 0 at byte 128 has a child count of 1 that the file cannot hold"},
        {"negative child count", root + BONE_CHILD_COUNT_OFFSET, -1,
         "bone record 0 at byte 128 has a child count of -1"},
        {"child count beyond the file", root + BONE_CHILD_COUNT_OFFSET, 0x7fffffff,
         "child count of 2147483647 that the file cannot hold"},
        {"one child more than recorded", spine + BONE_CHILD_COUNT_OFFSET, 2,
         "bone record 1 at byte " + std::to_string(spine) + " has a child count of 2"},
        {"palette index at the bone count", spine + MODEL_NAME_FIELD, 3, "palette index 3"},
        {"negative palette index", root + MODEL_NAME_FIELD, -5, "palette index -5"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        std::vector<char> bytes = good;
        if (c.offset == SIZE_MAX)
            bytes.resize(static_cast<size_t>(c.value));
        else
            PutI32At(&bytes, c.offset, c.value);
        CMatrix4x4 identity;
        identity.Identity();
        // A new library for each case, so that the checks for no root and no bones speak of this
        // load alone.
        CAnimationLibrary library(identity);
        STMemoryFile file = Over(bytes);
        EXPECT_FALSE(library.LoadSkeleton(&file, "broken.skel"));
        size_t treeEnd = 0;
        int bones = 0;
        std::string why;
        // The stand-alone checker has to refuse the same bytes as the library, and it supplies the
        // reason that is compared.
        EXPECT_FALSE(CheckSkeletonTree(bytes.data(), bytes.size(), &treeEnd, &bones, &why));
        EXPECT_NE(why.find(c.said), std::string::npos) << why;
        EXPECT_EQ(library.GetRoot(), nullptr);
        EXPECT_EQ(library.GetBoneCount(), 0);
        // Nothing can be loaded into or posed with a library without bones.
        EXPECT_EQ(Load(&library, AnimationBytes("a", 0, 1, {})), nullptr);
        CSkeletonInstance instance(&library);
        EXPECT_EQ(instance.GetRootBone(), nullptr);
        // There is nothing to compare here; the call only has to return when the instance has no
        // bones.
        library.SetAnimation("a", 0.5f, &instance);
    }

    // A chain deeper than any skeleton is refused rather than walked recursively.
    STSkeletonFileBone chain;
    // Points at the deepest bone so far. Only that bone's own child list is resized, so the bones
    // above it do not move and the pointer stays valid.
    STSkeletonFileBone* last = &chain;
    int count = 1;
    for (; count < SKELETON_MAX_DEPTH + 5; ++count)
    {
        last->children.resize(1);
        last = &last->children[0];
        last->name = "b";
    }
    std::vector<char> deep;
    std::string why;
    // The writer accepts the deep chain; the depth limit is applied when the tree is checked.
    ASSERT_TRUE(WriteSkeletonFile("deep", chain, {}, &deep, &why)) << why;
    size_t treeEnd = 0;
    int bones = 0;
    EXPECT_FALSE(CheckSkeletonTree(deep.data(), deep.size(), &treeEnd, &bones, &why));
    EXPECT_NE(why.find("deeper"), std::string::npos) << why;
}

TEST(SkeletonFile, DamagedAnimationsAreRefused)
{
    // One library serves all cases, so a refused file that left a track or a name behind would
    // show up in the lookups after it.
    std::unique_ptr<CAnimationLibrary> library = LoadLibrary(SkeletonBytes(Arm()));
    const std::vector<char> good =
        AnimationBytes("anim", 0.0f, 1.0f, {{Key(0, 0), Key(0.5f, 1)}, {Key(0, 0)}, {Key(0, 0)}});
    // A track is a position count, its keys, a rotation count and its keys. With 72 bytes of
    // header and 16 per key, the tracks start at bytes 72, 128 and 168, and the last one's
    // rotation keys at 192.
    const size_t firstTrack = ANIMATION_HEADER;
    // The value is written as raw bytes, so the two time cases give the bit patterns of a float.
    // The count 0x10000000 times 16 bytes is exactly 2^32, which would wrap to 0 in a 32-bit size
    // and pass as fitting.
    struct Case
    {
        const char* what;
        size_t offset;
        int32_t value;
        const char* said; // what the refusal names
    } cases[] = {
        {"cut in the header", SIZE_MAX, 40, "header, at byte 0: a block needs 64 bytes, 40 left"},
        {"cut in the last track", SIZE_MAX, static_cast<int32_t>(good.size() - 8),
         "track 2 has 1 rotation keys that the file cannot hold, at byte 192"},
        {"position keys beyond the file", firstTrack, 0x10000000,
         "track 0 has 268435456 position keys that the file cannot hold, at byte 76"},
        {"rotation keys beyond the file", firstTrack + 4 + ANIMATION_KEY, 1000,
         "track 0 has 1000 rotation keys"},
        {"start time not a number", MODEL_NAME_FIELD, 0x7fc00000, "not a finite number"},
        {"end time infinite", MODEL_NAME_FIELD + 4, 0x7f800000, "not a finite number"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        std::vector<char> bytes = good;
        if (c.offset == SIZE_MAX)
            bytes.resize(static_cast<size_t>(c.value));
        else
            PutI32At(&bytes, c.offset, c.value);
        EXPECT_EQ(Load(library.get(), bytes), nullptr);
        std::string why;
        // The 3 is the skeleton's bone count, one track for each bone.
        EXPECT_FALSE(CheckAnimationFile(bytes.data(), bytes.size(), 3, &why));
        EXPECT_NE(why.find(c.said), std::string::npos) << why;
        EXPECT_EQ(library->FindAnimation("anim"), nullptr);
        // The damage may sit in a later track, so the root's track must not remain from a load
        // that failed further on.
        EXPECT_EQ(library->GetRoot()->FindTrack("anim"), nullptr);
    }
    // Counts of 0 or less mean no keys; the file is sound.
    std::vector<char> negative = good;
    PutI32At(&negative, firstTrack, -3);
    // A negative count is followed directly by the rotation count, so the one position key, bytes
    // 76 to 91, has to be taken out.
    negative.erase(negative.begin() + firstTrack + 4,
                   negative.begin() + firstTrack + 4 + ANIMATION_KEY);
    ASSERT_NE(Load(library.get(), negative), nullptr);
    EXPECT_EQ(library->GetRoot()->FindTrack("anim")->positionKeyCount, 0);
    // Finding both rotation keys shows that reading went on at the right byte after the negative
    // count.
    EXPECT_EQ(library->GetRoot()->FindTrack("anim")->rotationKeyCount, 2);

    // Times far apart are sound: the key count stops at what an int holds, and posing returns.
    SkelAnimInfo* vast =
        Load(library.get(),
             AnimationBytes("vast", -3.0e38f, 3.0e38f, {{Key(0, 0)}, {Key(0, 0)}, {Key(0, 0)}}));
    ASSERT_NE(vast, nullptr);
    // Both times are finite, but their distance of 6e38 is beyond the largest float, about 3.4e38.
    // Converting such a value to int without a limit is undefined in C++.
    EXPECT_EQ(vast->keyCount, INT_MAX);
    CSkeletonInstance instance(library.get());
    library->SetAnimation("vast", 1.0e30f, &instance);
}

TEST(SkeletonFile, SkinBlocksNameOnlyBonesTheSkeletonHas)
{
    const STSkinRecord fine = {{2, 1, 0, 0}, {0.6f, 0.4f, 0.0f, 0.0f}};
    const STSkinRecord unused = {{1, 0, 9, 0}, {1.0f, 0.0f, 0.0f, 0.0f}}; // 9 is past the list
    // Bone 3 carries half the weight and is the first index outside a skeleton of three bones.
    const STSkinRecord outside = {{1, 3, 0, 0}, {0.5f, 0.5f, 0.0f, 0.0f}};
    std::vector<char> bytes;
    std::string why;
    EXPECT_TRUE(WriteSkeletonFile("s", Arm(), {{fine, unused}}, &bytes, &why)) << why;
    // The stray record sits in the second mesh's block, so checking only the first block would
    // miss it.
    EXPECT_FALSE(WriteSkeletonFile("s", Arm(), {{fine}, {outside}}, &bytes, &why));

    std::vector<char> block;
    // Writing a block alone checks no bone numbers, which lets the same bytes be tried against two
    // bone counts: index 3 fails with 3 bones and fits with 4.
    WriteSkinBlock({fine, outside}, &block);
    size_t size = 0;
    EXPECT_FALSE(CheckSkinBones(block.data(), block.size(), 3, &size, &why));
    EXPECT_TRUE(CheckSkinBones(block.data(), block.size(), 4, &size, &why)) << why;
    // The size reported is that of the whole block.
    EXPECT_EQ(size, block.size());
}

} // namespace
