// The story lint: the story's names, points, actions, sounds, effects and tracks pass on the
// built content and the story sources pass a name of the story's table to every look-up; a
// floor file without a door the story kills or with a trigger moved out of reach, an archive
// with an action cut short of a waited-for frame or left out, a chain the story does not wait
// for and a string literal in story code are each named.
#include "ActionTable.h"
#include "ArchiveCopyKit.h"
#include "GameHarness.h"
#include "InRunFolder.h"
#include "PropRig.h"
#include "StoryLint.h"
#include "TempFolder.h"

#include "entities/ActionController.h"
#include "entities/BaseEntity.h"
#include "floor/FloorFileRecords.h"
#include "floor/FloorFiles.h"
#include "floor/Scenario.h"
#include "models/ModelFile.h"
#include "player/Player.h"
#include "world/GameWorld.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <iterator>
#include <map>
#include <string>
#include <vector>

namespace
{

// The built run folder: its Resources.cvk is the source of the altered archive copy, and the lints
// that need the whole build open it directly.
const std::string RUN = MRVN_RUN_DIR;
const std::string ACTIONS =
    std::string(MRVN_TEST_SOURCE_DIR) + "/tools/content/data/characters/actions.txt";
const std::string PROP_ACTIONS =
    std::string(MRVN_TEST_SOURCE_DIR) + "/tools/content/data/propactions.txt";

// Binary mode keeps the "\n" endings as given, and the temporary stream closes at the end of the
// statement, so the file is complete before a check reads it.
void Write(const std::string& path, const std::string& text)
{
    std::ofstream(path, std::ios::binary) << text;
}

} // namespace

// Holds what the lint checks are fed: the game world, the two action tables and two look-ups, one
// from a floor number to a loaded floor and one from a model's action to the action it chains
// into. Each test chooses which floors, archive or rows the lint sees and compares the joined
// problem lines with the exact expected text.
class StoryLint : public ::testing::Test
{
  protected:
    // A table that does not parse is a fatal failure here, so the test body is not run with
    // half-filled tables.
    void SetUp() override
    {
        game.device.makeModels = true;
        world = CGameWorld::GetInstance();
        std::string why;
        ASSERT_TRUE(characters.Load(ACTIONS, &why)) << why;
        ASSERT_TRUE(props.Load(PROP_ACTIONS, &why)) << why;
    }

    // The floor is looked up when the lint asks, not when this is called, so it finds whatever the
    // test has put in the world by then, an altered basement included. The function returned
    // captures the fixture and must not outlive it.
    CStoryLint::TFloorOf LoadedFloors() const
    {
        return [this](int floor) { return world->FindFloor(FloorFileName(floor).GetText()); };
    }

    // What an action of the model chains into when it ends, read from the model made as the
    // game makes it (the player as the player, the others through the factory).
    CStoryLint::TNextOf Chains()
    {
        // Each question builds a character, reads one action and deletes the character again, so
        // nothing carries over from one pair to the next.
        return [this](const std::string& model, const std::string& action)
        { return ChainOf(model, action); };
    }

    // Gives an empty optional when no entity is made, when it has no action set, or when the set
    // lacks the action. Otherwise it gives the action's own next name or, if that is null or
    // empty, the default name of the set.
    std::optional<std::string> ChainOf(const std::string& model, const std::string& action)
    {
        CBaseEntity* pCharacter = nullptr;
        if (model == StoryType::ORRIN_FINAL)
        {
            // The player does not come from CreateEntity, so device, floor and name are assigned
            // by hand before Init is given the model's type.
            auto* pPlayer = new CPlayer();
            pPlayer->device = world->renderDevice;
            pPlayer->floor = &floor;
            pPlayer->name = "orrin";
            pPlayer->Init(model.c_str());
            pCharacter = pPlayer;
        }
        else
            pCharacter = world->CreateEntity(model.c_str(), nullptr, nullptr, &floor);
        // Holds its own copy of the text, because the names read below belong to a character that
        // is deleted before the return.
        std::optional<std::string> next;
        if (pCharacter && pCharacter->actions)
            if (CAction* pAction = pCharacter->actions->GetAction(action.c_str()))
                next = pAction->nextName.GetText() && pAction->nextName.GetText()[0]
                           ? pAction->nextName.GetText()
                           : pCharacter->actions->defaultName.GetText();
        // Reached whether or not the action was found, so a failed look-up leaves no character
        // behind. ForgetEntity comes before the delete, while the pointer is still valid.
        if (pCharacter)
        {
            world->ForgetEntity(pCharacter);
            pCharacter->model = nullptr; // the device owns it
            delete pCharacter;
        }
        return next;
    }

