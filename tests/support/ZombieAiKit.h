/*
 * What the zombie AI tests share: the zombie tests' floor and bodies, stepped as the game steps
 * them (the think step, the gait's walk or run actions, a move by the movement wish over open
 * cells unless an action holds the body, the actions with their frame events), the player
 * stand-in's actions, what the game made joining the floor, and the clock. Walls with an owner
 * entity stand for the floor's wall pieces in line-of-sight tests.
 */
#pragma once

#include "LocomotionStepper.h"
#include "ZombieTestKit.h"
#include "TestClock.h"

#include "ai/zombies/AIZombie.h"
#include "ai/zombies/AIZombieBehaviours.h"
#include "entities/Action.h"
#include "entities/ActionController.h"
#include "entities/EntityKind.h"

#include <map>
#include <set>

class ZombieAiTest : public ZombieTest
{
  protected:
    static constexpr float STEP = 1.0f / 30.0f;
    static constexpr float WALK_SPEED = 30.0f;
    static constexpr float RUN_SPEED = 60.0f;

    void TearDown() override
    {
        walls.clear();
        ZombieTest::TearDown();
    }

    // One frame of every living body, the player's actions, then the new entities and the clock.
    void Frame()
    {
        for (auto& p : bodies)
        {
            CPawn* pBody = p.get();
            if (pBody->killed || pBody->health <= 0.0f)
                continue;
            pBody->frameTime = STEP;
            pBody->moveInput = CVector3D(0.0f, 0.0f, 0.0f);
            if (!frozen.count(pBody))
                pBody->Think();
            if (auto* pZombie = dynamic_cast<CZombie*>(pBody))
                pZombie->UpdateLocomotion();
            const CAction* pAction = pBody->actions ? pBody->actions->current : nullptr;
            if (!(pAction && pAction->locked) && pBody->moveInput.GetSqrMagnitude() > 0.0f)
            {
                const float speed = pBody->gait > 0 ? RUN_SPEED : WALK_SPEED;
                if (SlideStep(*pBody, pBody->moveInput * (speed * STEP),
                              [this](const CVector3D& point)
                              { return IsWalkableCell(floor, point); }))
                    pBody->heading = pBody->moveInput;
            }
            // The model follows, so that blows land where the body stands and faces.
            pBody->UpdateModelRotation();
            pBody->UpdateModelPosition();
            if (pBody->actions)
                pBody->actions->Update(STEP);
            Watch(pBody);
        }
        if (playerMade)
        {
            player.frameTime = STEP;
            if (player.actions)
                player.actions->Update(STEP);
            Watch(&player);
        }
        for (auto* p = world->pendingEntities.GetHead(); p; p = p->next)
            if (!p->value->killed && p->value->floor == &floor)
                floor.AddEntity(p->value);
        SetClock(TestClock() + STEP);
    }
    template <class TDone> bool FramesUntil(TDone done, int maxFrames)
    {
        return RunUntil([this] { Frame(); }, done, maxFrames);
    }

    // Records a character that is held in a catch or lost health.
    void Watch(CCharacterEntity* pCharacter)
    {
        if ((pCharacter->syncedAction && pCharacter->syncedAction->active) ||
            pCharacter->health < pCharacter->maxHealth)
            touched.insert(pCharacter);
    }
    bool WasTouched(CCharacterEntity* pCharacter) const { return touched.count(pCharacter) > 0; }

    CPawn* MakeWorker(const char* name, int column, int row)
    {
        return Make<CPawn>(name, column, row, "pawn_final");
    }
    static CAIZombie* ZombieAi(CBaseEntity* p) { return static_cast<CAIZombie*>(p->ai); }
    static EBehaviourType Behaviour(CBaseEntity* p)
    {
        return p->ai && p->ai->currentBehaviour ? p->ai->currentBehaviour->type
                                                : EBehaviourType::None;
    }
    template <class T> static T* BehaviourOf(CBaseEntity* p, EBehaviourType type)
    {
        return static_cast<T*>(p->ai->GetBehaviour(type));
    }

    // A wall quad from a to b owned by a wall entity of that type (a "crystal" one is glass).
    CBaseEntity* AddOwnedWall(const CVector3D& a, const CVector3D& b, const char* type)
    {
        auto wall = std::make_unique<CBaseEntity>();
        wall->kind = EEntityKind::Wall;
        wall->typeName = type;
        wall->name = ("WALL" + std::to_string(walls.size())).c_str();
        const unsigned int before = floor.polygons.GetCount();
        grid->AddWall(a, b);
        unsigned int i = 0;
        for (auto* p = floor.polygons.GetHead(); p; p = p->next, ++i)
            if (i >= before)
                p->value->SetOwner(wall.get());
        grid->Cut();
        walls.push_back(std::move(wall));
        return walls.back().get();
    }

    // Takes the wall's polygons out of the floor's queries, or puts them back.
    void SetWallSolid(CBaseEntity* pWall, bool solid)
    {
        for (auto* p = floor.polygons.GetHead(); p; p = p->next)
            if (p->value->GetOwner() == pWall)
                p->value->SetCollisionEnabled(solid);
    }

    std::set<const CCharacterEntity*> touched;
    std::set<const CBaseEntity*> frozen; // bodies whose think step is skipped
    std::vector<std::unique_ptr<CBaseEntity>> walls;
};
