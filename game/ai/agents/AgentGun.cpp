/*
 * The security agent's gun leaving its hand (knocked away, thrown in a finisher, lost with the
 * burst body), the finisher's weapon breaking on its head, and Mr. Dickhead's dummy it hurls
 * away.
 */
#include "ai/agents/AgentShots.h"
#include "ai/agents/Agent.h"
#include "ai/workers/Pawn.h"

#include "V7R/IModel.h"
#include "entities/ActionController.h"
#include "entities/Debris.h"
#include "entities/DebrisSpawner.h"
#include "entities/ModelBones.h"
#include "entities/SyncedAction.h"
#include "props/Decor.h"
#include "sound/SoundGroupManager.h"
#include "sound/SoundGroups.h"
#include "supply/WeaponDefinition.h"
#include "world/GameWorld.h"

namespace
{
constexpr const char* GUN = "gun";
// Upward part of the launch, added whatever the throwing speed, so even a gun dropped at speed 0
// hops up first.
constexpr float GUN_LIFT = 20.0f;
// A paused or first frame has no time: the launch force is then taken over a usual frame.
constexpr float FALLBACK_FRAME_TIME = 1.0f / 30.0f;
constexpr const char* DUMMY_TYPE = "dickheaddummy";
constexpr const char* DUMMY_NAME = "DUMMYAGENTDICKHEAD";
const CVector3D DUMMY_ABOVE_HAND(0.0f, 15.0f, 0.0f);
constexpr float DUMMY_THROW_DISTANCE = 100.0f;

// Keeps the division in ThrowAgentGun from being by zero. A step of 0 becomes a thirtieth of a
// second.
float LaunchFrameTime(float dt)
{
    return dt > 0.0f ? dt : FALLBACK_FRAME_TIME;
}
} // namespace

// Makes a separate gun entity at the holder's left hand and sends it off along his drawn facing.
// Returns null if the entity could not be created. The gun shown on the holder's model is left to
// the caller.
CBaseEntity* ThrowAgentGun(CCharacterEntity& holder, float fThrowSpeed)
{
    CBaseEntity* pGun =
        CGameWorld::GetInstance()->CreateEntity(GUN, nullptr, nullptr, holder.floor);
    if (!pGun)
        return nullptr;
    pGun->SetPositionNow(BoneWorldPoint(holder.model, "left_hand", holder.position));
    pGun->LoadWeaponDefinition(GUN);
    // Set after the definition is loaded, so the condition of the gun he held is what the new one
    // ends up with.
    pGun->SetHealth(holder.heldCondition);
    const CVector3D launch = holder.renderedFacing * fThrowSpeed + CVector3D(0.0f, GUN_LIFT, 0.0f);
    pGun->SetPhysicsEnabled(true);
    pGun->throwerName = holder.name;
    pGun->SetRotationNow(holder.rotation);
    // Dividing by the frame time turns the wanted speed into a force for one frame. At speed 60
    // and a thirtieth of a second that is 1800 forward and 600 up.
    pGun->SetForce(launch / LaunchFrameTime(holder.frameTime));
    pGun->Update(holder.frameTime);
    return pGun;
}

void CAgent::DropGun(float fThrowSpeed)
{
    if (!floor || !IsArmed())
        return;
    ThrowAgentGun(*this, fThrowSpeed);
    // Hidden even when no gun entity could be created, so he does not keep the gun in either case.
    model->SetMeshVisible(GUN, false);
}

void CAgent::BreakIntoPieces()
{
    // The base class breaks the body first, then the gun is dealt with if he still has one.
    CPawn::BreakIntoPieces();
    if (!IsArmed())
        return;
    // The gun is made his held item just so that it can be released as one. The zero vector gives
    // it no throw.
    SetHeldItem(CKvoString(GUN));
    ReleaseHeldItem(CVector3D(0.0f, 0.0f, 0.0f));
}

void CAgent::BreakPartnerWeapon()
{
    if (!syncedAction || !syncedAction->active)
        return;
    // The cast yields null both for no partner and for one that is not a character, and then
    // nothing breaks.
    auto* pPartner = dynamic_cast<CCharacterEntity*>(syncedAction->GetPartner());
    if (!pPartner)
        return;
    if (CSoundGroupManager::HasInstance())
        CSoundGroupManager::GetInstance()->PlayGroupSound(SOUND_GROUP_HEAD_CRUSH, this, false, true,
                                                          nullptr);
    // The weapon belongs to the partner, so the partner breaks it. The sound above is played at
    // this agent, whose head is struck.
    pPartner->BreakFinisherWeaponAtHead();
}

void CAgent::ThrowDickheadDummy()
{
    CMatrix4x4 hand;
    // Without a model the matrix stays identity, so the dummy starts 15 above the agent's own
    // origin instead of above his hand.
    hand.Identity();
    if (model)
        model->GetBoneMatrix(&hand, "right_hand");
    CVector3D start;
    LocalToWorld(start, hand.GetTranslation() + DUMMY_ABOVE_HAND);
    const CVector3D none(0.0f, 0.0f, 0.0f);
    CBaseEntity* pDummy = CGameWorld::GetInstance()->CreateEntity(DUMMY_TYPE, &start, &none, floor);
    // Also null when the creation failed. The dummy on the model is hidden below all the same.
    if (auto* pFlight = dynamic_cast<CBezierEntity*>(pDummy))
    {
        pFlight->name = DUMMY_NAME;
        // Set before Launch, which starts the flight. The target lies 100 units ahead of the
        // agent's position, not of his hand.
        pFlight->flightTarget = position + facing * DUMMY_THROW_DISTANCE;
        pFlight->Launch();
    }
    if (model)
        model->SetMeshVisible("dickhead", false);
}
