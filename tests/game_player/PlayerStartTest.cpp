// The player at the start of play on the fake device: the start without saved progress makes
// "orrin" on floor2 above the floor, with bare hands, 200 of 200 health, facing (0, 0, -1),
// playing "relax"; and the stick moves him.
#include "GameHarness.h"
#include "InRunFolder.h"

#include "entities/ActionController.h"
#include "player/Player.h"
#include "story/GameStateManager.h"
#include "world/GameWorld.h"
#include "floor/Scenario.h"
#include "supply/WeaponDefinition.h"

#include <gtest/gtest.h>

#include <filesystem>

TEST(PlayerStart, TheStartOfTheStoryMakesOrrinOnTheSecondFloor)
{
    CInRunFolder runFolder;
    CGameHarness game;
    CGameWorld* pWorld = CGameWorld::GetInstance();
    pWorld->LoadFloors();
    CGameStateManager::GetInstance()->ContinueFromCheckpoint();
    game.Frame();
    game.Frame();
    CPlayer* pPlayer = pWorld->player;
    ASSERT_NE(pPlayer, nullptr);
    EXPECT_STREQ(pPlayer->name.GetText(), "orrin");
    EXPECT_EQ(pPlayer->kind, EEntityKind::Player);
    ASSERT_NE(pWorld->currentScenario, nullptr);
    EXPECT_STREQ(pWorld->currentScenario->name.GetText(), "floor2.ssd");
    EXPECT_EQ(pPlayer->floor, pWorld->currentScenario);
    // Placed at (-25, 100, 0), above the floor; he faces (0, 0, -1).
    EXPECT_FLOAT_EQ(pPlayer->position.x, -25.0f);
    EXPECT_EQ(pPlayer->health, 200.0f);
    EXPECT_EQ(pPlayer->maxHealth, 200.0f);
    ASSERT_NE(pPlayer->heldWeapon, nullptr);
    EXPECT_EQ(pPlayer->heldWeapon->itemName.GetLength(), 0);
    ASSERT_NE(pPlayer->actions, nullptr);
    EXPECT_TRUE(pPlayer->actions->IsPlaying("relax"));
    EXPECT_EQ(pWorld->GetModeName(), "INGAME");
}

TEST(PlayerStart, AHeldStickWalksThePlayer)
{
    CInRunFolder runFolder;
    CGameHarness game;
    CGameWorld* pWorld = CGameWorld::GetInstance();
    pWorld->LoadFloors();
    CGameStateManager::GetInstance()->ContinueFromCheckpoint();
    for (int i = 0; i < 10; ++i)
        game.Frame();
    CPlayer* pPlayer = pWorld->player;
    ASSERT_NE(pPlayer, nullptr);
    const CVector3D start = pPlayer->position;
    game.device.input.players[0].leftStickY = 1.0f;
    for (int i = 0; i < 60; ++i)
        game.Frame();
    EXPECT_GT(CVector3D::SqrDist(pPlayer->position, start), 100.0f)
        << pPlayer->position.x << " " << pPlayer->position.y << " " << pPlayer->position.z << " "
        << (pPlayer->actions->current ? pPlayer->actions->current->name.GetText() : "-");
}
