// The story triggers of the built floors: each name the dispatcher knows is placed on a floor,
// and on floor2 the walking player sets one off once, and again only after leaving it.
#include "GameHarness.h"
#include "InRunFolder.h"
#include "StoryRecorder.h"
#include "player/GameCamera.h"
#include "player/Player.h"
#include "story/GameStateManager.h"
#include "story/StoryNames.h"
#include "story/world/StoryWorldKit.h"
#include "world/GameWorld.h"
#include "floor/Scenario.h"
#include "floor/Trigger.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <string>

namespace
{
// The stick that walks the player in a world direction (x-z) under the game camera's current
// heading, which turns the stick's axes.
void Steer(STPlayerInput& pad, const CVector3D& direction)
{
    const CGameCamera* pCamera = CGameCamera::GetInstance();
    const CVector3D right = pCamera->RotateByYaw(CVector3D(1.0f, 0.0f, 0.0f));
    const CVector3D up = pCamera->RotateByYaw(CVector3D(0.0f, 0.0f, 1.0f));
    pad.leftStickX = right.x * direction.x + right.z * direction.z;
    pad.leftStickY = up.x * direction.x + up.z * direction.z;
}

const CVector3D EAST(1.0f, 0.0f, 0.0f);
const CVector3D WEST(-1.0f, 0.0f, 0.0f);
const CVector3D NORTH(0.0f, 0.0f, 1.0f);

int CountOf(const std::vector<std::string>& calls, const std::string& call)
{
    return int(std::count(calls.begin(), calls.end(), call));
}
} // namespace

class FloorTriggersTest : public ::testing::Test
{
  protected:
    void SetUp() override
    {
        world = CGameWorld::GetInstance();
        world->LoadFloors();
    }

    CInRunFolder runFolder;
    CGameHarness game;
    CGameWorld* world = nullptr;
};

TEST_F(FloorTriggersTest, EveryStoryTriggerIsOnItsFloor)
{
    const std::pair<const char*, const char*> placed[] = {
        {"trgBRAD", "floor0.ssd"},           {"trgZOMBIEBRAD", "floor0.ssd"},
        {"trgKILLZOMBIEBRAD", "floor0.ssd"}, {"trg_SERVERROOMF0", "floor0.ssd"},
        {"trg_ENTRANCEDOOR", "floor1.ssd"},  {"trgFINDDICKHEAD", "floor1.ssd"},
        {"TRGZOMBIEFIRE1", "floor2.ssd"},    {"TRGZOMBIEFIRE2", "floor2.ssd"},
        {"TRGENDOFFIRE", "floor2.ssd"},      {"TRIGGERDICKROOM", "floor3.ssd"},
        {"trgWHEREISMIKE", "floor3.ssd"},    {"trg_POWEROFFSTART", "floor3.ssd"},
        {"TRGENDEMERGENCY", "floor3.ssd"},   {"trgWARNDICKF4", "floor4.ssd"},
        {"trgFINDDICKZ", "floor5.ssd"},      {"trg_DICKHEADBATTLE", "floor6.ssd"},
        {"TRGLOCKWINDOW", "floor6.ssd"},     {"trgMIKE", "floor7.ssd"},
        {"TRGZOMBIESROOF", "floor7.ssd"},    {"trgBLOCKERROOFBATTLE", "floor7.ssd"},
    };
    for (const auto& [name, floorFile] : placed)
    {
        CTrigger* pTrigger = world->FindTrigger(name);
        ASSERT_NE(pTrigger, nullptr) << name;
        ASSERT_NE(pTrigger->floor, nullptr) << name;
        EXPECT_STREQ(pTrigger->floor->name.GetText(), floorFile) << name;
        EXPECT_TRUE(pTrigger->floor->triggersByName.Find(name)) << name;
        EXPECT_TRUE(pTrigger->enabled) << name;
        EXPECT_EQ(pTrigger->onEnter, nullptr) << name;
    }
}

TEST_F(FloorTriggersTest, TheWalkingPlayerSetsOffAStoryTriggerOncePerEntry)
{
    CGameStateManager::GetInstance()->ContinueFromCheckpoint();
    for (int i = 0; i < 20; ++i)
        game.Frame();
    CPlayer* pPlayer = world->player;
    ASSERT_NE(pPlayer, nullptr);
    CTrigger* pTrigger = world->FindTrigger("TRGENDOFFIRE");
    ASSERT_NE(pTrigger, nullptr);
    ASSERT_EQ(pTrigger->floor, world->currentScenario);
    ASSERT_FALSE(pTrigger->IsInside(pPlayer));

    // The whisky fire burns (one zone of it, away from the walk: with none left the first frame
    // of the state ends the fire): leaving its room ends it.
    ASSERT_NE(StoryWorldKit::Ensure(StoryName::FIRE_ZONES[0], StoryType::FIREZONE,
                                    StoryPoint::FIRE_ZONES[0].At()),
              nullptr);
    CGameStateManager::GetInstance()->SetState(21);
    CStoryRecorder story;
    STPlayerInput& pad = game.device.input.players[0];
    const auto walkUntil = [&](const CVector3D& direction, const std::function<bool()>& done)
    {
        for (int i = 0; i < 300 && !done(); ++i)
        {
            Steer(pad, direction);
            game.Frame();
        }
        pad.leftStickX = 0.0f;
        pad.leftStickY = 0.0f;
        return done();
    };
    const auto inside = [&] { return pTrigger->IsInside(pPlayer); };
    const auto beyond = [&] { return !inside() && pPlayer->position.x > pTrigger->centre.x; };
    const auto before = [&] { return !inside() && pPlayer->position.x < pTrigger->centre.x; };

    // Up to the corridor the trigger spans, west of it, then east through it and back.
    ASSERT_TRUE(walkUntil(NORTH, [&] { return pPlayer->position.z >= pTrigger->centre.z; }));
    ASSERT_FALSE(inside());
    EXPECT_TRUE(story.calls.empty());
    ASSERT_TRUE(walkUntil(EAST, inside)) << pPlayer->position.x << " " << pPlayer->position.z;
    for (int i = 0; i < 10; ++i)
        game.Frame();
    EXPECT_EQ(CountOf(story.calls, "end fire"), 1);

    ASSERT_TRUE(walkUntil(EAST, beyond)) << pPlayer->position.x << " " << pPlayer->position.z;
    EXPECT_EQ(CountOf(story.calls, "end fire"), 1);
    ASSERT_TRUE(walkUntil(WEST, inside)) << pPlayer->position.x << " " << pPlayer->position.z;
    EXPECT_EQ(CountOf(story.calls, "end fire"), 2);
    ASSERT_TRUE(walkUntil(WEST, before)) << pPlayer->position.x << " " << pPlayer->position.z;
    EXPECT_EQ(CountOf(story.calls, "end fire"), 2);
}
