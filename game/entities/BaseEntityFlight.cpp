// The entity base's thrown-object flight: switching flight on and off, integrating the force,
// the flight step with its wall and floor hits, bounces and settling, and the hits of a flight
// (see BaseEntity.h).
#include "entities/BaseEntity.h"

#include "sound/SoundGroupManager.h"
#include "entities/Debris.h"
#include "entities/DebrisSpawner.h"
#include "entities/FloorQueries.h"
#include "props/Building.h"
#include "props/Walls.h"
#include "shared/maths/Polygon.h"
#include "shared/Timer.h"
#include "shared/maths/MathHelpers.h"
#include "world/GameWorld.h"
#include "floor/Scenario.h"
#include "supply/WeaponDefinition.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace
{
// Longest step of one integration.
constexpr float FLIGHT_STEP_CAP = 800.0f;
// Half the side of the floor grid: beyond it the item is outside the building.
constexpr float GRID_HALF_EXTENT = 336.0f;
// Inside the grid, an item below this height fell through the floor.
constexpr float LOWEST_INDOOR_HEIGHT = -10.0f;
// Height of one storey: the ground outside lies this far below floor k, k times.
constexpr float STOREY_HEIGHT = 56.0f;
// Seconds between two wall samples.
constexpr float WALL_SAMPLE_INTERVAL = 0.0333f;
// Seconds between two entity samples.
constexpr float ENTITY_SAMPLE_INTERVAL = 0.05f;
// A thrown item hurts what it hits by this much, and wears three times its wear per hit.
constexpr float ENTITY_HIT_DAMAGE = 20.0f;
constexpr float ENTITY_WEAR_FACTOR = 3.0f;
// A resting or bounced item keeps this much more than its radius from the surface.
constexpr float SURFACE_CLEARANCE = 1.05f;
// Loudness of an impact.
constexpr float IMPACT_NOISE = 100.0f;
// A hit normal steeper than this is the floor.
constexpr float FLOOR_NORMAL_Y = 0.9f;
constexpr float SPLAT_LIFT = 0.1f;
// A settle axis this close to its resting angle counts as settled.
constexpr float SETTLE_TOLERANCE = 0.05f;
constexpr float PI = 3.14159265f;

bool IsNumber(const CVector3D& v)
{
    return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}

bool InsideGrid(const CVector3D& v)
{
    return v.x > -GRID_HALF_EXTENT && v.x < GRID_HALF_EXTENT && v.z > -GRID_HALF_EXTENT &&
           v.z < GRID_HALF_EXTENT;
}

float WrapToHalfTurn(float angle)
{
    while (angle > PI)
        angle -= 2.0f * PI;
    while (angle <= -PI)
        angle += 2.0f * PI;
    return angle;
}

float& Axis(CVector3D& v, int bit)
{
    return bit == 1 ? v.x : (bit == 2 ? v.y : v.z);
}

float AxisOf(const CVector3D& v, int bit)
{
    return bit == 1 ? v.x : (bit == 2 ? v.y : v.z);
}

constexpr int AXIS_BITS[] = {1, 2, 4};

CBaseEntity* PolygonOwner(const CPolygon* pPolygon)
{
    return pPolygon ? static_cast<CBaseEntity*>(pPolygon->GetOwner()) : nullptr;
}

} // namespace
void CBaseEntity::SetPhysicsEnabled(bool on)
{
    if (flying == on)
        return;
    Detach();
    force = CVector3D(0.0f, 0.0f, 0.0f);
    flying = on;
    sampleTime1 = sampleTime2 = 0.0f;
    hitCount = 0;
    settling = false;
    polygonHitDone = false;
    if (on)
        samplePosition1 = samplePosition2 = position;
}

void CBaseEntity::SetFlightParameters(int maxBounceCount, int spin, const CVector3D& spinRate,
                                      float radiusInFlight, float bounce, int settle,
                                      const CVector3D& settleTo, int settleAfter, bool hitEntities,
                                      bool splatsOnFloor)
{
    maxBounces = maxBounceCount;
    spinFlags = spin;
    spinRates = spinRate;
    flightRadius = radiusInFlight;
    bounceFactor = bounce;
    settleFlags = settle;
    settleRotation = settleTo;
    bouncesBeforeSettling = settleAfter;
    hitsEntities = hitEntities;
    floorSplatOnHit = splatsOnFloor;
    noSpin = false;
    killOnLanding = true;
    usableOnLanding = false;
}

