// The animated props' rig table and what the prop builder makes of it: bad lines are refused
// naming their line, an animation holds its first key from frame 0 and its last to the end,
// every bone of the real table moves points near its joint only, and a bone naming a part the
// recipe does not make stops the build.
#include "PropMeshes.h"
#include "PropRig.h"
#include "PropTable.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <map>
#include <string>
#include <vector>

namespace
{

const std::string DATA = MRVN_CONTENT_DATA_DIR;

struct STTrack
{
    std::vector<std::vector<float>> positions, rotations; // {time, x, y, z}
};

// The tracks of an animation file (its layout is the engine's SkeletonFile.h).
std::vector<STTrack> ReadTracks(const std::vector<char>& file, int bones)
{
    std::vector<STTrack> tracks;
    size_t at = ANIMATION_HEADER;
    auto keys = [&](std::vector<std::vector<float>>* out)
    {
        int32_t count = 0;
        memcpy(&count, file.data() + at, 4);
        at += 4;
        for (int32_t i = 0; i < count; ++i, at += ANIMATION_KEY)
        {
            std::vector<float> key(4);
            memcpy(key.data(), file.data() + at, ANIMATION_KEY);
            out->push_back(key);
        }
    };
    for (int i = 0; i < bones; ++i)
    {
        tracks.emplace_back();
        keys(&tracks.back().positions);
        keys(&tracks.back().rotations);
    }
    return tracks;
}

TEST(PropRigTable, BadLinesAreRefusedWithTheirLine)
{
    struct Case
    {
        const char* text;
        const char* message;
    };
    const Case cases[] = {
        {"bone m a - 0,0,0 p\nbone m b c 0,0,0 q\n", "t.txt:2: m: the parent c is not a bone"},
        {"bone m a - 0,0,0 p\nbone m a - 0,0,0 q\n", "t.txt:2: m: the bone a is named twice"},
        {"bone m a - 0,0 p\n", "t.txt:1: the joint reads"},
        {"bone m root - 0,0,0 p\n", "t.txt:1: the bone name root is taken"},
        {"bone m a - 0,0,0 p\naction m x 10 loop 0 0:b=0,0,0\n", "t.txt:2: m: x: no bone b"},
        {"bone m a - 0,0,0 p\naction m x 10 loop 0 5:a=0,0,0 5:a=1,0,0\n",
         "t.txt:2: m: x: the keys of a must go forward"},
        {"bone m a - 0,0,0 p\naction m x 10 loop 0 11:a=0,0,0\n", "lies outside 0..10"},
        {"bone m a - 0,0,0 p\naction m x 40 once 42\n", "t.txt:2: m: x lasts 40 frames, shorter "
                                                        "than its minimum 42"},
        {"bone m a - 0,0,0 p\naction m x 10 sometimes 0\n", "t.txt:2: an action line reads"},
        {"bone m a - 0,0,0 p\naction m x 10 loop 0\naction m x 10 loop 0\n",
         "t.txt:3: m: the action x is named twice"},
        {"bone m a - 0,0,0 p\naction m x 10 loop 0\nbone m b - 0,0,0 q\n",
         "t.txt:3: m: bones come before its actions"},
        {"like n m\n", "t.txt:1: m has no rig named before"},
        {"pose m\n", "t.txt:1: unknown line pose"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.text);
        CPropRigTable table;
        std::string why;
        EXPECT_FALSE(table.Parse(c.text, "t.txt", &why));
        EXPECT_NE(why.find(c.message), std::string::npos) << why;
    }
}

TEST(PropRigTable, KeysHoldFromTheStartToTheEndAndLikeCopiesTheRig)
{
    CPropRigTable table;
    std::string why;
    ASSERT_TRUE(table.Parse("bone m arm - 1,2,3 p  # a comment\n"
                            "bone m hand arm 1,5,3 q\n"
                            "action m wave 20 once 0 5:hand=0,0,90 10:hand=0,0,180\n"
                            "like n m\n",
                            "t.txt", &why))
        << why;
    const STPropRig* copy = table.Find("n");
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->bones.size(), 2u);
    ASSERT_NE(copy->FindAction("wave"), nullptr);

