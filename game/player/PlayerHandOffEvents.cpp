/*
 * Held items on given frames of the player's animations: dropped, thrown, struck with, shot,
 * put down on a desk, drunk from a vending machine, carried; and the things he takes, whose
 * owners protest.
 */
#include "player/PlayerFrameEventKit.h"

#include "sound/SoundGroups.h"

#include "ai/workers/Pawn.h"
#include "app/SteamManager.h"
#include "entities/ActionController.h"
#include "entities/SyncedAction.h"
#include "props/Furniture.h"
#include "story/GameStateManager.h"
#include "world/GameWorld.h"
#include "floor/Scenario.h"
#include "supply/WeaponDefinition.h"
#include "sound/SoundGroupManager.h"

using namespace PlayerEventKit;

namespace
{
// The gun's aim assistance: zombies and agents within this angle and range, led by this
// much of their motion.
constexpr float AIM_ANGLE = 0.78f;
constexpr float AIM_RANGE = 200.0f;
// In seconds: a target moving at 50 units per second is aimed at 15 units ahead of where it
// stands.
constexpr float AIM_LEAD_SECONDS = 0.3f;
// Story states in which an office worker protests when the player takes his things.
constexpr int PROTEST_STATES[] = {STORY_STATE_OFFICE_DAY, STORY_STATE_SENT_TO_DICK,
                                  STORY_STATE_AT_DICKS_OFFICE, STORY_STATE_DICK_WENT_DOWN};
} // namespace

// Hand-offs of held items; these never stop the walk.
EFrameFlow STPlayerFrameEvents::Drop(CPlayer& self, const char*, int)
{
    self.DropHeldItem();
    return EFrameFlow::Next;
}

EFrameFlow STPlayerFrameEvents::ThrowHeld(CPlayer& self, const char*, int)
{
    // Empty hands throw nothing, yet the walk still goes on.
    if (self.GetHeldItemName()[0] != '\0')
        self.ThrowHeldItem(0.0f);
    return EFrameFlow::Next;
}

EFrameFlow STPlayerFrameEvents::Strike(CPlayer& self, const char*, int)
{
    self.MeleeStrike();
    return EFrameFlow::Next;
}

EFrameFlow STPlayerFrameEvents::Shoot(CPlayer& self, const char*, int)
{
    self.FireGun(&self);
    return EFrameFlow::Next;
}

EFrameFlow STPlayerFrameEvents::PutDown(CPlayer& self, const char*, int)
{
    self.DropHeldItem();
    return EFrameFlow::Stop;
}

EFrameFlow STPlayerFrameEvents::SetDownCarried(CPlayer& self, const char*, int)
{
    self.PutDownCarried();
    return EFrameFlow::Next;
}

EFrameFlow STPlayerFrameEvents::VendingMachine(CPlayer& self, const char*, int frame)
{
    // A true result means the frame has been dealt with and ends the walk.
    return self.UseVendingMachine(frame) ? EFrameFlow::Stop : EFrameFlow::Next;
}

EFrameFlow STPlayerFrameEvents::UseMachine(CPlayer& self, const char*, const char*)
{
    if (CBaseEntity* pTarget = self.GetTarget())
        pTarget->Interact();
    return EFrameFlow::Stop;
}

EFrameFlow STPlayerFrameEvents::InteractWithTarget(CPlayer& self, const char*, int)
{
    if (CBaseEntity* pTarget = self.GetTarget())
        pTarget->Interact();
    return EFrameFlow::Stop;
}

// The carry begins once its set-up is over.
EFrameFlow STPlayerFrameEvents::CarryPartner(CPlayer& self, const char*, const char*)
{
    // Nothing is carried unless the shared animation is still active and its partner is a
    // character; the walk goes on either way.
    if (self.syncedAction && self.syncedAction->active)
        if (auto* pPartner = dynamic_cast<CCharacterEntity*>(self.syncedAction->GetPartner()))
            self.CarryEntity(pPartner);
    return EFrameFlow::Next;
}

// Works on three frames: 22 plays the machine's sound, 47 puts the drink in the hand, 75 has it
// drunk. Other frames return false. The machine is looked up by name on each call, so it may be
// gone between two of them.
bool CPlayer::UseVendingMachine(int nFrame)
{
    CBaseEntity* pMachine = targetName.GetLength() > 0 ? Find(targetName.GetText()) : nullptr;
    const char* pszType = pMachine ? TextOf(pMachine->typeName.GetText()) : "";
    // Soda machines match by part of their type name, the coffee machine by the whole of it. A
    // missing machine gives an empty type, which matches neither.
    const bool soda = Has(pszType, "soda");
    const bool coffee = Is(pszType, "coffeemachine");
    if (nFrame == 22)
    {
        if (soda)
            PlaySoundAt(this, "sodamachine");
        else if (coffee)
            PlaySoundAt(this, "coffeemachine");
        return false;
    }
    if (nFrame == 47)
    {
        if (!pMachine)
            return true;
        // The time of use is stamped on the target whatever its type, even when no drink comes
        // out.
        pMachine->lastUseTime = CGameWorld::GetInstance()->playSeconds;
        if (soda)
            SetHeldItem(CKvoString("can1"));
        else if (coffee)
            SetHeldItem(CKvoString("cup"));
        return true;
    }
    if (nFrame == 75)
    {
        // The drink is told by the held item and not by the machine, so it still works if the
        // target has changed since frame 47. Anything else in the hand has no effect and returns
        // false.
        const char* pszHeld = GetHeldItemName();
        if (Is(pszHeld, "can1"))
        {
            PlaySoundAt(this, "energyboost");
            if (CSteamManager::HasInstance())
                CSteamManager::GetInstance()->SetAchievement("SODA_FANBOY");
            health = maxHealth;
            shockWaveTime = 0.0f;
            return true;
        }
        if (Is(pszHeld, "cup"))
        {
            PlaySoundAt(this, "coffeeboost");
            if (CSteamManager::HasInstance())
                CSteamManager::GetInstance()->SetAchievement("CAFFEINE_ADDICT");
            StartCoffeeBoost();
            return true;
        }
    }
    return false;
}

