// The action lint on the built character content: it passes there, and on a copy of the
// archive with one animation removed and one cut short it fails naming both; an action cut
// below what a scripted sequence waits through, or missing from its model's sets, is named. Also
// the action table's own checks: the sets the game registers have their sizes, the player's shirt
// colour is nobody else's, and a recipe shorter than its minimum is refused.
#include "ActionLint.h"
#include "ActionTable.h"
#include "CharacterClassTable.h"
#include "CharacterRig.h"
#include "ArchiveCopyKit.h"
#include "TempFolder.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <string>

namespace
{

const std::string TABLE =
    std::string(MRVN_TEST_SOURCE_DIR) + "/tools/content/data/characters/actions.txt";
const std::string ARCHIVE = std::string(MRVN_RUN_DIR) + "/Resources.cvk";

CActionTable LoadTable()
{
    CActionTable table;
    std::string why;
    EXPECT_TRUE(table.Load(TABLE, &why)) << why;
    return table;
}

// Opens the lint on a copy of the built archive, written into `folder`, that leaves out
// `removed` and ends `cut` after `frames` frames.
void OpenCopy(CActionLint* lint, const CTempFolder& folder, const std::string& removed,
              const std::string& cut, float frames)
{
    const std::string path = folder.File("Resources.cvk");
    std::string why;
    ASSERT_TRUE(WriteArchiveCopy(ARCHIVE, {removed, cut, frames / ACTION_FRAMES_PER_SECOND, false},
                                 MODEL_NAME_FIELD + 4, path, &why))
        << why;
    ASSERT_TRUE(lint->Open(path, &why)) << why;
}

TEST(ActionLint, TheBuiltContentPasses)
{
    const CActionTable table = LoadTable();
    CActionLint lint;
    std::string why;
    ASSERT_TRUE(lint.Open(ARCHIVE, &why)) << why;
    EXPECT_EQ(JoinLines(lint.CheckTable(table)), "");
    EXPECT_EQ(JoinLines(lint.CheckModels(table)), "");
}

// The copy leaves out zombie_final's "walk" and cuts orrin_final's "usemachine" to 40 frames.
TEST(ActionLint, ACopyWithOneAnimationRemovedAndOneCutShortFailsNamingBoth)
{
    const std::string removed = "models/zombie_final/Anm/zombie_final_walk.anm";
    CTempFolder folder;
    CActionLint lint;
    ASSERT_NO_FATAL_FAILURE(
        OpenCopy(&lint, folder, removed, "models/orrin_final/Anm/orrin_final_usemachine.anm", 40));
    const CActionTable table = LoadTable();
    const std::vector<std::string> problems = lint.CheckTable(table);
    EXPECT_EQ(JoinLines(problems),
              "orrin_final: action usemachine: lasts 40 frames, needs at least 76\n"
              "zombie_final: action walk: no animation (" +
                  removed + ")\n");
    // The names a model registers are checked the same way.
    EXPECT_EQ(JoinLines(lint.CheckNames(table, "zombie_final", {"relax", "walk"})),
              "zombie_final: action walk: no animation (" + removed + ")\n");
}

// The sequences wait through 5 s of "pickdynamite": a copy cut to 130 frames passes the
// table's own minimum (119) and fails the sequences'. The copy also leaves out the agent's
// "dickheadgrab", which a sequence waits on.
TEST(ActionLint, AnActionShorterThanASequenceWaitsFails)
{
    const std::string removed = "models/agent/Anm/agent_dickheadgrab.anm";
    CTempFolder folder;
    CActionLint lint;
    ASSERT_NO_FATAL_FAILURE(OpenCopy(&lint, folder, removed,
                                     "models/orrin_final/Anm/orrin_final_pickdynamite.anm", 130));
    const CActionTable table = LoadTable();
    EXPECT_EQ(JoinLines(lint.CheckTable(table)),
              "orrin_final: action pickdynamite: lasts 130 frames, needs at least 150\n"
              "agent: action dickheadgrab: no animation (" +
                  removed + ")\n");
    EXPECT_EQ(JoinLines(lint.CheckNames(table, "orrin_final", {"relax", "pickdynamite"})),
              "orrin_final: action pickdynamite: lasts 130 frames, needs at least 150\n");
}

TEST(ActionLint, AnActionASequencePlaysMustBeInItsModelsSets)
{
    const CActionTable table = LoadTable();
    CActionLint lint;
    EXPECT_EQ(JoinLines(lint.CheckUses(table, {{"orrin_final", "usedickhead", 121},
                                               {"brad_final", "eatdynamite", 61},
                                               {"ghost", "relax", 1}})),
              "brad_final: action eatdynamite: a sequence plays it, no set of the model holds "
              "it\n"
              "ghost: not a model of the action table\n");
    // Every row the lint keeps names a model and an action of its sets.
    EXPECT_EQ(JoinLines(lint.CheckUses(table, CharacterActionsUsed())), "");
}

TEST(ActionLint, EachClassRowIsCheckedOnItsOwnModels)
{
    const CActionTable table = LoadTable();
    CActionLint lint;
    std::string why;
    ASSERT_TRUE(lint.Open(ARCHIVE, &why)) << why;
    // The workers' row asks for a mesh nobody makes and forbids one they have; the other
    // models are not touched by it, and a row naming an unknown model is reported.
    std::vector<STCharacterClassRow> rows = CharacterClassRows();
    for (STCharacterClassRow& row : rows)
        if (std::string(row.className) == "CPawn")
        {
            row.meshes.push_back({"wing%i", 2});
            row.absent.push_back("face21");
        }
    rows.push_back({"CGhost", {"ghost"}, {}, {}, {}});
    EXPECT_EQ(JoinLines(lint.CheckModels(table, rows)),
              "CGhost: its model ghost is not in the action table\n"
              "pawn_final: a sub-mesh face21 that CPawn must not find\n"
              "pawn_final: no sub-mesh wing0\n"
              "pawn_final: no sub-mesh wing1\n"
              "pawn2_final: a sub-mesh face21 that CPawn must not find\n"
              "pawn2_final: no sub-mesh wing0\n"
              "pawn2_final: no sub-mesh wing1\n");
}

TEST(CharacterClassTable, MeshFamiliesExpandTheirPatterns)
{
    struct Case
    {
        STMeshFamily family;
        const char* names; // all of them, comma-separated
    };
    const Case cases[] = {
        {{"glasses"}, "glasses"},
        {{"neck%i", 4}, "neck0,neck1,neck2,neck3"},
        {{"face%i%i", 4, 3},
         "face00,face01,face02,face10,face11,face12,face20,face21,face22,face30,face31,face32"},
        {{"eyebrows%i%i", 5, 2},
         "eyebrows00,eyebrows01,eyebrows10,eyebrows11,eyebrows20,eyebrows21,eyebrows30,"
         "eyebrows31,eyebrows40,eyebrows41"},
    };
    for (const Case& c : cases)
    {
        std::string names;
        for (const std::string& name : ExpandMeshFamily(c.family))
            names += (names.empty() ? "" : ",") + name;
        EXPECT_EQ(names, c.names) << c.family.pattern;
    }
}

TEST(ActionTable, TheSetsHoldTheActionsTheCharactersRegister)
{
    const CActionTable table = LoadTable();
    EXPECT_EQ(table.GetSets().at("base").size(), 132u);
    EXPECT_EQ(table.GetSets().at("player").size(), 178u);
    const STCharacterModel* player = table.FindModel("orrin_final");
    ASSERT_NE(player, nullptr);
    EXPECT_EQ(table.ActionsOf(*player).size(), 132u + 178u);
    for (const char* model : {"orrin_final", "pawn_final", "pawn2_final", "zombie_final",
                              "zombie2_final", "zombie_agent", "agent", "dick_final", "dick_zombie",
                              "brad_final", "brad_zombie", "mike", "dickhead", "arnold_final"})
        EXPECT_NE(table.FindModel(model), nullptr) << model;
}

TEST(ActionTable, OnlyThePlayerWearsHisShirtColour)
{
    const CActionTable table = LoadTable();
    const RGBColour shirt = table.FindModel("orrin_final")->colours.at("shirt");
    for (const STCharacterModel& model : table.GetModels())
        for (const auto& [part, colour] : model.colours)
            if (model.name != "orrin_final" || part != "shirt")
            {
                EXPECT_NE(colour, shirt) << model.name << " " << part;
            }
}

TEST(ActionTable, BadRecipesAreRefusedWithTheirLine)
{
    struct Case
    {
        const char* text;
        const char* message;
    };
    const Case cases[] = {
        {"pose a\naction walk 10 loop 22 0:a\n",
         "t:2: walk: 10 frames, shorter than its minimum of 22"},
        {"action walk 28 loop 22 0:nopose\n", "t:1: walk: unknown pose nopose"},
        {"pose a\naction walk 28 loop 0 4:a\n",
         "t:2: walk: the keys start at frame 0 and end by the last frame"},
        {"pose a\naction {x,y} 28 loop 0 0:{a}\n",
         "t:2: brace groups of one line must have as many choices each"},
        {"pose a\nset s walk\n", "t: the set s names the action walk, which has no recipe"},
    };
    for (const Case& c : cases)
    {
        CActionTable table;
        std::string why;
        EXPECT_FALSE(table.Parse(c.text, "t", &why)) << c.text;
        EXPECT_EQ(why, c.message);
    }
}

TEST(ActionTable, VariantsAndOverlaysChooseTheRecipe)
{
    CActionTable table;
    std::string why;
    ASSERT_TRUE(table.Parse("pose a spine=10,0,0\npose b left_arm=-20,0,0\n"
                            "action walk 4 loop 0 0:a 4:a over b\n"
                            "action walk/zombie 6 loop 0 0:b\n"
                            "set s walk\n"
                            "model m variant=zombie sets=s shirt=1,2,3 trousers=1,1,1 skin=1,1,1 "
                            "hair=1,1,1 shoes=1,1,1\n",
                            "t", &why))
        << why;
    EXPECT_EQ(table.FindAction("walk", "zombie")->frames, 6);
    const STActionRecipe* plain = table.FindAction("walk", "");
    ASSERT_EQ(plain->keys.size(), 2u);
    EXPECT_EQ(plain->keys[0].pose.bones.at("spine")[0], 10.0f);
    EXPECT_EQ(plain->keys[1].pose.bones.at("left_arm")[0], -20.0f);
}

} // namespace

// The strike's weapon line runs from the grip marker through the tip marker. In the poses in
// which the two-handed light swings hit, the line must run ahead of the swinger, at about the
// hands' height: pointing up, it leaves the furniture in front untouched.
TEST(ActionTable, TheTwoHandedSwingsHitAlongALineAhead)
{
    const CActionTable table = LoadTable();
    for (const char* name : {"two_wind", "two_hit", "two_backhit"})
    {
        SCOPED_TRACE(name);
        const STPose* pose = table.FindPose(name);
        ASSERT_NE(pose, nullptr);
        CVector3D along = RigJointInPose(*pose, "tr02") - RigJointInPose(*pose, "tr01");
        along.Normalize();
        EXPECT_GT(along.z, 0.5f);
        EXPECT_LT(std::fabs(along.y), 0.3f);
    }
}
