/*
 * The office-worker tests' fixture: the AI fixture's small floor with the player on it, story
 * state 0, workers made and set up as the floor makes them (each with its own fake model), and
 * zombie stand-ins the floor counts.
 */
#pragma once

#include "AiTestFixture.h"
#include "FakeModel.h"
#include "FakeRenderDevice.h"

#include "ai/workers/Pawn.h"
#include "entities/EntityKind.h"
#include "player/Player.h"
#include "story/GameStateManager.h"
#include "story/StoryStates.h"

#include <memory>
#include <vector>

class PawnAiTest : public AiTest
{
  protected:
    void SetUp() override
    {
        AiTest::SetUp();
        device.makeModels = true;
        CGameStateManager::GetInstance()->m_state = 0;
        world->player = &player;
        player.name = "ORRIN";
        player.SetPositionNow(grid->Centre(2, 2));
    }
    void TearDown() override
    {
        for (auto& p : pawns)
        {
            floor.RemoveEntity(p.get());
            delete p->ai;
            p->ai = nullptr;
            p->model = nullptr;
            p->device = nullptr;
        }
        pawns.clear();
        CGameStateManager::GetInstance()->m_state = STORY_STATE_NOTHING_LOADED;
        CGameStateManager::GetInstance()->m_complaintCount = 0;
        CGameStateManager::GetInstance()->m_annoyingCountdown = 0.0f;
        AiTest::TearDown();
    }

    // A worker set up as the floor does it, on the centre of a cell.
    template <class T = CPawn>
    T* MakePawn(const char* name, int column, int row, const char* type = "pawn_final")
    {
        auto p = std::make_unique<T>();
        T* pPawn = p.get();
        pPawn->name = name;
        pPawn->device = &device;
        pPawn->floor = &floor;
        pPawn->Init(type);
        pPawn->SetPositionNow(grid->Centre(column, row));
        world->AddEntity(pPawn);
        floor.AddEntity(pPawn);
        pawns.push_back(std::move(p));
        stepper.Add(pPawn);
        return pPawn;
    }
    // A zombie stand-in counted by the floor.
    CTestCharacter* MakeZombie(const char* name, int column, int row)
    {
        CTestCharacter* z = MakeCharacter(name);
        z->kind = EEntityKind::Zombie;
        z->health = 100.0f;
        z->SetPositionNow(grid->Centre(column, row));
        Register(z);
        return z;
    }

    static CFakeModel& ModelOf(CPawn* pPawn) { return *static_cast<CFakeModel*>(pPawn->model); }

    CFakeRenderDevice device; // makes each worker's model
    CPlayer player;
    std::vector<std::unique_ptr<CPawn>> pawns;
};