    // Declared before the harness, so it is constructed first and destroyed last.
    CInRunFolder runFolder;
    CGameHarness game;
    CGameWorld* world = nullptr;
    CActionTable characters;
    CPropRigTable props;
    // The floor that ChainOf's characters stand on. It is not added to the world's floors, so the
    // floor checks do not meet it.
    CScenario floor;
};

// Comparing the joined problems with an empty string makes a failure print every problem instead
// of a bare count.
TEST_F(StoryLint, TheBuiltContentAndTheStorySourcesPass)
{
    // Has to come before CheckNames and CheckPoints, since LoadedFloors only looks floors up and
    // does not load them.
    world->LoadFloors();
    CStoryLint lint;
    std::string why;
    ASSERT_TRUE(lint.Open(RUN, &why)) << why;
    EXPECT_EQ(JoinLines(lint.CheckNames(LoadedFloors())), "");
    EXPECT_EQ(JoinLines(lint.CheckTypes()), "");
    EXPECT_EQ(JoinLines(lint.CheckPoints(LoadedFloors())), "");
    EXPECT_EQ(JoinLines(lint.CheckActions(characters, props, Chains())), "");
    EXPECT_EQ(JoinLines(lint.CheckSounds()), "");
    EXPECT_EQ(
        JoinLines(CStoryLint::CheckSources(std::string(MRVN_TEST_SOURCE_DIR) + "/game/story")), "");
}

// The basement's copy lacks its door and has Brad's trigger moved into the outer wall; the
// other floors are the built ones.
TEST_F(StoryLint, AFloorWithoutTheDoorAndWithTheTriggerOutOfReachFailsNamingBoth)
{
    std::ifstream in(FloorFilePath(0).GetText(), std::ios::binary);
    // The extra parentheses round the first iterator keep this from being parsed as a function
    // declaration.
    const std::vector<unsigned char> bytes((std::istreambuf_iterator<char>(in)),
                                           std::istreambuf_iterator<char>());
    STFloorFile file;
    std::string why;
    ASSERT_TRUE(ReadFloorFile(bytes.data(), bytes.size(), &file, &why)) << why;
    const size_t before = file.entities.size();
    file.entities.erase(std::remove_if(file.entities.begin(), file.entities.end(),
                                       [](const STFloorEntityRecord& record)
                                       { return record.name == StoryName::DOORFLOOR0; }),
                        file.entities.end());
    // Proves that exactly one record went, so the missing door reported below comes from this
    // edit.
    ASSERT_EQ(file.entities.size(), before - 1);
    auto brad = std::find_if(file.triggers.begin(), file.triggers.end(),
                             [](const STFloorTriggerRecord& record)
                             { return record.name == StoryName::TRG_BRAD; });
    ASSERT_NE(brad, file.triggers.end());
    // The centre is the spot that the point test calls "in the outer wall". The size is set as
    // well, because a wide trigger there could still cover a cell that can be reached.
    brad->centre = CVector3D(-320.0f, 0.0f, 8.0f);
    brad->size = CVector3D(8.0f, 8.0f, 8.0f);
    CTempFolder folder;
    const std::vector<unsigned char> copy = WriteFloorFile(file);
    std::ofstream(folder.File("floor0.ssd"), std::ios::binary)
        .write(reinterpret_cast<const char*>(copy.data()), std::streamsize(copy.size()));

    // The floors are added one by one instead of through LoadFloors, so that floor 0 can come from
    // the altered copy while the others come from their built files.
    for (int number = 0; number < FLOOR_FILE_COUNT; ++number)
    {
        const std::string path =
            number == 0 ? folder.File("floor0.ssd") : FloorFilePath(number).GetText();
        auto* pFloor = new CScenario();
        ASSERT_TRUE(pFloor->Load(number, path.c_str(), world->renderDevice, &why)) << why;
        // Filed under the floor's own name, which has to equal FloorFileName(number) for
        // LoadedFloors to find it.
        world->scenariosByName.Add(pFloor->name.GetText(), pFloor);
    }
    CStoryLint lint;
    ASSERT_TRUE(lint.Open(RUN, &why)) << why;
    EXPECT_EQ(JoinLines(lint.CheckNames(LoadedFloors())),
              "floor0.ssd: DOORFLOOR0: no such entity in the floor file\n"
              "floor0.ssd: trgBRAD: no cell under the trigger that the stairs arrival reaches\n");
}

