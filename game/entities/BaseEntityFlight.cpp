// The entity base's thrown-object flight: switching flight on and off, integrating the force,
// the flight step with its wall and floor hits, bounces and settling, and the hits of a flight
// (see BaseEntity.h).
#include "entities/BaseEntity.h"

#include "entities/FloorQueries.h"
#include "shared/Timer.h"
#include "shared/maths/MathHelpers.h"
#include "world/GameWorld.h"
#include "world/Scenario.h"
#include "world/WeaponDefinition.h"

#include <cmath>
#include <cstdlib>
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

// The floor's storey, from its file name "floorN.ssd"; 0 when it does not say.
int FloorIndex(const CScenario* pFloor)
{
    const char* pszName = pFloor->name.GetText();
    const char* pszDigits = pszName ? std::strpbrk(pszName, "0123456789") : nullptr;
    return pszDigits ? std::atoi(pszDigits) : 0;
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
    else if (candidate.y <= -STOREY_HEIGHT * static_cast<float>(FloorIndex(floor)))
    {
        BreakIntoPieces();
        Kill();
        return;
    }

    // 3. Walls and floors, sampled every thirtieth of a second.
    if (now - sampleTime1 > WALL_SAMPLE_INTERVAL || now < sampleTime1)
    {
        sampleTime1 = now;
        samplePosition1 = position;
        CVector3D contact, normal;
        CPolygon* pPolygon =
            SweepWalls(floor, samplePosition1, candidate, flightRadius, &contact, &normal);
        bool hit = pPolygon != nullptr;
        if (!hit)
        {
            // The floor under the sphere: a ray from the sample to the bottom of the sphere.
            const CVector3D bottom = candidate - CVector3D(0.0f, flightRadius, 0.0f);
            pPolygon = RayFloors(floor, samplePosition1, bottom, &contact);
            hit = pPolygon != nullptr;
            normal = CVector3D(0.0f, 1.0f, 0.0f);
        }
        if (hit)
        {
            noiseLevel = IMPACT_NOISE;
            ++hitCount;
            if (floorSplatOnHit && normal.y > FLOOR_NORMAL_Y)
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
                    return;
                }
            }
            else if (bounce)
            {
                SetPositionNow(contact + normal * (flightRadius * SURFACE_CLEARANCE));
                CVector3D v = stepDisplacement;
                v.Normalize();
                CVector3D reflected = v - normal * (2.0f * (v * normal));
                reflected.Normalize();
                const CVector3D bounced = reflected * (force.GetMagnitude() * bounceFactor);
                IntegrateForce(bounced, candidate, frameTime, FLIGHT_STEP_CAP);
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
    // The floor's polygons carry no owning entity yet: every polygon is floor or free wall.
    return true;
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
        BreakIntoPieces();
        Kill();
    }
    return true;
}

void CBaseEntity::OnHitEntity(CBaseEntity* pEntity) {}

void CBaseEntity::PlayImpactSound() {}