    const STPropRig& rig = *table.Find("m");
    std::vector<char> file;
    ASSERT_TRUE(WritePropAnimation(rig, rig.actions[0], &file, &why)) << why;
    ASSERT_TRUE(CheckAnimationFile(file.data(), file.size(), 3, &why)) << why;
    float end = 0;
    memcpy(&end, file.data() + MODEL_NAME_FIELD + 4, 4);
    EXPECT_FLOAT_EQ(end, 20.0f / 30.0f);
    // Root, arm, hand; each bone placed at its joint relative to its parent's.
    const std::vector<STTrack> tracks = ReadTracks(file, 3);
    EXPECT_EQ(tracks[1].positions[0], (std::vector<float>{0, 1, 2, 3}));
    EXPECT_EQ(tracks[2].positions[0], (std::vector<float>{0, 0, 3, 0}));
    EXPECT_EQ(tracks[0].rotations.size(), 1u);
    EXPECT_EQ(tracks[1].rotations.size(), 1u);
    const std::vector<std::vector<float>>& hand = tracks[2].rotations;
    ASSERT_EQ(hand.size(), 4u);
    const float quarter = 3.14159265f / 2;
    const float times[4] = {0, 5.0f / 30, 10.0f / 30, 20.0f / 30};
    const float turns[4] = {quarter, quarter, 2 * quarter, 2 * quarter};
    for (int i = 0; i < 4; ++i)
    {
        EXPECT_NEAR(hand[i][0], times[i], 1e-6f) << i;
        EXPECT_NEAR(hand[i][3], turns[i], 1e-5f) << i;
    }
}

class PropRigBuild : public testing::Test
{
  protected:
    void SetUp() override
    {
        std::string why;
        ASSERT_TRUE(ReadPropTable(DATA + "/props.txt", &m_Props, &why)) << why;
        ASSERT_TRUE(m_Rigs.Load(DATA + "/propactions.txt", &why)) << why;
    }

    STPropTable m_Props;
    CPropRigTable m_Rigs;
};

// A part left labelled by mistake would carry the rest of the prop with it: every bone moves
// some points, all of them near its joint.
TEST_F(PropRigBuild, EveryBoneCarriesOnlyPointsNearItsJoint)
{
    // How far from its joint a bone's points may lie: the reach of the parts it turns (the
    // floors' duct rows, the van's body and the helicopter's hull are as long as the prop).
    const std::map<std::string, float> reach = {
        {"server", 4},           {"tvsurveillance", 3.5f}, {"roofaac", 14},
        {"explodingfloor1", 75}, {"cupboard", 42},         {"van", 64},
        {"helicopter", 95},
    };
    ASSERT_GE(m_Rigs.GetRigs().size(), 10u);
    for (const STPropRig& rig : m_Rigs.GetRigs())
    {
        SCOPED_TRACE(rig.model);
        const STPropRow* row = m_Props.Find(rig.model);
        ASSERT_NE(row, nullptr);
        STPropFiles files;
        std::string why;
        ASSERT_TRUE(BuildPropFiles(m_Props, *row, &files, &why, &rig)) << why;
        std::vector<std::vector<STSkinRecord>> skins;
        ASSERT_TRUE(BuildPropSkins(rig, *files.builder, &skins, &why)) << why;
        const auto found =
            reach.find(rig.model.rfind("explodingfloor", 0) == 0 ? "explodingfloor1" : rig.model);
        ASSERT_NE(found, reach.end());
        std::vector<int> carried(rig.bones.size() + 1, 0);
        const std::vector<STModelFileMesh>& meshes = files.builder->Meshes();
        ASSERT_EQ(skins.size(), meshes.size());
        for (size_t m = 0; m < meshes.size(); ++m)
        {
            ASSERT_EQ(skins[m].size(), meshes[m].positions.size() / 3);
            for (size_t v = 0; v < skins[m].size(); ++v)
            {
                const uint32_t bone = skins[m][v].bones[0];
                ASSERT_LT(bone, carried.size());
                ++carried[bone];
                if (bone == 0)
                    continue;
                const float* joint = rig.bones[bone - 1].joint;
                const float* p = &meshes[m].positions[v * 3];
                const float distance = std::sqrt((p[0] - joint[0]) * (p[0] - joint[0]) +
                                                 (p[1] - joint[1]) * (p[1] - joint[1]) +
                                                 (p[2] - joint[2]) * (p[2] - joint[2]));
                EXPECT_LE(distance, found->second) << rig.bones[bone - 1].name;
            }
        }
        for (size_t bone = 1; bone < carried.size(); ++bone)
            EXPECT_GT(carried[bone], 0) << rig.bones[bone - 1].name;
        EXPECT_EQ(files.animations.size(), rig.actions.size());
        EXPECT_FALSE(files.skeleton.empty());
    }
}

TEST_F(PropRigBuild, ABoneNamingAPartTheRecipeDoesNotMakeStopsTheBuild)
{
    CPropRigTable rigs;
    std::string why;
    ASSERT_TRUE(rigs.Parse("bone server fan - 0,4,8 fan+lid\n", "t.txt", &why)) << why;
    STPropFiles files;
    EXPECT_FALSE(
        BuildPropFiles(m_Props, *m_Props.Find("server"), &files, &why, rigs.Find("server")));
    EXPECT_NE(why.find("the bone fan names a part lid the recipe does not make"), std::string::npos)
        << why;
}

} // namespace
