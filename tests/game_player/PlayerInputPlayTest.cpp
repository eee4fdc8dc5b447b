// The player's input step in the whole game on the fake device, driven by play scripts: the
// stick's dead zone and the run threshold, the re-arm of A behind a held Y, the waste bin's
// swapped attacks with the keyboard, story state 11 without followers (no throw, wide attack
// or spray), the walk out of a game over, and a carried zombie put down with A.
#include "GameHarness.h"
#include "InRunFolder.h"
#include "HeadlessPlay.h"

#include "ai/zombies/Zombie.h"
#include "entities/ActionController.h"
#include "player/Player.h"
#include "story/GameStateManager.h"
#include "story/StoryStates.h"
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

TEST(PlayerInputPlay, AZombieCarriedIsPutDownInFrontOfThePlayerOnA)
{
    CInRunFolder runFolder;
    CGameHarness game;
    CPlayer* player = StartInPlay(game);
    ASSERT_NE(player, nullptr);
    CGameWorld* world = CGameWorld::GetInstance();
    CTimeLineManager::GetInstance()->SetCurrent(nullptr);
    CGameStateManager::GetInstance()->m_state = STORY_STATE_BRAD_MET;
    game.device.keyboardInUse = false;

    // A zombie with a waste bin over his head, a step north of the player, where the floor is
    // open (a door is behind him).
    const CVector3D at = player->position + CVector3D(0.0f, 0.0f, 15.0f);
    const CVector3D unturned(0.0f, 0.0f, 0.0f);
    auto* zombie =
        dynamic_cast<CZombie*>(world->CreateEntity("zombie_final", &at, &unturned, player->floor));
    ASSERT_NE(zombie, nullptr);
    zombie->name = "TRAPPED";
    zombie->Activate();
    zombie->SetTrappedInWasteBin(true);

    // B picks him up; once the lift is over he is on the player's arm.
    auto play = [&](const char* text, int frames)
    {
        STPlayScript script;
        std::string error;
        ASSERT_TRUE(ParsePlayScript(text, "carry.play", &script, &error)) << error;
        const STHeadlessPlayResult result = RunPlayScriptHeadless(game, script, frames);
        ASSERT_TRUE(result.error.empty()) << result.error;
    };
    play("after INGAME 2 press B\n", 90);
    ASSERT_EQ(player->carriedCharacter, zombie) << Current(*player);
    ASSERT_STREQ(player->GetHeldItemName(), "carry");
    EXPECT_TRUE(zombie->isCarried);

    // A puts him down: he stands on the floor in front, the hands are free again.
    play("after INGAME 1 press A\n", 60);
    EXPECT_EQ(player->carriedCharacter, nullptr);
    EXPECT_FALSE(zombie->isCarried);
    EXPECT_STREQ(player->GetHeldItemName(), "");
    EXPECT_EQ(Current(*player).find("carry"), std::string::npos) << Current(*player);
    CVector3D toZombie = zombie->position - player->position;
    toZombie.y = 0.0f;
    EXPECT_GT(toZombie.GetMagnitude(), player->GetRadius());
    EXPECT_LT(toZombie.GetMagnitude(), 30.0f);
    toZombie.Normalize();
    CVector3D facing(player->facing.x, 0.0f, player->facing.z);
    facing.Normalize();
    EXPECT_GT(toZombie * facing, 0.5f) << "not in front of him";
    EXPECT_NEAR(zombie->position.y, zombie->heightOffset, 1e-3f) << "not on the floor";
}