void CBaseEntity::UpdateFlight()
{
    if (!flying)
        return;
    if (!IsNumber(position))
    {
        Kill();
        return;
    }
    if (!floor)
        return;
    const float now = CTimer::GetInstance().m_fClock.load();

    // 1. Gravity, then the candidate position of this step.
    force += CVector3D(0.0f, gravity * mass, 0.0f);
    CVector3D candidate;
    IntegrateForce(force, candidate, frameTime, FLIGHT_STEP_CAP);

    // 2. Lost items: fallen through the floor, or out of the building.
    if (!IsNumber(candidate))
    {
        Kill();
        return;
    }
    if (InsideGrid(candidate))
    {
        if (candidate.y < LOWEST_INDOOR_HEIGHT)
        {
            Kill();
            return;
        }
    }
    else
    {
        // Out of a window: it falls to the ground outside, storeys below the current floor.
        const CScenario* pCurrent = CGameWorld::GetInstance()->currentScenario;
        if (!pCurrent)
        {
            Kill();
            return;
        }
        if (candidate.y <= -STOREY_HEIGHT * static_cast<float>(pCurrent->floorIndex))
        {
            BreakIntoPieces();
            Kill();
            return;
        }
    }

    // 3. Walls and floors, sampled every thirtieth of a second.
    bool wallHit = false;
    if (now - sampleTime1 > WALL_SAMPLE_INTERVAL || now < sampleTime1)
    {
        sampleTime1 = now;
        samplePosition1 = position;
        // Walls and floors in one sweep; the normal is the polygon's, so a stair step or a
        // sloped piece bounces by its own slope.
        CVector3D contact, normal;
        CPolygon* pPolygon = floor->SweepSphere(samplePosition1, candidate, flightRadius, &contact,
                                                &normal, true, CScenario::SURFACE_ALL, nullptr);
        if (pPolygon)
        {
            wallHit = true;
            noiseLevel = IMPACT_NOISE;
            CGameWorld* pWorld = CGameWorld::GetInstance();
            pWorld->MakeNoise(position, IMPACT_NOISE,
                              pWorld->FindEntity(throwerName.GetText(), false));
            ++hitCount;
            const CBaseEntity* pSurface = PolygonOwner(pPolygon);
            if (floorSplatOnHit && normal.y > FLOOR_NORMAL_Y && pSurface &&
                pSurface->kind == EEntityKind::Floor)
                CGameWorld::GetInstance()->SpawnFloorSplat(contact +
                                                           CVector3D(0.0f, SPLAT_LIFT, 0.0f));
            if (!InsideGrid(position))
            {
                BreakIntoPieces();
                Kill();
                return;
            }
            const bool bounce = OnHitPolygon(pPolygon, contact, normal);
            if (killed)
                return;
            if (settleFlags != 0 && hitCount >= bouncesBeforeSettling)
                settling = true;
            if (hitCount > maxBounces)
            {
                candidate = contact + normal * (flightRadius * SURFACE_CLEARANCE);
                force = CVector3D(0.0f, 0.0f, 0.0f);
                const bool lands = maxBounces <= 0 || CanSettle(pPolygon);
                if (killed)
                    return;
                if (lands)
                {
                    if (settling)
                    {
                        CVector3D rest = rotation;
                        for (int bit : AXIS_BITS)
                            if (settleFlags & bit)
                                Axis(rest, bit) = AxisOf(settleRotation, bit);
                        SetRotation(rest);
                        rotationMode = 2;
                    }
                    CVector3D grounded;
                    AdjustToFloor(position, grounded);
                    SetPosition(grounded);
                    SetPhysicsEnabled(false);
                    if (usableOnLanding)
                        SetUsable(true);
                    if (killOnLanding)
                        Kill();
                    // Landed on furniture: it rides along when that moves or breaks.
                    CBaseEntity* pOwner = PolygonOwner(pPolygon);
                    if (!killed && pOwner && pOwner->kind != EEntityKind::Wall &&
                        pOwner->kind != EEntityKind::Floor &&
                        pOwner->kind != EEntityKind::DoorFrame)
                        AttachTo(pOwner->name.GetText());
                    return;
                }
            }
            else if (bounce)
                Bounce(contact, normal, candidate);
        }
    }

    // 4. Entities in the way, sampled every twentieth of a second.
    if (!wallHit && hitsEntities &&
        (now - sampleTime2 > ENTITY_SAMPLE_INTERVAL || now < sampleTime2))
    {
        sampleTime2 = now;
        samplePosition2 = position;
        CVector3D contact, normal;
        if (CBaseEntity* pHit = FindEntityInFlight(samplePosition2, candidate, &contact, &normal))
        {
            CGameWorld* pWorld = CGameWorld::GetInstance();
            const bool spared = pHit->name == throwerName || pHit == pWorld->GetPlayerEntity();
            if (!spared)
            {
                if (CSoundGroupManager::HasInstance())
                    CSoundGroupManager::GetInstance()->PlayGroupSound(SOUND_GROUP_IMPACT_FLOOR,
                                                                      this, false, true, nullptr);
                hitsEntities = false;
                OnHitEntity(pHit);
                if (killed)
                    return;
                if (pHit->kind != EEntityKind::OfficeWorker && pHit->kind != EEntityKind::Zombie)
                    pHit->Push(this, candidate);
                Bounce(contact, normal, candidate);
            }
        }
    }

    // 5. Spin, or turn toward the resting orientation.
    CVector3D turned = rotation;
    if (settling)
    {
        const CVector3D target = turned;
        CVector3D goal = target;
        for (int bit : AXIS_BITS)
            if (settleFlags & bit)
                Axis(goal, bit) = AxisOf(settleRotation, bit);
        turned = LerpVector(target, goal, turnSpeed * frameTime);
        for (int bit : AXIS_BITS)
            if (!(settleFlags & bit))
                Axis(turned, bit) = AxisOf(target, bit);
    }
    else if (!noSpin)
    {
        const float spin = stepDisplacement.GetMagnitude() * frameTime;
        for (int bit : AXIS_BITS)
            if (spinFlags & bit)
                Axis(turned, bit) =
                    WrapToHalfTurn(AxisOf(turned, bit) + spin * AxisOf(spinRates, bit));
    }

    // 6.
    SetRotationNow(turned);
    SetPositionNow(candidate);
}

