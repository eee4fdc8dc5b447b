/*
 * What the player's HUD and health tests share: the game on the fake device with a current
 * (empty) floor, a seeded generator, a fixed frame clock, and a set-up player with a fake model,
 * his HUD pictures and his own action set.
 */
#pragma once

#include "GameHarness.h"
#include "TestClock.h"
#include "WorldScene.h"
#include "entities/ActionController.h"
#include "entities/SyncedAction.h"
#include "player/GameCamera.h"
#include "player/Player.h"
#include "shared/Random.h"
#include "shared/Timer.h"
#include "world/GameWorld.h"
#include "floor/Scenario.h"

#include <gtest/gtest.h>

class PlayerTest : public ::testing::Test
{
  protected:
    static constexpr float FRAME = 1.0f / 30.0f;

    void SetUp() override
    {
        KvoSrand(11);
        CTimer& timer = CTimer::GetInstance();
        timer.m_fDelta = FRAME;
        SetTestClock(100.0);
        world = CGameWorld::GetInstance();
        scene.OnFloor(&floor);
        game.device.makeModels = true;
        spritesWithoutPlayer = game.device.sprites.size();
        player = new CPlayer();
        player->name = "orrin";
        player->device = &game.device;
        player->floor = &floor;
        player->Init("orrin_final");
        player->frameTime = FRAME;
        scene.WithPlayer(player);
        CGameCamera::GetInstance()->position = player->renderedPosition;
    }

    void TearDown() override
    {
        scene.WithPlayer(nullptr);
        delete player;
        world->pendingEntities.Clear();
        scene.Clear();
    }

    // Runs the HUD for a number of frames.
    void HudFrames(int frames)
    {
        for (int i = 0; i < frames; ++i)
            player->UpdateHud();
    }

    const char* CurrentAction() const
    {
        return player->actions->current ? player->actions->current->name.GetText() : "";
    }

    CGameHarness game;
    CWorldScene scene;
    CGameWorld* world = nullptr;
    CScenario floor;
    CPlayer* player = nullptr;
    size_t spritesWithoutPlayer = 0;
};