TEST_F(StoryLint, APointOffTheGridOrOutOfReachIsNamed)
{
    world->LoadFloors();
    CStoryLint lint;
    std::string why;
    ASSERT_TRUE(lint.Open(RUN, &why)) << why;
    // Three rows give no message: the first is an ordinary reachable point, "high in the air" has
    // the flag that exempts it even off the grid, and "laid against the wall" has the last flag,
    // which accepts an open cell close by. That row differs from the one before it only in this
    // flag, and the final row shows that 14 units is too far even with it.
    const std::vector<STStoryPoint> points = {
        {"somewhere on the floor", 2, -200, 0, 40, false},
        {"in the outer wall", 0, -320, 0, 8, false},
        {"off the grid", 3, 5000, 0, 5000, false},
        {"outside the walls", 3, -328, 0, -328, false},
        {"high in the air", 3, 5000, 400, 5000, true},
        // 2 units from the open cell east of the x 152 wall: only beside a wall it passes.
        {"against the wall", 0, 158, 0, -30, false},
        {"laid against the wall", 0, 158, 0, -30, false, true},
        // 14 units from the open cell inside the outer wall.
        {"deep in the outer wall", 0, -318, 0, 8, false, true},
    };
    // The messages follow the order of the rows, not of the floors: 0, 3, 3, 0, 0.
    EXPECT_EQ(JoinLines(lint.CheckPoints(LoadedFloors(), points)),
              "floor0.ssd: point in the outer wall (-320, 0, 8): the stairs arrival does not "
              "reach its cell\n"
              "floor3.ssd: point off the grid (5000, 0, 5000): off the grid\n"
              "floor3.ssd: point outside the walls (-328, 0, -328): no floor under it\n"
              "floor0.ssd: point against the wall (158, 0, -30): the stairs arrival does not "
              "reach its cell\n"
              "floor0.ssd: point deep in the outer wall (-318, 0, 8): the stairs arrival does not "
              "reach its cell\n");
}

// The copy cuts the player's "usedickhead" to 100 frames, short of the frame 120 the step
// waits for, and leaves out the helicopter's "takeoff"; a chain into an action the story does
// not wait for and an action no set holds are named too.
TEST_F(StoryLint, AnActionCutShortLeftOutChainedElsewhereOrUnheldIsNamed)
{
    const std::string cut = "models/orrin_final/Anm/orrin_final_usedickhead.anm";
    const std::string removed = "models/helicopter/Anm/helicopter_takeoff.anm";
    CTempFolder folder;
    const std::string path = folder.File("Resources.cvk");
    std::string why;
    // MODEL_NAME_FIELD + 4 is the offset of an animation's end time, which is held in seconds.
    // That is why the 100 frames are divided by the frame rate before they are written there.
    ASSERT_TRUE(WriteArchiveCopy(RUN + "/Resources.cvk",
                                 {removed, cut, 100.0f / ACTION_FRAMES_PER_SECOND, true},
                                 MODEL_NAME_FIELD + 4, path, &why))
        << why;
    CStoryLint lint;
    ASSERT_TRUE(lint.OpenModels(path, &why)) << why;

    // The story's own rows come first, so the shortened and the removed animation are caught by
    // real rows. The two rows added here have -1 for the frame, which means no frame is waited
    // for, and bring out the chain and the unheld action.
    std::vector<STStoryAction> rows = CStoryLint::ActionRows();
    rows.push_back({StoryType::ORRIN_FINAL, "pulldickhead4", -1, "sleep", false});
    rows.push_back({StoryType::ZOMBIE_FINAL, "moonwalk", -1, nullptr, false});
    EXPECT_EQ(JoinLines(lint.CheckActions(characters, props, Chains(), rows)),
              "orrin_final: action usedickhead: lasts 100 frames, a story step waits for frame "
              "120\n"
              "helicopter: action takeoff: no animation built\n"
              "orrin_final: action pulldickhead4: chains into \"relax\", the story waits for "
              "\"sleep\"\n"
              "zombie_final: action moonwalk: the story plays it, no set of the model holds it\n");
}

