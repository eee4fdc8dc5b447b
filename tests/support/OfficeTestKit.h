/*
 * What the office-life tests share: a walled office on the AI floor with desks, computers,
 * chairs, drink points, a toilet room and waste bins made as the floors make them; office
 * workers set up as the floor does it, with the worker actions their model sets carry; and a
 * stepper that runs the workers' think step, walks them by their movement wish (not while an
 * action holds them), plays their actions and registers what the game made on the floor.
 */
#pragma once

#include "AiTestFixture.h"
#include "TestClock.h"
#include "FakeModel.h"
#include "FakeRenderDevice.h"
#include "LocomotionStepper.h"

#include "ai/workers/AIPawn.h"
#include "ai/workers/Pawn.h"
#include "entities/Action.h"
#include "entities/ActionController.h"
#include "entities/EntityKind.h"
#include "player/Player.h"
#include "props/Furniture.h"
#include "props/SmartPoint.h"
#include "story/GameStateManager.h"
#include "story/StoryStates.h"
#include "supply/WeaponTable.h"

#include <map>
#include <memory>
#include <string>
#include <vector>

class OfficeTest : public AiTest
{
  protected:
    static constexpr float STEP = 1.0f / 30.0f;
    // The office's walls: closed cells on this ring of columns and rows.
    static constexpr int WALL_LOW = 8, WALL_HIGH = 32;

    void SetUp() override
    {
        AiTest::SetUp();
        world->editorEnabled = false;
        device.makeModels = true;
        device.modelAnimationSeconds = 1.0f;
        // Long enough for the machines' frame events.
        device.modelAnimationEnds["usesodamachine"] = 1.7f;
        device.modelAnimationEnds["usecoffeemachine"] = 1.7f;
        device.modelAnimationEnds["pee"] = 2.0f;
        if (!world->FindWeaponDefinition("chair1"))
            BuildWeaponTable(world->weaponDefinitions);
        CGameStateManager::GetInstance()->m_state = STORY_STATE_SENT_TO_DICK;
        for (int i = WALL_LOW; i <= WALL_HIGH; ++i)
            for (int cell : {WALL_LOW, WALL_HIGH})
            {
                grid->Close(i, cell);
                grid->Close(cell, i);
            }
        grid->Link();
    }

    void TearDown() override
    {
        world->player = nullptr;
        std::vector<CBaseEntity*> onFloor;
        for (auto* pEntry = floor.entitiesByName.GetHead(); pEntry; pEntry = pEntry->next)
            onFloor.push_back(pEntry->value);
        for (CBaseEntity* pEntity : onFloor)
            floor.RemoveEntity(pEntity);
        for (auto& p : pawns)
        {
            delete p->ai;
            p->ai = nullptr;
            p->model = nullptr;
            p->device = nullptr;
        }
        std::vector<const CBaseEntity*> owned;
        for (auto& p : pawns)
            owned.push_back(p.get());
        owned.push_back(&player);
        for (CBaseEntity* pDesk : desks)
            owned.push_back(pDesk);
        for (auto* p = world->pendingEntities.GetHead(); p; p = p->next)
            if (p->value->usable)
            {
                p->value->usable = false;
                world->UpdateUsableRegistration(p->value);
            }
        FreePendingMadeByTheGame(owned);
        world->deleteQueue.Clear();
        for (CBaseEntity* pDesk : desks)
            delete pDesk;
        desks.clear();
        pawns.clear();
        searchStreaks.clear();
        CGameStateManager::GetInstance()->m_state = STORY_STATE_NOTHING_LOADED;
        AiTest::TearDown();
    }