// Turns the player toward a target during frames 0 to 9 of "shoot" and leaves him alone
// afterwards. It only sets the direction; the shot itself comes from FireGun, called by the Shoot
// handler.
void CPlayer::AimShot()
{
    if (!actions || !actions->IsPlaying("shoot") || !actions->current ||
        !(actions->current->name == "shoot"))
        return;
    const int frame = actions->GetFrame();
    if (frame < 0 || frame > 9)
        return;
    // Targets come from the floor being played, and without one there is no aim assistance.
    CScenario* pFloor = CGameWorld::GetInstance()->currentScenario;
    if (!pFloor)
        return;
    CKvoDList<CBaseEntity*> inView;
    pFloor->CollectEntitiesInView(this, CScenario::FILTER_ZOMBIES_AGENTS, inView, true, true,
                                  AIM_ANGLE, AIM_RANGE);
    // Only the first entry of the list is used. An empty view returns before the heading or the
    // steering is touched.
    if (!inView.GetHead() || !inView.GetHead()->value)
        return;
    CBaseEntity* pTarget = inView.GetHead()->value;
    // Leads the target along its facing: at speed 40 the aim point is 12 units in front of it, at
    // speed 0 it is the target's own position.
    const CVector3D aim =
        pTarget->position + pTarget->facing * (pTarget->currentSpeed * AIM_LEAD_SECONDS);
    CVector3D d = aim - position;
    d.Normalize();
    heading = d;
    SetDirection(d);
    canSteer = false;
}

// Empty hands count as success. EnterCover depends on this result: on false it returns before the
// cover animation and the move onto the rail.
bool CPlayer::DropHeldItem()
{
    if (!heldWeapon || heldWeapon->itemName.GetLength() == 0)
        return true;
    // A desk item at a desk cell never reaches the ordinary drop. If it may not be placed it stays
    // in the hand and the result is still true, so true does not prove that the hands are empty.
    if (heldWeapon->deskPlaceable && deskCell)
    {
        if (mayPlace)
        {
            PlayGroupAt(SOUND_GROUP_IMPACT_FLOOR, this);
            PutHeldItemOnDesk();
        }
        return true;
    }
    return CCharacterEntity::DropHeldItem();
}

// Finds the target here only to settle whose it is and let him protest; the base class does the
// picking up. Each early return therefore means that nothing is picked up and the stored owner
// name stays as it was.
void CPlayer::PickUpTarget()
{
    CGameWorld* pWorld = CGameWorld::GetInstance();
    if (!pWorld->currentScenario)
        return;
    CBaseEntity* pTarget = nullptr;
    // Entities still pending are searched only when the name is not registered at all; a
    // registered but hidden one ends the attempt.
    if (CKvoHashEntry<CBaseEntity*>* pEntry = pWorld->entitiesByName.Find(useTargetName.GetText()))
    {
        if (!pEntry->value || pEntry->value->hidden)
            return;
        pTarget = pEntry->value;
    }
    else
        for (auto* pNode = pWorld->pendingEntities.GetHead(); pNode && !pTarget;
             pNode = pNode->next)
            if (pNode->value && pNode->value->name == useTargetName)
                pTarget = pNode->value;
    // The target must be on the player's own floor, which is not compared with the current
    // scenario.
    if (!pTarget || pTarget->floor != floor)
        return;
    CBaseEntity* pOwner = nullptr;
    // A computer belongs to whoever sits on the chair at its work place.
    if (pTarget->typeName == "computer1" || pTarget->typeName == "computer2")
    {
        // A computer with no chair, or with an empty one, has no owner, and nobody protests.
        auto* pComputer = dynamic_cast<CComputer*>(pTarget);
        if (CBaseEntity* pChair = pComputer ? pComputer->GetChair() : nullptr)
            pOwner = pChair->GetUser();
    }
    else
        pOwner = pTarget->GetUser();
    // Its owner waits for it back and is told when the player lets go of it.
    itemOwnerName = pOwner ? pOwner->name : CKvoString("");
    if (pOwner && pOwner->kind == EEntityKind::OfficeWorker)
    {
        // Only office workers protest, and only in the listed story states; in other states the
        // item is taken silently, though its owner is still remembered.
        const int state = CGameStateManager::GetInstance()->m_state;
        for (int protestState : PROTEST_STATES)
            if (state == protestState)
            {
                if (auto* pPawn = dynamic_cast<CPawn*>(pOwner))
                    pPawn->ProtestItemTaken(pTarget->typeName.GetText());
                break;
            }
    }
    // Comes last, so the owner is read from the target before the pick-up can change it.
    CCharacterEntity::PickUpTarget();
}
