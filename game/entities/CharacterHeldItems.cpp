/*
 * The character's hands: what they show, taking up the targeted object, dropping, throwing and
 * releasing the held item as a loose entity made again from its definition, breaking it,
 * carrying another character, and the leave and throw actions of the held item.
 */
#include "entities/CharacterEntity.h"

#include "V7R/IModel.h"
#include "ai/core/AIBase.h"
#include "sound/SoundGroupManager.h"
#include "entities/ActionController.h"
#include "entities/AttachableMeshes.h"
#include "entities/CharacterText.h"
#include "entities/Debris.h"
#include "entities/DebrisSpawner.h"
#include "entities/FloorQueries.h"
#include "entities/ModelBones.h"
#include "entities/Rail.h"
#include "props/Decor.h"
#include "props/Furniture.h"
#include "story/GameStateManager.h"
#include "world/GameWorld.h"
#include "floor/Scenario.h"
#include "floor/Tile.h"
#include "supply/WeaponDefinition.h"
#include "entities/Gaits.h"

#include <cmath>

namespace
{
// A zero frame time (one-off Update(0) calls) counts as one frame at 30 per second.
constexpr float FALLBACK_FRAME_TIME = 1.0f / 30.0f;
// The throw starts this many radii in front, searched around in steps of THROW_ANGLE_STEP.
constexpr float THROW_START_RADII = 1.5f;
constexpr float THROW_ANGLE_STEP = 0.1f;
constexpr float FULL_TURN = 6.28f;
constexpr float THROW_CLEARANCE = 1.2f;
constexpr float THROW_LIFT = 0.5f;
// Free spots for a dropped item: radius multiples tried per angle, and the wall test sphere.
constexpr float DROP_SPOT_RADII = 2.2f;
constexpr float SPOT_STEP = 0.25f;
constexpr float SPOT_SWEEP_RADIUS = 3.0f;
constexpr float DROPPED_USE_SUSPENSION = 0.25f;
// Let go without a velocity: backward and up.
constexpr float RELEASE_BACK_SPEED = 100.0f;
constexpr float RELEASE_UP_SPEED = 20.0f;
constexpr const char* HAND_BONE = "tr01";
// The released waste bin's wearer runs off from a spot this many radii away.
constexpr const char* DICKHEAD_ITEM = "dickhead";
constexpr const char* DICKHEAD_NAME = "DICKHEAD";
constexpr float DICKHEAD_SPOT_RADII = 3.0f;
constexpr float DICKHEAD_IGNORE_SECONDS = 10.0f;
// A broken item shakes the camera when it was in view.
constexpr float BREAK_SHAKE_AMPLITUDE = 6.0f;
constexpr float BREAK_SHAKE_SECONDS = 0.2f;
// Breaking office property in the first story states starts the destroyed-assets game over.
constexpr float ASSETS_COUNTDOWN_START = 1.0f;
// A carried character is put down this far in front, else on a ring of this radius round it.
constexpr float PUT_DOWN_AHEAD = 20.0f;
constexpr float PUT_DOWN_RING = 4.0f;
constexpr float PUT_DOWN_ANGLE_STEP = 0.2f;
constexpr float PUT_DOWN_ANGLE_END = 9.0f;
constexpr const char* CARRY_ITEM = "carry";
constexpr const char* CARRIED_END_ACTION = "carriedend";
constexpr const char* WHISKY_TABLE = "whiskytable";
constexpr const char* WHISKY_BOTTLE = "whiskybottle";
constexpr const char* EXTINGUISHER = "fireext";

float UsableFrameTime(float dt)
{
    return dt > 0.0f ? dt : FALLBACK_FRAME_TIME;
}

// The loose item of the held one; null when it cannot be made.
CBaseEntity* CreateLooseItem(CCharacterEntity* pHolder, const char* pszName)
{
    return CGameWorld::GetInstance()->CreateEntity(pszName, nullptr, nullptr, pHolder->floor);
}

// The loose item gets the definition's values, the held condition and, for the extinguisher,
// the foam left.
void RestoreHeldState(CBaseEntity* pItem, const char* pszName, float fCondition, float fCharge)
{
    pItem->LoadWeaponDefinition(pszName);
    pItem->health = fCondition;
    if (SameText(pszName, EXTINGUISHER))
        if (auto* pExtinguisher = dynamic_cast<CFireExtinguisher*>(pItem))
            pExtinguisher->charge = fCharge;
}

bool IsPlayer(const CCharacterEntity* pCharacter)
{
    return static_cast<const CBaseEntity*>(pCharacter) ==
           CGameWorld::GetInstance()->GetPlayerEntity();
}

CTile* CellAt(CScenario* pFloor, const CVector3D& point)
{
    const int cell = CBaseEntity::GetCellIndex(point);
    return (cell < 0 || !pFloor) ? nullptr : pFloor->GetTile(cell);
}
} // namespace

