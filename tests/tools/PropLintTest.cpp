// The prop lint on the built prop content: it passes there, and on a copy of the archive with
// one animation removed and one cut short it fails naming both. And the game's own
// registrations: every animated prop is made on the fake device through the entity factory
// with a model that records the animations its action set asks for; every recorded name must
// exist in the built content for that model, at least as long as the lint asks.
#include "FakeRenderDevice.h"
#include "PropLint.h"
#include "PropRig.h"
#include "RecordingDevice.h"
#include "StubModel.h"
#include "ArchiveCopyKit.h"
#include "TempFolder.h"
#include "TestReset.h"
#include "animation/SkeletonFile.h"
#include "entities/BaseEntity.h"
#include "floor/Scenario.h"
#include "world/GameWorld.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <memory>
#include <set>
#include <string>
#include <vector>

namespace
{

const std::string TABLE = std::string(MRVN_TEST_SOURCE_DIR) + "/tools/content/data/propactions.txt";
const std::string ARCHIVE = std::string(MRVN_RUN_DIR) + "/Resources.cvk";

CPropRigTable LoadTable()
{
    CPropRigTable table;
    std::string why;
    EXPECT_TRUE(table.Load(TABLE, &why)) << why;
    return table;
}

TEST(PropLint, TheBuiltContentPasses)
{
    const CPropRigTable table = LoadTable();
    CPropLint lint;
    std::string why;
    ASSERT_TRUE(lint.Open(ARCHIVE, &why)) << why;
    EXPECT_EQ(JoinLines(lint.Check(table)), "");
}

// The copy leaves out the cupboard's "opening" and cuts the exploding floor's "destroy" to
// 40 frames, short of the frame 41 from which the game drops the floor.
TEST(PropLint, ACopyWithOneAnimationRemovedAndOneCutShortFailsNamingBoth)
{
    const std::string removed = "models/cupboard/Anm/cupboard_opening.anm";
    const std::string cut = "models/explodingfloor7/Anm/explodingfloor7_destroy.anm";
    CTempFolder folder;
    const std::string path = folder.File("Resources.cvk");
    std::string why;
    ASSERT_TRUE(WriteArchiveCopy(ARCHIVE, {removed, cut, 40.0f / 30.0f, true}, MODEL_NAME_FIELD + 4,
                                 path, &why))
        << why;

    CPropLint lint;
    ASSERT_TRUE(lint.Open(path, &why)) << why;
    EXPECT_EQ(JoinLines(lint.Check(LoadTable())),
              "cupboard: action opening: no animation (" + removed + ")\n" +
                  "explodingfloor7: action destroy: lasts 40 frames, needs at least 42\n");
}

TEST(PropLint, AnActionTheGameUsesWithoutARigIsNamed)
{
    CPropRigTable table;
    std::string why;
    ASSERT_TRUE(table.Parse("", "empty.txt", &why)) << why;
    CPropLint lint;
    ASSERT_TRUE(lint.Open(ARCHIVE, &why)) << why;
    const std::string problems = JoinLines(lint.Check(table));
    EXPECT_NE(problems.find("van: action brake: not in the prop rig table"), std::string::npos)
        << problems;
}

// A helicopter skeleton that keeps the step and the skids nested under the hull but has lost
// the engine: only the bones the game reads and the skeleton lacks are named.
TEST(PropLint, TheBonesTheGameReadsOnAPropAreLookedForThroughTheWholeTree)
{
    STSkeletonFileBone hull, ledge, leg, cabin;
    hull.name = "hull";
    ledge.name = "heliledge";
    ledge.paletteIndex = 1;
    leg.name = "helileg";
    leg.paletteIndex = 2;
    cabin.name = "bone04";
    cabin.paletteIndex = 3;
    ledge.children.push_back(leg);
    hull.children = {ledge, cabin};
    std::vector<char> file;
    std::string why;
    ASSERT_TRUE(WriteSkeletonFile("helicopter", hull, {}, &file, &why)) << why;
    size_t end = 0;
    int bones = 0;
    ASSERT_TRUE(CheckSkeletonTree(file.data(), file.size(), &end, &bones, &why)) << why;
    EXPECT_EQ(MissingPropBones("helicopter", file.data(), bones),
              std::vector<std::string>{"bone03"});
    EXPECT_TRUE(MissingPropBones("van", file.data(), bones).empty());
}

TEST(PropActionRegistration, EveryNameAnAnimatedPropRegistersHasItsAnimation)
{
    const CPropRigTable table = LoadTable();
    CPropLint lint;
    std::string why;
    ASSERT_TRUE(lint.Open(ARCHIVE, &why)) << why;
    // The props whose game code plays their actions today; the others are checked as soon
    // as they register any.
    const std::set<std::string> playing = {
        "server",          "tvsurveillance",    "roofaac",           "explodingfloor1",
        "explodingfloor7", "explodingfloor6_2", "explodingfloor7_1", "explodingfloor7_2",
        "helicopter"};
    CGameWorld* world = CGameWorld::GetInstance();
    CScenario floor;
    for (const STPropRig& rig : table.GetRigs())
    {
        SCOPED_TRACE(rig.model);
        CRecordingDevice device;
        world->renderDevice = &device;
        CBaseEntity* pProp = world->CreateEntity(rig.model.c_str(), nullptr, nullptr, &floor);
        ASSERT_NE(pProp, nullptr);
        world->pendingEntities.Clear();
        pProp->model = nullptr; // the device owns it
        delete pProp;
        world->renderDevice = nullptr;
        ASSERT_FALSE(device.models.empty());
        EXPECT_EQ(device.files[0], "models/" + rig.model + "/" + rig.model + ".cds");
        const std::vector<std::string>& names = device.models[0]->animations;
        if (playing.count(rig.model))
        {
            EXPECT_FALSE(names.empty());
        }
        EXPECT_EQ(JoinLines(lint.CheckNames(table, rig.model, names)), "");
    }
    ResetGameSingletons();
}

} // namespace
