/*
 * What the office-prop tests share: a floor with its tile grid on the fake device, a clock
 * well past zero, character stand-ins from the character kit, and props made the way the
 * factory makes them, each with a recording model placed at the prop (no rotation), so that
 * model-space points land around it.
 */
#pragma once

#include "CharacterTestKit.h"
#include "TestClock.h"
#include "props/SmartPoint.h"
#include "story/GameStateManager.h"
#include "floor/Tile.h"
#include "supply/WeaponTable.h"

#include <deque>

class PropTest : public CharacterTest
{
  protected:
    // A cell centre well inside the grid.
    static CVector3D Cell(int column, int row)
    {
        return CVector3D(CTile::GRID_ORIGIN + CTile::SIZE * (static_cast<float>(column) + 0.5f),
                         0.0f, CTile::GRID_ORIGIN + CTile::SIZE * (static_cast<float>(row) + 0.5f));
    }

    void SetUp() override
    {
        CharacterTest::SetUp();
        floor.BuildTiles();
        world->editorEnabled = false;
        SetClock(100.0f);
        CGameStateManager::GetInstance()->m_state = 5;
        if (!world->FindWeaponDefinition("chair1"))
            BuildWeaponTable(world->weaponDefinitions);
    }

    void TearDown() override
    {
        // The test owns every model; what the game made goes with the pending list.
        for (auto* p = world->pendingEntities.GetHead(); p; p = p->next)
        {
            CBaseEntity* pEntity = p->value;
            for (const CRecordingModel& m : models)
                if (pEntity->model == &m)
                    pEntity->model = nullptr;
            pEntity->usable = false;
            world->UpdateUsableRegistration(pEntity);
        }
        // Entities a test put on the floor belong to the test, not to the floor.
        floor.entitiesByName.Clear();
        FreePendingMadeByTheGame();
        world->deleteQueue.Clear();
        CharacterTest::TearDown();
    }

    static void SetClock(float value) { SetTestClock(value); }
    static float Clock() { return TestClock(); }

    // A prop of class T set up with the type name at `at`, with its own recording model.
    template <class T> T* Make(const char* typeName, const CVector3D& at)
    {
        T* pProp = new T;
        pProp->floor = &floor;
        pProp->Init(typeName);
        models.emplace_back();
        pProp->model = &models.back();
        pProp->frameTime = FRAME;
        Place(pProp, at);
        world->AddEntity(pProp);
        return pProp;
    }

    // Moves the entity and its model's world matrix there.
    static void Place(CBaseEntity* pEntity, const CVector3D& at)
    {
        pEntity->SetPositionNow(at);
        if (pEntity->model)
            pEntity->model->GetWorldMatrix()->SetTranslation(at, true);
    }

    // A desk stand-in: a collision-kind occupant of the cell.
    CBaseEntity* MakeDesk(const CVector3D& at)
    {
        auto* pDesk = new CBaseEntity;
        pDesk->kind = EEntityKind::DynamicCollision;
        pDesk->floor = &floor;
        pDesk->position = at;
        world->AddEntity(pDesk);
        pDesk->OccupyTile(floor.GetTileAt(at));
        return pDesk;
    }

    // A character stand-in standing at `at` on the floor (kind and radius as given).
    CTestCharacter* MakeStandIn(const char* name, EEntityKind kind, const CVector3D& at)
    {
        CTestCharacter* pCharacter = MakeCharacter(name);
        pCharacter->kind = kind;
        pCharacter->health = 100.0f;
        pCharacter->SetPositionNow(at);
        pCharacter->frameTime = FRAME;
        return pCharacter;
    }

    // The pending smart points of that class that are still alive.
    int CountPoints(const char* itemClass) const
    {
        int count = 0;
        for (auto* p = world->pendingEntities.GetHead(); p; p = p->next)
            if (p->value->kind == EEntityKind::SmartPoint && p->value->itemClass == itemClass &&
                !p->value->killed && !world->deleteQueue.Contains(p->value))
                ++count;
        return count;
    }

    std::deque<CRecordingModel> models;
};