void CBaseEntity::Bounce(const CVector3D& contact, const CVector3D& normal, CVector3D& candidate)
{
    SetPositionNow(contact + normal * (flightRadius * SURFACE_CLEARANCE));
    CVector3D v = stepDisplacement;
    v.Normalize();
    CVector3D reflected = v - normal * (2.0f * (v * normal));
    reflected.Normalize();
    const CVector3D bounced = reflected * (force.GetMagnitude() * bounceFactor);
    IntegrateForce(bounced, candidate, frameTime, FLIGHT_STEP_CAP);
}

CBaseEntity* CBaseEntity::FindEntityInFlight(const CVector3D& from, const CVector3D& to,
                                             CVector3D* pContact, CVector3D* pNormal)
{
    CVector3D path = to - from;
    const float length = path.GetMagnitude();
    const float step = flightRadius > 0.0f ? flightRadius : length;
    if (length > 0.0f)
        path = path / length;
    // Points along the way, one radius apart; the first with a hit holds the nearest one.
    for (float along = 0.0f;; along += step)
    {
        const CVector3D point = from + path * std::min(along, length);
        CBaseEntity* pBest = nullptr;
        float bestDistance = 0.0f;
        for (auto* pEntry = floor->entitiesByName.GetHead(); pEntry; pEntry = pEntry->next)
        {
            CBaseEntity* pOther = pEntry->value;
            if (!pOther || pOther == this || pOther->killed || pOther->hidden ||
                pOther->health <= 0.0f || pOther->IgnoresCollisionWith(nullptr))
                continue;
            const CVector3D centre = pOther->position + CVector3D(0.0f, pOther->heightOffset, 0.0f);
            CVector3D direction;
            if (!SphereOverlap(point, flightRadius, centre, pOther->GetRadius(), &direction,
                               nullptr))
                continue;
            const float distance = CVector3D::SqrDist(from, centre);
            if (!pBest || distance < bestDistance)
            {
                pBest = pOther;
                bestDistance = distance;
                *pNormal = direction * -1.0f;
                *pContact = centre - direction * pOther->GetRadius();
            }
        }
        if (pBest)
            return pBest;
        if (along >= length)
            return nullptr;
    }
}

void CBaseEntity::IntegrateForce(const CVector3D& value, CVector3D& out, float dt, float cap)
{
    force = value;
    velocity = force / mass;
    stepDisplacement = velocity * dt;
    const float length = stepDisplacement.GetMagnitude();
    if (length > cap)
        stepDisplacement = stepDisplacement * (cap / length);
    out = position + stepDisplacement * dt;
}

