/*
 * The infected agent's body: set-up with the gun shown, its two extra actions, the walk it
 * keeps while armed, its activation (in the escape after the first capture it goes straight
 * for the player) and its death, which lets a gun still held fall.
 */
#include "ai/core/AIBase.h"
#include "ai/zombies/Zombie.h"
#include "ai/zombies/ZombieAgent.h"

#include "V7R/IModel.h"
#include "entities/ActionController.h"
#include "entities/EntityKind.h"
#include "player/Player.h"
#include "story/GameStateManager.h"
#include "story/StoryStates.h"
#include "world/GameWorld.h"
#include "entities/Gaits.h"

namespace
{
constexpr int ARMED_WALK = 1;
constexpr int UNARMED_WALK = 2;
constexpr float DEATH_GUN_THROW = 30.0f;
} // namespace

CZombieAgent::CZombieAgent()
{
    SetStartValues(EEntityKind::Zombie, START_HEALTH, MOVE_SPEED, RADIUS);
    armed = false;
}

void CZombieAgent::Init(const char* pszTypeName)
{
    CZombie::Init(pszTypeName);
    armed = true;
    if (model)
        model->SetMeshVisible("gun", true);
    PickWalkVariant();
}

void CZombieAgent::CreateActions()
{
    CZombie::CreateActions();
    if (!actions)
        return;
    actions->AddAction("shoot", "", 0, 2, 0.0f, false, false, false);
    actions->AddAction("shoot2", "", 0, 2, 0.0f, false, true, false);
}

void CZombieAgent::UpdateLocomotion()
{
    if (armed)
    {
        // Armed it walks and, as a zombie not spawned, never lunges.
        gait = GAIT_WALK;
        walkVariant = ARMED_WALK;
        if (ai)
            ai->spawned = false;
    }
    CZombie::UpdateLocomotion();
}

bool CZombieAgent::CanCatch(CCharacterEntity* pVictim)
{
    return !armed && CZombie::CanCatch(pVictim);
}

void CZombieAgent::PickWalkVariant()
{
    walkVariant = armed ? ARMED_WALK : UNARMED_WALK;
}

void CZombieAgent::Activate()
{
    CZombie::Activate();
    CGameWorld* pWorld = CGameWorld::GetInstance();
    if (pWorld->editorEnabled || !ai || !pWorld->player)
        return;
    if (CGameStateManager::GetInstance()->m_state == STORY_STATE_CAUGHT_BY_AGENT)
        ai->ChaseAndAttack(pWorld->player->name.GetText());
}

void CZombieAgent::Die(int nMode)
{
    if (nMode != 0)
        DropGun(DEATH_GUN_THROW);
    CZombie::Die(nMode);
}