TEST_F(StoryLint, ANameMissingFromTheFloorsTheGameOrTheBuildIsNamed)
{
    world->LoadFloors();
    CStoryLint lint;
    std::string why;
    ASSERT_TRUE(lint.Open(RUN, &why)) << why;
    // The first row names two floors and gives a message for each. RUNTIMENAME gives none, because
    // a name made at run time is not looked for in the floor file. The last row names a door that
    // exists but asks for another type.
    const std::vector<STStoryName> rows = {
        {"NOSUCHDOOR", EStoryNameRole::FileEntity, STORY_F1 | STORY_F2, StoryType::DOOR},
        {"trgNOWHERE", EStoryNameRole::Trigger, STORY_F3, nullptr},
        {"RUNTIMENAME", EStoryNameRole::RunTime, STORY_F3, StoryType::ZOMBIE_FINAL},
        {StoryName::DOORFLOOR0, EStoryNameRole::FileEntity, STORY_F0, StoryType::ZOMBIE_FINAL},
    };
    EXPECT_EQ(JoinLines(lint.CheckNames(LoadedFloors(), rows)),
              "floor1.ssd: NOSUCHDOOR: no such entity in the floor file\n"
              "floor2.ssd: NOSUCHDOOR: no such entity in the floor file\n"
              "floor3.ssd: trgNOWHERE: no such trigger in the floor file\n"
              "floor0.ssd: DOORFLOOR0: a door, not a zombie_final\n");
    // The three types cover each outcome: one passes, one has a model file but no entity from the
    // factory, and one already fails for want of a model.
    EXPECT_EQ(JoinLines(lint.CheckTypes({"zombie_final", "workplace", "nosuchtype"})),
              "type workplace: the factory makes no entity of it\n"
              "type nosuchtype: no model models/nosuchtype/nosuchtype.cds\n");
    // Each list pairs a valid entry with a bad one, so the check must let the first through and
    // name only the second.
    EXPECT_EQ(JoinLines(lint.CheckSounds({"lighter", "nosuchsound"}, {EFFECT_FUSE_SPARKS, 9999},
                                         {STORY_TRACKS[0], "music/99.ogg"})),
              "sound nosuchsound: not among the game's named sounds\n"
              "effect 9999: not in the effect table\n"
              "track music/99.ogg: not built\n");
}

TEST_F(StoryLint, AStringLiteralPassedToALookUpInStoryCodeIsNamed)
{
    CTempFolder folder;
    // An output stream does not create folders, so the subfolder must exist before Made.h is
    // written into it.
    std::filesystem::create_directories(folder.Path() / "sequences");
    Write(folder.File("Named.cpp"), "// FindEntity(\"IN_A_COMMENT\") is not a call\n"
                                    "void A()\n"
                                    "{\n"
                                    "    pWorld->FindEntity(StoryName::DICK, false);\n"
                                    "    /* FindTrigger(\"IN_A_BLOCK\")\n"
                                    "       FindTrigger(\"STILL_IN_IT\") */\n"
                                    "    pWorld->FindTrigger( \"trgLITERAL\");\n"
                                    "    Say(\"FindEntity(\");\n"
                                    "}\n");
    // Shows that headers and subfolders are searched too, and that the path is reported relative
    // to the folder given.
    Write((folder.Path() / "sequences" / "Made.h").string(),
          "inline void B() { pWorld->CreateEntity(\"zombie_final\", &at, nullptr, pFloor); }\n");
    // Holds the same pattern as a faulty call but gives no message, since a .txt file is not
    // source.
    Write(folder.File("Notes.txt"), "FindEntity(\"NOT_CODE\")\n");
    EXPECT_EQ(JoinLines(CStoryLint::CheckSources(folder.Path().string())),
              "Named.cpp:7: a string literal passed to FindTrigger; name it in "
              "story/StoryNames.h\n"
              "sequences/Made.h:1: a string literal passed to CreateEntity; name it in "
              "story/StoryNames.h\n");
}
