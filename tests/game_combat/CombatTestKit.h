/*
 * What the combat tests share: a fighter that records the hits it takes and lets the combat
 * steps run as written, a model whose grip and tip bones point a held item straight ahead, and
 * a fixture that puts fighters on the test floor's registries with the world's weapon table.
 */
#pragma once

#include "CharacterTestKit.h"
#include "TestClock.h"
#include "entities/SyncedAction.h"
#include "shared/Timer.h"
#include "supply/WeaponDefinition.h"
#include "supply/WeaponTable.h"

#include <vector>

// A character that keeps every hit it takes; its health drops by the damage.
class CFighter : public CCharacterEntity
{
  public:
    void TakeHit(float damage, CBaseEntity* pAttacker, const CVector3D& from) override
    {
        hits.push_back(damage);
        health -= damage;
    }
    bool TryFinisher() override
    {
        ++finisherTries;
        return CCharacterEntity::TryFinisher();
    }

    std::vector<float> hits;
    int finisherTries = 0;
};

class CombatTest : public CharacterTest
{
  protected:
    // The grip bone at hand height and the tip bone ahead of it: a held item points along +z.
    static constexpr float HAND_HEIGHT = 10.0f;

    void SetUp() override
    {
        CharacterTest::SetUp();
        if (!world->FindWeaponDefinition("chair1"))
            BuildWeaponTable(world->weaponDefinitions);
        CMatrix4x4 grip, tip;
        grip.Identity();
        grip.Translate(0.0f, HAND_HEIGHT, 0.0f);
        tip.Identity();
        tip.Translate(0.0f, HAND_HEIGHT, 4.0f);
        model.boneMatrix["tr01"] = grip;
        model.boneMatrix["tr02"] = tip;
        SetClock(100.0f);
    }

    void TearDown() override
    {
        // Items the hands let go of were made by the factory and are the test's to delete.
        for (auto* p = world->pendingEntities.GetHead(); p; p = p->next)
        {
            bool bFighter = false;
            for (auto& f : fighters)
                bFighter = bFighter || p->value == f.get();
            for (auto& c : characters)
                bFighter = bFighter || p->value == c.get();
            if (!bFighter)
                made.push_back(p->value);
        }
        world->pendingEntities.Clear();
        for (CBaseEntity* pItem : made)
            delete pItem;
        floor.entitiesByName.Clear();
        floor.zombiesByName.Clear();
        floor.pawnsByName.Clear();
        floor.agentsByName.Clear();
        floor.flaggedByName.Clear();
        for (auto& f : fighters)
        {
            f->model = nullptr;
            f->device = nullptr;
        }
        CharacterTest::TearDown();
    }

    static void SetClock(float seconds) { SetTestClock(seconds); }

    // A character at (x, 0, z) facing +z with the test's model and the base actions, on the
    // world's and the floor's registries as the factory would put it (characters are flagged).
    void PlaceOnFloor(CCharacterEntity* c, const char* name, float x, float z, float health)
    {
        c->name = name;
        c->model = &model;
        c->floor = &floor;
        c->radius = 5.0f;
        c->health = c->maxHealth = health;
        c->registryFlag = true;
        c->position = c->renderedPosition = CVector3D(x, 0.0f, z);
        c->facing = c->renderedFacing = c->heading = CVector3D(0.0f, 0.0f, 1.0f);
        c->CreateActions();
        world->AddEntity(c);
        floor.AddEntity(c);
    }

    // A fighter of that kind placed as above, with a synced-action record of its own.
    CFighter* MakeFighter(const char* name, EEntityKind kind, float x, float z,
                          float health = 50.0f)
    {
        auto f = std::make_unique<CFighter>();
        f->kind = kind;
        f->syncedAction = new CSyncedAction(name);
        PlaceOnFloor(f.get(), name, x, z, health);
        fighters.push_back(std::move(f));
        return fighters.back().get();
    }

    // Makes the named action current at that frame.
    static void Play(CCharacterEntity* c, const char* action, int frame = 0)
    {
        CAction* pAction = c->actions->GetAction(action);
        ASSERT_NE(pAction, nullptr) << action;
        c->actions->SetAction(pAction);
        c->actions->current->elapsed = frame / 30.0f;
    }

    // The loose item of that type the hands made last; null when there is none.
    CBaseEntity* LastMade(const char* type)
    {
        CBaseEntity* pFound = nullptr;
        for (auto* p = world->pendingEntities.GetHead(); p; p = p->next)
            if (p->value && p->value->typeName == type)
                pFound = p->value;
        return pFound;
    }

    std::vector<std::unique_ptr<CFighter>> fighters;
    std::vector<CBaseEntity*> made;
};
