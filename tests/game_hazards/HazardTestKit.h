/*
 * What the hazard tests share: the character fixture with the player stand-in, a current
 * floor with its tile grid, props the test owns placed on that floor, and the effects the fake
 * device was asked for. Everything the test placed leaves the floor, the deletion queue and
 * the current sequence again at the end.
 */
#pragma once

#include "CharacterTestKit.h"
#include "TestClock.h"
#include "player/Player.h"
#include "story/GameStateManager.h"
#include "story/TimeLineManager.h"

#include <memory>

class HazardTest : public CharacterTest
{
  protected:
    void SetUp() override
    {
        CharacterTest::SetUp();
        floor.BuildTiles();
        player = std::make_unique<CPlayer>();
        player->name = "orrin";
        player->model = &playerModel;
        player->floor = &floor;
        player->health = player->maxHealth = 200.0f;
        player->CreateActions();
        world->player = player.get();
        SetTestClock(100.0f);
        world->fadeTarget = game.device.fadePower; // no fade running
        CGameStateManager::GetInstance()->m_state = 0;
    }
    void TearDown() override
    {
        CTimeLineManager::GetInstance()->SetCurrent(nullptr);
        for (CBaseEntity* pEntity : placed)
        {
            floor.RemoveEntity(pEntity);
            world->deleteQueue.RemoveFirst(pEntity);
            world->pendingEntities.RemoveFirst(pEntity);
            pEntity->model = nullptr;
        }
        for (auto& c : characters)
        {
            floor.RemoveEntity(c.get());
            world->deleteQueue.RemoveFirst(c.get());
        }
        floor.RemoveEntity(player.get());
        world->deleteQueue.RemoveFirst(player.get());
        world->pendingEntities.RemoveFirst(player.get());
        player->model = nullptr;
        world->player = nullptr;
        player.reset();
        FreePendingMadeByTheGame();
        CharacterTest::TearDown();
    }

    // Puts an entity the test owns on the floor (registered by name), with its own model.
    template <class T> T* Place(std::unique_ptr<T> entity, const char* name, const CVector3D& at)
    {
        T* pEntity = entity.get();
        pEntity->name = name;
        pEntity->floor = &floor;
        pEntity->model = NewModel();
        pEntity->SetPositionNow(at);
        floor.AddEntity(pEntity);
        placed.push_back(pEntity);
        owned.push_back(std::move(entity));
        return pEntity;
    }
    // The player on the floor's registry, where the projectiles look for characters, and
    // findable by name.
    void RegisterPlayer(const CVector3D& at)
    {
        player->SetPositionNow(at);
        floor.AddEntity(player.get());
        world->AddEntity(player.get());
    }
    // A test character of that kind on the floor and findable by name.
    CTestCharacter* PlaceCharacter(const char* name, EEntityKind kind, const CVector3D& at)
    {
        CTestCharacter* pCharacter = MakeCharacter(name, NewModel());
        pCharacter->kind = kind;
        pCharacter->health = pCharacter->maxHealth = 100.0f;
        pCharacter->SetPositionNow(at);
        floor.AddEntity(pCharacter);
        return pCharacter;
    }
    CRecordingModel* NewModel()
    {
        models.push_back(std::make_unique<CRecordingModel>());
        return models.back().get();
    }

    // Updates the entity frame by frame for that many seconds.
    static void Run(CBaseEntity* pEntity, float seconds)
    {
        for (float t = 0.0f; t < seconds - 1e-4f; t += FRAME)
            pEntity->Update(FRAME);
    }
    int EffectsOfType(int type) const
    {
        int count = 0;
        for (const auto& effect : game.device.fxManager.created)
            count += effect.type == type;
        return count;
    }
    void PlaySequence(ETimeLine id) { CTimeLineManager::GetInstance()->Play(id); }
    bool Queued(CBaseEntity* pEntity) const { return world->deleteQueue.Contains(pEntity); }

    std::unique_ptr<CPlayer> player;
    CRecordingModel playerModel;
    std::vector<std::unique_ptr<CBaseEntity>> owned;
    std::vector<CBaseEntity*> placed;
    std::vector<std::unique_ptr<CRecordingModel>> models;
};