void CCharacterEntity::SetHeldItem(const CKvoString& name)
{
    // A character without a model (a headless one) still knows what it holds: its input and
    // AI read the definition.
    if (model)
        for (const STAttachableMesh& mesh : ATTACHABLE_MESHES)
            model->SetMeshVisible(mesh.name, false);
    heldWeapon = CGameWorld::GetInstance()->FindWeaponDefinition(name.GetText());
    if (!heldWeapon)
        return;
    if (model)
        for (auto* pNode = heldWeapon->attachMeshes.GetHead(); pNode; pNode = pNode->next)
            model->SetMeshVisible(pNode->value.GetText(), true);
    heldCondition = heldWeapon->initialHealth;
    heldCharge = heldWeapon->initialCharge;
}

void CCharacterEntity::PickUpTarget()
{
    CGameWorld* pWorld = CGameWorld::GetInstance();
    CBaseEntity* pItem = nullptr;
    if (CKvoHashEntry<CBaseEntity*>* pEntry = pWorld->usableByName.Find(useTargetName.GetText()))
        pItem = (pEntry->value && !pEntry->value->killed) ? pEntry->value : nullptr;
    else
        for (auto* pNode = pWorld->pendingEntities.GetHead(); pNode; pNode = pNode->next)
            if (pNode->value && pNode->value->name == useTargetName)
            {
                pItem = pNode->value;
                break;
            }
    useTargetName = "";
    if (!pItem || pItem->floor != floor)
        return;
    if (SameText(pItem->typeName.GetText(), WHISKY_TABLE))
    {
        // The table stays; one of its bottles comes into the hands.
        SetHeldItem(CKvoString(WHISKY_BOTTLE));
        if (auto* pTable = dynamic_cast<CWhiskyTable*>(pItem))
            pTable->SetBottleCount(pTable->bottles - 1);
        return;
    }
    SetHeldItem(pItem->typeName);
    heldCondition = pItem->health;
    if (SameText(pItem->typeName.GetText(), EXTINGUISHER))
        if (auto* pExtinguisher = dynamic_cast<CFireExtinguisher*>(pItem);
            pExtinguisher && pExtinguisher->charge)
            heldCharge = *pExtinguisher->charge;
    pItem->Kill();
}

CVector3D CCharacterEntity::FindFreeSpot(float fRadii)
{
    if (!floor)
        return position;
    const float a0 = std::atan2(heading.x, heading.z);
    for (float k = 0.0f; k < FULL_TURN; k += THROW_ANGLE_STEP)
        for (float s = fRadii; s > SPOT_STEP; s -= SPOT_STEP)
        {
            const float a = a0 + k;
            const CVector3D p =
                position + CVector3D(std::sin(a), 0.0f, std::cos(a)) * (GetRadius() * s);
            CTile* pCell = CellAt(floor, p);
            if (!pCell || pCell->blocked)
                continue;
            // Only cells with a wall on them need the sweep.
            if (pCell->closed &&
                SweepWalls(floor, position, p, SPOT_SWEEP_RADIUS, nullptr, nullptr))
                continue;
            return p;
        }
    return position;
}

bool CCharacterEntity::DropHeldItem()
{
    if (!heldWeapon || heldWeapon->itemName.GetLength() == 0)
        return true;
    if (!floor)
        return false;
    const CKvoString itemName = heldWeapon->itemName;
    CBaseEntity* pItem = CreateLooseItem(this, itemName.GetText());
    if (!pItem)
        return false;
    CVector3D spot = FindFreeSpot(DROP_SPOT_RADII);
    CVector3D toSpot = (spot - position).CutY();
    if (toSpot.GetSqrMagnitude() > 0.0f)
    {
        toSpot.Normalize();
        heading = toSpot;
        SetDirection(heading);
    }
    RestoreHeldState(pItem, itemName.GetText(), heldCondition, heldCharge);
    if (heldWeapon->placedOnFloor)
    {
        // Set down upright: out from the wall leaned on, on the floor, facing the way walked.
        if (cover)
            spot = spot + cover->normal * pItem->GetRadius();
        CVector3D grounded;
        pItem->AdjustToFloor(spot, grounded);
        pItem->SetPositionNow(spot);
        pItem->SetPosition(grounded);
        pItem->SetDirection(heading);
        OnItemReleased(pItem);
        if (IsPlayer(this))
            pItem->SuspendUse(DROPPED_USE_SUSPENSION);
        pItem->Update(frameTime);
        pItem->OnDropped(this);
    }
    else
    {
        pItem->SetPhysicsEnabled(true);
        pItem->SetPositionNow(spot);
        pItem->throwerName = name;
        OnItemReleased(pItem);
    }
    pItem->Update(frameTime);
    SetHeldItem(CKvoString(""));
    if (cover)
        pItem->Push(this, position + cover->normal);
    if (ai)
        ai->OnItemPlaced(pItem);
    pItem->PlayImpactSound();
    return true;
}