    // An office worker on the centre of a cell, set up as the floor does it, with the worker
    // actions his model set has.
    CPawn* MakeWorker(const char* name, int column, int row, const char* type = "pawn_final")
    {
        auto p = std::make_unique<CPawn>();
        CPawn* pPawn = p.get();
        pPawn->name = name;
        pPawn->device = &device;
        pPawn->floor = &floor;
        pPawn->Init(type);
        AddWorkerActions(pPawn);
        pPawn->SetPositionNow(grid->Centre(column, row));
        world->AddEntity(pPawn);
        floor.AddEntity(pPawn);
        pawns.push_back(std::move(p));
        return pPawn;
    }
    // The worker's own actions, when his set lacks them.
    static void AddWorkerActions(CPawn* pPawn)
    {
        struct STRow
        {
            const char *name, *next;
            int loop, priority;
            float speed;
            bool locked, pushable;
        };
        const STRow rows[] = {
            {"usesodamachine", "", 0, 3, 0.0f, true, false},
            {"usecoffeemachine", "", 0, 3, 0.0f, true, false},
            {"sit", "", 1, 1, 0.0f, false, false},
            {"sitinit", "sit", 0, 1, 0.0f, false, false},
            {"sitend", "relax", 0, 1, 1.0f, true, false},
            {"talk", "", 1, 1, 0.0f, false, true},
            {"talkdrink", "", 1, 1, 0.0f, false, true},
            {"peeinit", "pee", 0, 1, 0.0f, false, false},
            {"pee", "peeend", 0, 1, 0.0f, false, false},
            {"peeend", "", 0, 1, 0.0f, false, false},
        };
        CActionController* pActions = pPawn->actions;
        for (const STRow& row : rows)
            if (pActions && !pActions->GetAction(row.name))
                pActions->AddAction(row.name, row.next, row.loop, row.priority, row.speed,
                                    row.locked, false, row.pushable);
    }
    static CAIPawn* Ai(CBaseEntity* pPawn) { return static_cast<CAIPawn*>(pPawn->ai); }
    static EBehaviourType Current(CBaseEntity* pPawn)
    {
        return pPawn->ai && pPawn->ai->currentBehaviour ? pPawn->ai->currentBehaviour->type
                                                        : EBehaviourType::None;
    }
    static std::string ActionOf(CBaseEntity* pEntity)
    {
        return pEntity->actions && pEntity->actions->current
                   ? pEntity->actions->current->name.GetText()
                   : "";
    }

    // A prop made by the factory on the centre of a cell, occupying it, on the floor.
    CBaseEntity* MakeProp(const char* type, int column, int row)
    {
        const CVector3D at = grid->Centre(column, row);
        CBaseEntity* pProp = world->CreateEntity(type, &at, nullptr, &floor);
        if (!pProp)
            return nullptr;
        pProp->OccupyCurrentTile();
        floor.AddEntity(pProp);
        return pProp;
    }
    // The player in the world, as Orrin on this floor, at the cell's centre.
    void PlacePlayer(int column, int row)
    {
        world->player = &player;
        player.name = "ORRIN";
        player.floor = &floor;
        player.SetPositionNow(grid->Centre(column, row));
    }
    // A desk stand-in on the cell (a collision object, blocking it), named by the prefix and its
    // count; the cell in front (+z) is in the desk's surround.
    CBaseEntity* MakeDesk(int column, int row, const char* pszPrefix = "DESK")
    {
        auto* pDesk = new CBaseEntity;
        pDesk->kind = EEntityKind::DynamicCollision;
        pDesk->typeName = "desk1";
        pDesk->name = (pszPrefix + std::to_string(desks.size())).c_str();
        pDesk->floor = &floor;
        pDesk->position = grid->Centre(column, row);
        pDesk->OccupyTile(grid->At(column, row));
        floor.AddEntity(pDesk);
        desks.push_back(pDesk);
        grid->At(column, row + 1)->covered = true;
        return pDesk;
    }
    // A desk stand-in with a computer on it facing +z; its workplace is on the next row.
    CComputer* MakeDeskWithComputer(int column, int row)
    {
        MakeDesk(column, row);
        const CVector3D at = grid->Centre(column, row) + CVector3D(0.0f, DESK_HEIGHT, 0.0f);
        auto* pComputer =
            dynamic_cast<CComputer*>(world->CreateEntity("computer1", &at, nullptr, &floor));
        pComputer->FaceDirection(CVector3D(0.0f, 0.0f, 1.0f));
        pComputer->facing = CVector3D(0.0f, 0.0f, 1.0f);
        pComputer->OccupyCurrentTile();
        floor.AddEntity(pComputer);
        return pComputer;
    }
    // A use point of the class on the cell, facing the way given.
    CSmartPoint* MakePoint(const char* itemClass, int column, int row,
                           const CVector3D& facing = CVector3D(1.0f, 0.0f, 0.0f))
    {
        CSmartPoint* pPoint =
            PlaceSmartPoint(&device, &floor, itemClass, grid->Centre(column, row), facing);
        pPoint->OccupyCurrentTile();
        floor.AddEntity(pPoint);
        return pPoint;
    }
    // A toilet room: its cells carry the errand zone bit and release it, with two points.
    void MakeToiletRoom(int firstColumn, int firstRow, int columns, int rows)
    {
        for (int c = firstColumn; c < firstColumn + columns; ++c)
            for (int r = firstRow; r < firstRow + rows; ++r)
            {
                grid->Zone(c, r, CTile::ERRAND_ZONE_BIT);
                grid->At(c, r)->maskRelease = true;
            }
        grid->Link();
        MakePoint("toiletpoint", firstColumn, firstRow + rows - 1, CVector3D(0.0f, 0.0f, 1.0f));
        MakePoint("toiletpoint", firstColumn + columns - 1, firstRow + rows - 1,
                  CVector3D(0.0f, 0.0f, 1.0f));
    }

