// The action lint against the game's own registrations: every character model of the action
// table is made on the fake device as the game makes it (the player as the player, the others
// through the entity factory) with a model that records the animations its action set asks
// for, and every recorded name must exist in the built content for that model, at least as
// long as the table's minimum; the names are exactly the sets its class rows register.
#include "ActionLint.h"
#include "ActionTable.h"
#include "CharacterClassTable.h"
#include "FakeRenderDevice.h"
#include "RecordingDevice.h"
#include "StubModel.h"
#include "TestReset.h"
#include "entities/CharacterEntity.h"
#include "story/cast/Dick.h"
#include "player/Player.h"
#include "story/GameStateManager.h"
#include "story/StoryStates.h"
#include "world/GameWorld.h"
#include "floor/Scenario.h"

#include <algorithm>

#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <string>
#include <vector>

namespace
{

const std::string TABLE =
    std::string(MRVN_TEST_SOURCE_DIR) + "/tools/content/data/characters/actions.txt";
const std::string ARCHIVE = std::string(MRVN_RUN_DIR) + "/Resources.cvk";

TEST(ActionRegistration, EveryNameACharacterRegistersHasItsAnimation)
{
    CActionTable table;
    std::string why;
    ASSERT_TRUE(table.Load(TABLE, &why)) << why;
    CActionLint lint;
    ASSERT_TRUE(lint.Open(ARCHIVE, &why)) << why;
    CGameWorld* world = CGameWorld::GetInstance();
    CScenario floor;
    for (const STCharacterModel& model : table.GetModels())
    {
        SCOPED_TRACE(model.name);
        const bool isPlayer =
            std::find(model.sets.begin(), model.sets.end(), "player") != model.sets.end();
        CRecordingDevice device;
        world->renderDevice = &device;
        {
            CBaseEntity* pCharacter = nullptr;
            if (isPlayer)
            {
                CPlayer* pPlayer = new CPlayer();
                pPlayer->device = &device;
                pPlayer->floor = &floor;
                pPlayer->name = "orrin";
                pPlayer->Init(model.name.c_str());
                pCharacter = pPlayer;
            }
            else
                pCharacter = world->CreateEntity(model.name.c_str(), nullptr, nullptr, &floor);
            ASSERT_NE(dynamic_cast<CCharacterEntity*>(pCharacter), nullptr)
                << "the factory makes no character of this model";
            world->pendingEntities.Clear();
            pCharacter->model = nullptr; // the device owns it
            delete pCharacter;
        }
        world->renderDevice = nullptr;
        ASSERT_EQ(device.files.size(), 1u);
        EXPECT_EQ(device.files[0], "models/" + model.name + "/" + model.name + ".cds");
        const std::vector<std::string>& names = device.models[0]->animations;
        EXPECT_FALSE(names.empty());
        std::string problems;
        for (const std::string& problem : lint.CheckNames(table, model.name, names))
            problems += problem + "\n";
        EXPECT_EQ(problems, "");
        // Each name once, exactly the sets the rows of the model's classes register.
        std::set<std::string> registered(names.begin(), names.end());
        EXPECT_EQ(registered.size(), names.size());
        std::set<std::string> expected;
        for (const STCharacterClassRow* row : ClassRowsOf(model.name))
            for (const std::string& set : row->registers)
            {
                const auto found = table.GetSets().find(set);
                ASSERT_NE(found, table.GetSets().end()) << row->className << ": no set " << set;
                expected.insert(found->second.begin(), found->second.end());
            }
        EXPECT_EQ(registered, expected);
    }
    ResetGameSingletons();
}

// From the last story state on the factory makes Dick after the finale from the same model:
// his set is his own, and the model carries every name of it.
TEST(ActionRegistration, DickAfterTheFinaleHasEveryNameHeRegisters)
{
    CActionTable table;
    std::string why;
    ASSERT_TRUE(table.Load(TABLE, &why)) << why;
    CActionLint lint;
    ASSERT_TRUE(lint.Open(ARCHIVE, &why)) << why;
    CGameWorld* world = CGameWorld::GetInstance();
    CGameStateManager::GetInstance()->m_state = STORY_STATE_AFTER_FINALE;
    CScenario floor;
    CRecordingDevice device;
    world->renderDevice = &device;
    CBaseEntity* pDick = world->CreateEntity("dick_final", nullptr, nullptr, &floor);
    ASSERT_NE(dynamic_cast<CDickAfterFinal*>(pDick), nullptr);
    world->pendingEntities.Clear();
    pDick->model = nullptr;
    delete pDick;
    world->renderDevice = nullptr;
    const std::vector<std::string>& names = device.models[0]->animations;
    std::string problems;
    for (const std::string& problem : lint.CheckNames(table, "dick_final", names))
        problems += problem + "\n";
    EXPECT_EQ(problems, "");
    const auto found = table.GetSets().find("dick_after_final_registered");
    ASSERT_NE(found, table.GetSets().end());
    const std::set<std::string> expected(found->second.begin(), found->second.end());
    EXPECT_EQ(std::set<std::string>(names.begin(), names.end()), expected);
    ResetGameSingletons();
}

} // namespace