void CCharacterEntity::ThrowHeldItem(float fStrength)
{
    if (!floor || !heldWeapon || heldWeapon->itemName.GetLength() == 0)
        return;
    const CKvoString itemName = heldWeapon->itemName;
    const float throwSpeed = heldWeapon->throwSpeed;
    CBaseEntity* pItem = CreateLooseItem(this, itemName.GetText());
    if (!pItem)
        return;
    // The first direction around the heading with room for the item.
    float a = std::atan2(heading.x, heading.z);
    CVector3D start = position;
    for (float k = 0.0f; k < FULL_TURN; k += THROW_ANGLE_STEP, a += THROW_ANGLE_STEP)
    {
        start = position +
                CVector3D(std::sin(a), 0.0f, std::cos(a)) * (GetRadius() * THROW_START_RADII);
        if (!SweepWalls(floor, position, start, pItem->GetRadius() * THROW_CLEARANCE, nullptr,
                        nullptr))
            break;
    }
    pItem->SetPositionNow(start);
    RestoreHeldState(pItem, itemName.GetText(), heldCondition, heldCharge);
    CVector3D e = heading + CVector3D(0.0f, THROW_LIFT, 0.0f);
    e.Normalize();
    pItem->SetPhysicsEnabled(true);
    pItem->throwerName = name;
    CVector3D launch = e * (throwSpeed / UsableFrameTime(frameTime));
    if (fStrength != 0.0f)
        launch = launch * fStrength;
    pItem->SetForce(launch);
    pItem->Update(0.0f);
    SetHeldItem(CKvoString(""));
    OnItemReleased(pItem);
    if (CSoundGroupManager::HasInstance())
        CSoundGroupManager::GetInstance()->PlayGroupSound(SOUND_GROUP_SWING, this, false, true,
                                                          nullptr);
}

void CCharacterEntity::ReleaseHeldItem(const CVector3D& vVelocity)
{
    if (!floor)
        return;
    if (carriedCharacter)
    {
        PutDownCarried();
        return;
    }
    // The lighter is never let go of this way.
    if (!heldWeapon || heldWeapon->itemName.GetLength() == 0 || heldWeapon->itemName == "lighter")
        return;
    const bool bDickhead = heldWeapon->itemName == DICKHEAD_ITEM;
    const CKvoString itemName = bDickhead ? CKvoString("wastebin") : heldWeapon->itemName;
    CBaseEntity* pItem = CreateLooseItem(this, itemName.GetText());
    if (!pItem)
        return;
    pItem->SetPositionNow(BoneWorldPoint(model, HAND_BONE, position));
    RestoreHeldState(pItem, itemName.GetText(), heldCondition, heldCharge);
    const CVector3D fallback =
        renderedFacing * -RELEASE_BACK_SPEED + CVector3D(0.0f, RELEASE_UP_SPEED, 0.0f);
    pItem->SetPhysicsEnabled(true);
    // It hurts nobody while it falls.
    pItem->hitsEntities = false;
    pItem->throwerName = name;
    pItem->SetRotationNow(rotation);
    const bool given = vVelocity.x != 0.0f || vVelocity.y != 0.0f || vVelocity.z != 0.0f;
    pItem->SetForce(given ? vVelocity / FALLBACK_FRAME_TIME
                          : fallback / UsableFrameTime(frameTime));
    pItem->Update(0.0f);
    SetHeldItem(CKvoString(""));
    if (!bDickhead)
        return;

    // The one who wore the waste bin gets free and runs off.
    CGameWorld* pWorld = CGameWorld::GetInstance();
    CBaseEntity* pWearer = pWorld->FindEntity(DICKHEAD_NAME, false);
    if (!pWearer)
    {
        pWearer = pWorld->CreateEntity(DICKHEAD_ITEM, nullptr, nullptr, floor);
        if (!pWearer)
            return;
        pWearer->name = DICKHEAD_NAME;
    }
    pWearer->SetPositionNow(FindFreeSpot(DICKHEAD_SPOT_RADII));
    pWearer->Activate();
    if (pWearer->ai)
    {
        pWearer->ai->IgnoreEntity(name.GetText(), DICKHEAD_IGNORE_SECONDS);
        pWearer->ai->Flee(position, GAIT_SPRINT);
    }
}

void CCharacterEntity::BreakFinisherWeaponAtHead()
{
    if (heldWeapon && heldWeapon->itemName.GetLength() > 0)
        SpawnDebris(DebrisSpawner::GetInstance(), heldWeapon->itemName,
                    BoneWorldPoint(model, "head", position));
    SetHeldItem(CKvoString(""));
    if (actions)
        actions->defaultName = "relax";
}