    // One frame for every worker: think, walk at a walk or a run unless his move speed is 0
    // (actions of priority 0 are the locomotion, which gives way to walking; others move only
    // by their speed factor), play the actions; then the
    // game's new entities join the floor and the clock runs on.
    void Step()
    {
        for (auto& p : pawns)
        {
            CPawn* pPawn = p.get();
            if (pPawn->killed)
                continue;
            pPawn->frameTime = STEP;
            pPawn->moveInput = CVector3D(0.0f, 0.0f, 0.0f);
            const unsigned int searchesBefore = CAStar::GetInstance().searchCount;
            pPawn->Think();
            int& streak = searchStreaks[pPawn];
            streak = CAStar::GetInstance().searchCount != searchesBefore ? streak + 1 : 0;
            if (streak > longestSearchStreak)
                longestSearchStreak = streak;
            const CAction* pAction = pPawn->actions ? pPawn->actions->current : nullptr;
            // A move speed of 0 stops him, as it does the real walk.
            const float speed = pPawn->moveSpeed <= 0.0f ? 0.0f
                                : pPawn->gait > 0        ? RUN_SPEED
                                                         : WALK_SPEED;
            float factor = 1.0f;
            if (pAction && pAction->priority > 0)
                factor = pAction->locked ? 0.0f : pAction->speedFactor;
            SlideStep(*pPawn, pPawn->moveInput * (speed * factor * STEP),
                      [this](const CVector3D& point) { return IsWalkableCell(floor, point); });
            if (pPawn->actions)
                pPawn->actions->Update(STEP);
        }
        for (auto* p = world->pendingEntities.GetHead(); p; p = p->next)
            if (!p->value->killed && p->value->floor == &floor)
                floor.AddEntity(p->value);
        AdvanceTestClock(STEP);
        ++frames;
    }
    template <class TDone> bool StepUntil(TDone done, int maxFrames)
    {
        return RunUntil([this] { Step(); }, done, maxFrames);
    }

    static constexpr float WALK_SPEED = 40.0f;
    static constexpr float DESK_HEIGHT = 10.0f; // a computer stands this high on its desk
    static constexpr float RUN_SPEED = 80.0f;
    CFakeRenderDevice device;
    CPlayer player;
    std::vector<std::unique_ptr<CPawn>> pawns;
    std::vector<CBaseEntity*> desks; // owned
    int frames = 0;
    // Frames in a row in which a worker searched a path, per worker, and the longest run.
    std::map<const CPawn*, int> searchStreaks;
    int longestSearchStreak = 0;
};
