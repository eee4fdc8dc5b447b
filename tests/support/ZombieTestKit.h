/*
 * What the zombie tests share: the AI tests' floor with its grid, zombies and workers made as
 * the floor makes them on the fake device (every animation two seconds long unless a test says
 * otherwise), a player stand-in with the character actions, and the world's weapon table.
 */
#pragma once

#include "AiTestFixture.h"
#include "TestClock.h"
#include "FakeModel.h"
#include "FakeRenderDevice.h"

#include "ai/workers/Pawn.h"
#include "ai/zombies/Zombie.h"
#include "entities/SyncedAction.h"
#include "player/Player.h"
#include "story/GameStateManager.h"
#include "story/StoryStates.h"
#include "supply/WeaponDefinition.h"
#include "supply/WeaponTable.h"

#include <memory>
#include <string>
#include <vector>

class ZombieTest : public AiTest
{
  protected:
    static constexpr float ANIMATION_SECONDS = 2.0f;

    void SetUp() override
    {
        AiTest::SetUp();
        device.makeModels = true;
        device.modelAnimationSeconds = ANIMATION_SECONDS;
        if (!world->FindWeaponDefinition("chair1"))
            BuildWeaponTable(world->weaponDefinitions);
        CGameStateManager::GetInstance()->m_state = STORY_STATE_OFFICE_DAY;
        world->options.difficulty = 1;
        world->gameOverDuration = -1.0f;
        CZombie::lightImpact = 1;
        CZombie::heavyImpact = 3;
    }

    void TearDown() override
    {
        for (auto& p : bodies)
        {
            floor.RemoveEntity(p.get());
            world->pendingEntities.RemoveFirst(p.get());
            delete p->ai;
            p->ai = nullptr;
            p->model = nullptr;
            p->device = nullptr;
        }
        bodies.clear();
        if (playerMade)
        {
            floor.RemoveEntity(&player);
            world->pendingEntities.RemoveFirst(&player);
            player.model = nullptr;
            world->player = nullptr;
        }
        FreePendingMadeByTheGame();
        CGameStateManager::GetInstance()->m_state = STORY_STATE_NOTHING_LOADED;
        CGameStateManager::GetInstance()->m_powerOff = false;
        world->options.difficulty = 1;
        AiTest::TearDown();
    }

    // A character of that class set up as the floor does it, on the centre of a cell, facing +z,
    // activated (its synced-action record and first behaviour).
    template <class T = CZombie>
    T* Make(const char* name, int column, int row, const char* type = "zombie_final")
    {
        auto p = std::make_unique<T>();
        T* pBody = p.get();
        pBody->name = name;
        pBody->device = &device;
        pBody->floor = &floor;
        pBody->Init(type);
        if (auto* pModel = dynamic_cast<CFakeModel*>(pBody->model))
            pModel->bones["neck"] = NeckLookingAhead();
        pBody->SetPositionNow(grid->Centre(column, row));
        pBody->facing = pBody->renderedFacing = pBody->heading = CVector3D(0.0f, 0.0f, 1.0f);
        world->AddEntity(pBody);
        floor.AddEntity(pBody);
        pBody->Activate();
        bodies.push_back(std::move(p));
        stepper.Add(pBody);
        return pBody;
    }
    CZombie* MakeZombie(const char* name, int column, int row, const char* type = "zombie_final")
    {
        return Make<CZombie>(name, column, row, type);
    }

    // The player stand-in: the character actions on a model of its own, facing +z.
    CPlayer* MakePlayer(int column, int row)
    {
        player.name = "ORRIN";
        player.model = &playerModel;
        player.floor = &floor;
        player.radius = 5.0f;
        player.health = player.maxHealth = 200.0f;
        playerModel.anyAnimationEnd = ANIMATION_SECONDS;
        player.CreateActions();
        player.SetHeldItem(CKvoString(""));
        player.syncedAction = new CSyncedAction("ORRIN");
        player.SetPositionNow(grid->Centre(column, row));
        player.facing = player.renderedFacing = player.heading = CVector3D(0.0f, 0.0f, 1.0f);
        world->player = &player;
        world->AddEntity(&player);
        floor.AddEntity(&player);
        playerMade = true;
        return &player;
    }

    // The view cone looks down the neck's negated second axis: this neck looks along +z.
    static CMatrix4x4 NeckLookingAhead()
    {
        CMatrix4x4 neck;
        neck.Identity();
        neck.m[5] = 0.0f;
        neck.m[6] = -1.0f;
        neck.m[9] = 1.0f;
        neck.m[10] = 0.0f;
        return neck;
    }
    // Deletes what the game made during the test (bins, debris), sparing the test's own.
    void FreeMade()
    {
        std::vector<const CBaseEntity*> own = {&player};
        for (auto& p : bodies)
            own.push_back(p.get());
        FreePendingMadeByTheGame(own);
    }
    static CFakeModel& ModelOf(CBaseEntity* p) { return *static_cast<CFakeModel*>(p->model); }
    static std::string Current(CBaseEntity* p)
    {
        return p->actions && p->actions->current ? p->actions->current->name.GetText() : "";
    }
    // Makes the named action current at that frame.
    static void Play(CBaseEntity* p, const char* action, int frame = 0)
    {
        CAction* pAction = p->actions->GetAction(action);
        ASSERT_NE(pAction, nullptr) << action;
        p->actions->SetAction(pAction);
        p->actions->current->elapsed = frame / 30.0f;
    }
    // Runs the action's frame events from the frame after the current one up to `frame`.
    static void PlayTo(CBaseEntity* p, int frame)
    {
        const int from = p->actions->GetFrame();
        for (int i = from + 1; i <= frame; ++i)
            p->OnActionFrame(p->actions->current->name.GetText(), i);
        p->actions->current->elapsed = frame / 30.0f;
    }
    static void SetClock(float seconds) { SetTestClock(seconds); }

    CFakeRenderDevice device; // makes each body's model
    CPlayer player;
    CFakeModel playerModel;
    bool playerMade = false;
    std::vector<std::unique_ptr<CPawn>> bodies;
};