void CCharacterEntity::BreakHeldItem()
{
    const CVector3D point = BoneWorldPoint(model, HAND_BONE, position);
    const char* pszItem = heldWeapon ? TextOf(heldWeapon->itemName) : "";
    const bool bOfficeProperty = SameText(pszItem, "chair1") || SameText(pszItem, "chair2") ||
                                 SameText(pszItem, "chair3") || Contains(pszItem, "computer") ||
                                 Contains(pszItem, "picture");
    CGameStateManager* pStory = CGameStateManager::GetInstance();
    if (bOfficeProperty && pStory->m_state >= STORY_STATE_OFFICE_DAY &&
        pStory->m_state <= STORY_STATE_AT_DICKS_OFFICE)
        pStory->m_assetsCountdown = ASSETS_COUNTDOWN_START;
    CKvoList<CBaseEntity*>& made = CGameWorld::GetInstance()->pendingEntities;
    auto* pBefore = made.GetTail();
    SpawnDebris(DebrisSpawner::GetInstance(), CKvoString(pszItem), point);
    // The pieces fall from the hands: they never strike the one who held them.
    for (auto* pNode = pBefore ? pBefore->next : made.GetHead(); pNode; pNode = pNode->next)
        pNode->value->throwerName = name;
    if (model && model->IsInFrustum())
        CGameWorld::GetInstance()->ShakeView(BREAK_SHAKE_AMPLITUDE, BREAK_SHAKE_SECONDS);
    SetHeldItem(CKvoString(""));
}

bool CCharacterEntity::CanLeaveWeapon()
{
    if (!heldWeapon)
        return false;
    const char* pszCurrent = (actions && actions->current) ? TextOf(actions->current->name) : "";
    if (SameText(pszCurrent, TextOf(heldWeapon->leaveAction)))
        return false;
    if (heldWeapon->throwAction.GetLength() > 0 &&
        SameText(pszCurrent, TextOf(heldWeapon->throwAction)))
        return false;
    return true;
}

bool CCharacterEntity::HeldWeaponHasAttack() const
{
    return heldWeapon &&
           (heldWeapon->wideAttack.GetLength() > 0 || heldWeapon->directAttack.GetLength() > 0);
}

void CCharacterEntity::CarryEntity(CCharacterEntity* pCharacter)
{
    if (!pCharacter)
        return;
    pCharacter->isCarried = true;
    carriedCharacter = pCharacter;
    SetHeldItem(CKvoString(CARRY_ITEM));
}

void CCharacterEntity::PutDownCarried()
{
    CCharacterEntity* pCarried = carriedCharacter;
    if (!pCarried)
        return;
    pCarried->isCarried = false;
    if (pCarried->actions)
        pCarried->actions->PlayAction(CARRIED_END_ACTION, false);

    const float carriedRadius = pCarried->GetRadius();
    auto accepts = [&](const CVector3D& spot)
    {
        CTile* pCell = CellAt(floor, spot);
        return pCell && !pCell->blocked && !pCell->closed &&
               floor->IsPathClear(spot, position, carriedRadius);
    };
    // In front as the model stands; without a model, along the facing.
    CVector3D ahead = position + facing * PUT_DOWN_AHEAD;
    if (model)
        LocalToWorld(ahead, CVector3D(0.0f, 0.0f, PUT_DOWN_AHEAD));
    CVector3D spot = position;
    if (accepts(ahead))
        spot = ahead;
    else
        for (float b = 0.0f; b < PUT_DOWN_ANGLE_END; b += PUT_DOWN_ANGLE_STEP)
        {
            const CVector3D candidate =
                ahead + CVector3D(std::cos(b), 0.0f, std::sin(b)) * PUT_DOWN_RING;
            if (accepts(candidate))
            {
                spot = candidate;
                break;
            }
        }
    pCarried->SetPosition(spot);
    // Half-way between sideways and backward.
    pCarried->SetDirection((CVector3D(-facing.z, 0.0f, facing.x) - facing) * 0.5f);
    if (pCarried->ai)
        pCarried->ai->Wander(GAIT_WALK);
    SetHeldItem(CKvoString(""));
    carriedCharacter = nullptr;
}

void CCharacterEntity::PlayLeaveWeaponAction()
{
    if (heldWeapon && heldWeapon->itemName.GetLength() > 0 && actions)
        actions->PlayAction(heldWeapon->leaveAction.GetText(), false);
}

void CCharacterEntity::PlayThrowWeaponAction()
{
    if (heldWeapon && heldWeapon->itemName.GetLength() > 0 && actions)
        actions->PlayAction(heldWeapon->throwAction.GetText(), false);
}
