/*
 * The waste bin rammed over a zombie's head: the blind zombie wanders, loses the bin to a blow,
 * its death or being put down, and in one story state the player may pick it up and carry it.
 */
#include "ai/zombies/Zombie.h"

#include "V7R/IModel.h"
#include "ai/core/AIBase.h"
#include "entities/ActionController.h"
#include "entities/ModelBones.h"
#include "entities/SyncedAction.h"
#include "player/Player.h"
#include "shared/Random.h"
#include "shared/maths/MathHelpers.h"
#include "story/GameStateManager.h"
#include "story/StoryStates.h"
#include "story/TimeLine.h"
#include "story/TimeLineManager.h"
#include "supply/WeaponDefinition.h"
#include "world/GameWorld.h"
#include "story/kit/StorySettings.h"
#include "entities/Gaits.h"

namespace
{
constexpr const char* WASTE_BIN = "wastebin";
// The bin flies off mostly upward, toward +x and +z.
constexpr float BIN_LIFT = 1.5f;
constexpr float BIN_SPREAD_X = 2.0f;
constexpr float BIN_SPREAD_Z = 1.0f;
// A frame time of 0 would make the force endless: the throw then assumes a normal frame.
constexpr float FALLBACK_FRAME_TIME = 1.0f / 30.0f;
// Bare hands throw this hard.
constexpr float BARE_HANDS_THROW_SPEED = 100.0f;
constexpr float CARRY_REACH = 30.0f;
const CVector3D CARRY_HINT_OFFSET(0.0f, -10.0f, 0.0f);
} // namespace

void CZombie::SetTrappedInWasteBin(bool bTrapped)
{
    trappedInWasteBin = bTrapped;
    if (model)
        model->SetMeshVisible(WASTE_BIN, bTrapped);
    if (bTrapped)
    {
        if (ai)
            ai->Wander(GAIT_WALK);
    }
    else if (actions)
        actions->defaultName = "relax";
}

void CZombie::KnockOffWasteBin()
{
    if (!trappedInWasteBin)
        return;
    SetTrappedInWasteBin(false);
    CGameWorld* pWorld = CGameWorld::GetInstance();
    const CVector3D zero(0.0f, 0.0f, 0.0f);
    CBaseEntity* pBin = pWorld->CreateEntity(WASTE_BIN, &zero, &zero, floor);
    if (!pBin)
        return;
    pBin->SetPositionNow(BoneWorldPoint(model, "head", position));
    pBin->LoadWeaponDefinition(WASTE_BIN);
    CVector3D v = RandomVector(CVector3D(0.0f, BIN_LIFT, 0.0f),
                               CVector3D(BIN_SPREAD_X, BIN_LIFT, BIN_SPREAD_Z));
    v.Normalize();
    const float dt = frameTime > 0.0f ? frameTime : FALLBACK_FRAME_TIME;
    pBin->Update(frameTime);
    pBin->SetPhysicsEnabled(true);
    pBin->throwerName = name;
    const float throwSpeed = heldWeapon ? heldWeapon->throwSpeed : BARE_HANDS_THROW_SPEED;
    pBin->SetForce(v * (throwSpeed / dt));
}

bool CZombie::CanInteract()
{
    CPlayer* pPlayer = CGameWorld::GetInstance()->player;
    if (!pPlayer)
        return false;
    const CTimeLine* pCurrent = CTimeLineManager::GetInstance()->GetCurrent();
    if (pCurrent && !StorySetting(EStorySetting::TrappedZombiesPickable))
        return false;
    if (CGameStateManager::GetInstance()->m_state != STORY_STATE_BRAD_MET || isCarried)
        return false;
    if ((syncedAction && syncedAction->active) || health <= 0.0f || !trappedInWasteBin)
        return false;
    const float dx = pPlayer->position.x - position.x;
    const float dz = pPlayer->position.z - position.z;
    if (dx * dx + dz * dz > CARRY_REACH * CARRY_REACH)
        return false;
    if (pPlayer->GetHeldItemName()[0] != '\0')
        return false;
    return !IsTimelineBlockingInteraction();
}

void CZombie::OfferToCarry()
{
    CPlayer* pPlayer = CGameWorld::GetInstance()->player;
    if (!pPlayer || !CanInteract())
        return;
    pPlayer->targetName = name;
    pPlayer->promptAnchor = CARRY_HINT_OFFSET;
}

void CZombie::BeginInteract()
{
    if (CPlayer* pPlayer = CGameWorld::GetInstance()->player)
        pPlayer->TryCarry(this);
}

CKvoString CZombie::GetInteractAction(CBaseEntity* pUser)
{
    const CPlayer* pPlayer = CGameWorld::GetInstance()->player;
    return CKvoString(pUser && pUser == static_cast<const CBaseEntity*>(pPlayer) ? "carryinit"
                                                                                 : "");
}
