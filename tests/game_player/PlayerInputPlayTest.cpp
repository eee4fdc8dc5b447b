// The player's input step in the whole game on the fake device, driven by play scripts: the
// stick's dead zone and the run threshold, the re-arm of A behind a held Y, the waste bin's
// swapped attacks with the keyboard, story state 11 without followers (no throw, wide attack
// or spray), and the walk out of a game over.
#include "GameHarness.h"
#include "HeadlessPlay.h"

#include "entities/ActionController.h"
#include "player/Player.h"
#include "story/GameStateManager.h"
#include "story/TimeLineManager.h"
#include "world/GameWorld.h"
#include "supply/WeaponDefinition.h"
#include "world/GameOverKinds.h"
#include "entities/Gaits.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <functional>
#include <string>

namespace
{
class CInRunFolder
{
  public:
    CInRunFolder() : m_Previous(std::filesystem::current_path())
    {
        std::filesystem::current_path(MRVN_RUN_DIR);
    }
    ~CInRunFolder() { std::filesystem::current_path(m_Previous); }

  private:
    std::filesystem::path m_Previous;
};

// Every animation lasts a second, so actions run their course as in play.
constexpr float ANIMATION_SECONDS = 1.0f;
constexpr int MOST_FRAMES_TO_PLAY = 600;

// The story's start on floor 2, run until the player has landed and stands in play.
CPlayer* StartInPlay(CGameHarness& game)
{
    game.device.makeModels = true;
    game.device.modelAnimationSeconds = ANIMATION_SECONDS;
    CGameWorld* world = CGameWorld::GetInstance();
    world->LoadFloors();
    CGameStateManager::GetInstance()->ContinueFromCheckpoint();
    for (int i = 0; i < MOST_FRAMES_TO_PLAY && !(world->player && world->player->floor); ++i)
        game.Frame();
    STPlayScript settle;
    std::string error;
    ParsePlayScript("after INGAME 40 probe\n", "settle", &settle, &error);
    RunPlayScriptHeadless(game, settle, 60);
    return world->player;
}

struct STInputCase
{
    const char* what;
    const char* script; // frames counted from the case's start
    std::function<void(CPlayer&, CGameHarness&)> setUp;
    std::function<void(CPlayer&)> check;
};

void Hold(CPlayer& player, const char* item)
{
    player.SetHeldItem(CKvoString(item));
}

std::string Current(const CPlayer& player)
{
    return player.actions && player.actions->current ? player.actions->current->name.GetText() : "";
}
} // namespace

TEST(PlayerInputPlay, TheInputStepsEdgeCases)
{
    const STInputCase cases[] = {
        {"a deflection of 0.1 is centred", "after INGAME 1 stick left 0.1 0.3\n", nullptr,
         [](CPlayer& p)
         {
             EXPECT_EQ(p.moveInput.x, 0.0f);
             EXPECT_FLOAT_EQ(p.moveInput.z, 0.3f);
             EXPECT_EQ(p.gait, GAIT_WALK);
         }},
        {"0.49 walks", "after INGAME 1 stick left 0 0.49\n", nullptr,
         [](CPlayer& p) { EXPECT_EQ(p.gait, GAIT_WALK); }},
        {"0.5 runs", "after INGAME 1 stick left 0 0.5\n", nullptr,
         [](CPlayer& p) { EXPECT_EQ(p.gait, GAIT_RUN); }},
        {"A is ignored while a taken Y is held",
         "after INGAME 1 pad Y down\nafter INGAME 5 press A\n",
         [](CPlayer& p, CGameHarness&) { Hold(p, "chair1"); },
         [](CPlayer& p)
         {
             EXPECT_STREQ(p.GetHeldItemName(), "chair1");
             EXPECT_FALSE(p.rearmY);
             EXPECT_TRUE(p.rearmA) << "the A press was not taken";
         }},
        {"the keyboard swaps a waste bin's attacks", "after INGAME 1 press Y\n",
         [](CPlayer& p, CGameHarness& game)
         {
             Hold(p, "wastebin");
             game.device.keyboardInUse = true;
         },
         [](CPlayer& p)
         {
             ASSERT_NE(p.heldWeapon, nullptr);
             EXPECT_EQ(Current(p), p.heldWeapon->directAttack.GetText());
         }},
        {"story state 11 alone: A while running throws nothing",
         "after INGAME 1 stick left 0 1\nafter INGAME 10 press A\n",
         [](CPlayer& p, CGameHarness&)
         {
             Hold(p, "chair1");
             CGameStateManager::GetInstance()->m_state = 11;
         },
         [](CPlayer& p)
         {
             EXPECT_STREQ(p.GetHeldItemName(), "chair1");
             EXPECT_EQ(Current(p).find("throw"), std::string::npos) << Current(p);
         }},
        {"story state 11 alone: Y swings nothing", "after INGAME 1 press Y\n",
         [](CPlayer& p, CGameHarness&)
         {
             Hold(p, "chair1");
             CGameStateManager::GetInstance()->m_state = 11;
         },
         [](CPlayer& p)
         {
             ASSERT_NE(p.heldWeapon, nullptr);
             EXPECT_NE(Current(p), p.heldWeapon->wideAttack.GetText());
             EXPECT_EQ(Current(p).find("attack"), std::string::npos) << Current(p);
         }},
        {"story state 11 alone: a held Y sprays no foam", "after INGAME 1 pad Y down\n",
         [](CPlayer& p, CGameHarness&)
         {
             Hold(p, "fireext");
             CGameStateManager::GetInstance()->m_state = 11;
         },
         [](CPlayer& p) { EXPECT_FALSE(p.spraying); }},
        {"a held Y sprays foam in play", "after INGAME 1 pad Y down\n",
         [](CPlayer& p, CGameHarness&) { Hold(p, "fireext"); },
         [](CPlayer& p) { EXPECT_TRUE(p.spraying); }},
        {"a game over of kind 2 walks him out whatever the stick",
         "after INGAME 1 stick left 1 0\n",
         [](CPlayer&, CGameHarness&)
         { CGameWorld::GetInstance()->SetGameOver("out", 100.0f, GAME_OVER_THE_END); },
         [](CPlayer& p)
         {
             CVector3D out(-130.0f - p.position.x, 0.0f, -370.0f - p.position.z);
             out.Normalize();
             EXPECT_NEAR(p.moveInput.x, out.x, 1e-3f);
             EXPECT_NEAR(p.moveInput.z, out.z, 1e-3f);
         }},
    };
    CInRunFolder runFolder;
    for (const STInputCase& c : cases)
    {
        SCOPED_TRACE(c.what);
        CGameHarness game;
        CPlayer* player = StartInPlay(game);
        ASSERT_NE(player, nullptr);
        // No sequence holds the buttons back.
        CTimeLineManager::GetInstance()->SetCurrent(nullptr);
        game.device.keyboardInUse = false;
        if (c.setUp)
            c.setUp(*player, game);
        STPlayScript script;
        std::string error;
        ASSERT_TRUE(ParsePlayScript(std::string(c.script) + "after INGAME 20 probe\n", c.what,
                                    &script, &error))
            << error;
        const STHeadlessPlayResult result = RunPlayScriptHeadless(game, script, 22);
        ASSERT_TRUE(result.error.empty()) << result.error;
        c.check(*player);
    }
}