bool CBaseEntity::CanSettle(CPolygon* pPolygon)
{
    if (settling)
        for (int bit : AXIS_BITS)
            if ((settleFlags & bit) &&
                std::fabs(AxisOf(rotation, bit) - AxisOf(settleRotation, bit)) > SETTLE_TOLERANCE)
                return false;
    CBaseEntity* pOwner = PolygonOwner(pPolygon);
    if (!pOwner || pOwner->kind == EEntityKind::Floor || pOwner->kind != EEntityKind::Wall ||
        std::strstr(pOwner->typeName.GetText(), "lift"))
        return true;
    // Against a plain wall it never rests; one that keeps hitting walls is lost.
    if (hitCount > 2 * maxBounces)
        Kill();
    return false;
}

bool CBaseEntity::OnHitPolygon(CPolygon* pPolygon, const CVector3D& hit, const CVector3D& normal)
{
    // Only the first polygon of a flight wears the item.
    if (polygonHitDone)
        return true;
    polygonHitDone = true;
    const CWeaponDefinition* pDefinition =
        CGameWorld::GetInstance()->FindWeaponDefinition(typeName.GetText());
    if (!pDefinition)
        return true;
    PlayImpactSound();
    health -= pDefinition->wearPerHit;
    if (health <= 0.0f)
    {
        SpawnDebris(DebrisSpawner::HasInstance() ? DebrisSpawner::GetInstance() : nullptr,
                    pDefinition->itemName, position);
        Kill();
    }
    CBaseEntity* pOwner = PolygonOwner(pPolygon);
    if (!pOwner)
        return true;
    if (pOwner->typeName == "exteriorwindow")
    {
        auto* pWindow = dynamic_cast<CExteriorWindow*>(pOwner);
        if (pWindow && pWindow->glassPolygons.Contains(pPolygon))
        {
            CVector3D direction = stepDisplacement;
            direction.Normalize();
            // A window that shatters lets the item fly on through it.
            return !pWindow->ShatterGlass(direction);
        }
        return true;
    }
    if (std::strstr(pOwner->typeName.GetText(), "crystal"))
    {
        pOwner->TakeHit(pDefinition->damage, this, position);
        return pOwner->health > 0.0f;
    }
    if (pOwner->kind == EEntityKind::Door)
    {
        auto* pDoor = dynamic_cast<CDoor*>(pOwner);
        if (pDoor)
            pDoor->pushSpeed = CDoor::THROWN_PUSH_SPEED;
        pOwner->Push(this, hit);
        if (pDoor)
            pDoor->pushSpeed = CDoor::PUSH_SPEED;
    }
    return true;
}

void CBaseEntity::OnHitEntity(CBaseEntity* pEntity)
{
    if (!pEntity)
        return;
    if (pEntity->kind == EEntityKind::OfficeWorker || pEntity->kind == EEntityKind::Zombie ||
        pEntity->kind == EEntityKind::DynamicCollision)
        pEntity->TakeHit(ENTITY_HIT_DAMAGE, this, renderedPosition);
    const CWeaponDefinition* pDefinition =
        CGameWorld::GetInstance()->FindWeaponDefinition(typeName.GetText());
    if (!pDefinition)
        return;
    health -= ENTITY_WEAR_FACTOR * pDefinition->wearPerHit;
    if (health <= 0.0f)
    {
        SpawnDebris(DebrisSpawner::HasInstance() ? DebrisSpawner::GetInstance() : nullptr,
                    pDefinition->itemName, position);
        Kill();
    }
}

void CBaseEntity::PlayImpactSound()
{
    int group = SOUND_GROUP_IMPACT_FLOOR;
    if (typeName == "can1")
        group = SOUND_GROUP_CAN;
    else if (typeName == "whiskybottle")
        group = SOUND_GROUP_BOTTLE_BREAK;
    else if (typeName == "cup")
        group = SOUND_GROUP_CUP;
    else if (const CWeaponDefinition* pDefinition =
                 CGameWorld::GetInstance()->FindWeaponDefinition(typeName.GetText());
             pDefinition && pDefinition->hitSoundGroup == 0)
        group = SOUND_GROUP_PHYSICS_IMPACT_METAL;
    if (CSoundGroupManager::HasInstance())
        CSoundGroupManager::GetInstance()->PlayGroupSound(group, this, false, true, nullptr);
}
