/*
 * The character's hands letting go and taking up: picking up the targeted object, dropping,
 * throwing and releasing the held item as a loose, flying entity, and the leave and throw
 * actions of the held item.
 */
#include "entities/CharacterEntity.h"

#include "V7R/IModel.h"
#include "app/sound/SoundGroupManager.h"
#include "entities/ActionController.h"
#include "entities/FloorQueries.h"
#include "player/Player.h"
#include "shared/maths/Matrix4x4.h"
#include "world/GameWorld.h"
#include "world/Scenario.h"
#include "world/WeaponDefinition.h"

#include <cmath>

namespace
{
// Played at the character when an item is thrown.
constexpr int SWING_SOUND_GROUP = 16;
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

float UsableFrameTime(float dt)
{
    return dt > 0.0f ? dt : FALLBACK_FRAME_TIME;
}

CVector3D HandPosition(IModel* pModel, const CVector3D& fallback)
{
    if (!pModel)
        return fallback;
    CMatrix4x4 mBone;
    mBone.Identity();
    pModel->GetBoneMatrix(&mBone, HAND_BONE);
    CMatrix4x4 mWorld;
    mWorld.Identity();
    if (const CMatrix4x4* pWorld = pModel->GetWorldMatrix())
        mWorld = *pWorld;
    return (mBone * mWorld).GetTranslation();
}

// The loose item of the held one, with its condition; null when it cannot be made.
CBaseEntity* CreateLooseItem(CCharacterEntity* pHolder, const char* pszName)
{
    CBaseEntity* pItem =
        CGameWorld::GetInstance()->CreateEntity(pszName, nullptr, nullptr, pHolder->floor);
    return pItem;
}
} // namespace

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
    SetHeldItem(pItem->typeName);
    heldCondition = pItem->health;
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
            const int cell = GetCellIndex(p);
            if (cell < 0 || !floor->GetTile(cell))
                continue;
            if (SweepWalls(floor, position, p, SPOT_SWEEP_RADIUS, nullptr, nullptr))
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
    const CVector3D spot = FindFreeSpot(DROP_SPOT_RADII);
    CVector3D toSpot = (spot - position).CutY();
    if (toSpot.GetSqrMagnitude() > 0.0f)
    {
        toSpot.Normalize();
        heading = toSpot;
        SetDirection(heading);
    }
    pItem->LoadWeaponDefinition(itemName.GetText());
    pItem->health = heldCondition;
    if (heldWeapon->placedOnFloor)
    {
        CVector3D grounded;
        pItem->AdjustToFloor(spot, grounded);
        pItem->SetPositionNow(spot);
        pItem->SetPosition(grounded);
        pItem->SetDirection(heading);
        OnItemReleased(pItem);
        if (static_cast<CBaseEntity*>(this) ==
            static_cast<CBaseEntity*>(CGameWorld::GetInstance()->player))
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
    pItem->LoadWeaponDefinition(itemName.GetText());
    pItem->health = heldCondition;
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
        CSoundGroupManager::GetInstance()->PlayGroupSound(SWING_SOUND_GROUP, this, false, true,
                                                          nullptr);
}

void CCharacterEntity::ReleaseHeldItem(const CVector3D& vVelocity)
{
    if (!floor)
        return;
    if (!heldWeapon || heldWeapon->itemName.GetLength() == 0 || heldWeapon->itemName == "lighter")
        return;
    const CKvoString itemName =
        heldWeapon->itemName == "dickhead" ? CKvoString("wastebin") : heldWeapon->itemName;
    CBaseEntity* pItem = CreateLooseItem(this, itemName.GetText());
    if (!pItem)
        return;
    pItem->SetPositionNow(HandPosition(model, position));
    pItem->LoadWeaponDefinition(itemName.GetText());
    pItem->health = heldCondition;
    const CVector3D fallback =
        renderedFacing * -RELEASE_BACK_SPEED + CVector3D(0.0f, RELEASE_UP_SPEED, 0.0f);
    pItem->SetPhysicsEnabled(true);
    pItem->hitsEntities = false;
    pItem->throwerName = name;
    pItem->SetRotationNow(rotation);
    const bool given = vVelocity.x != 0.0f || vVelocity.y != 0.0f || vVelocity.z != 0.0f;
    pItem->SetForce(given ? vVelocity / FALLBACK_FRAME_TIME
                          : fallback / UsableFrameTime(frameTime));
    pItem->Update(0.0f);
    SetHeldItem(CKvoString(""));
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
