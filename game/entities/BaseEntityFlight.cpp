// The entity base's thrown-object flight: switching flight on and off, integrating the force,
// and the hits of a flight (see BaseEntity.h). The flight step itself is a stand-in until the
// floor queries exist: a flying entity does not move.
#include "entities/BaseEntity.h"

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

void CBaseEntity::UpdateFlight() {}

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
    return true;
}

bool CBaseEntity::OnHitPolygon(CPolygon* pPolygon, const CVector3D& hit, const CVector3D& normal)
{
    return true;
}

void CBaseEntity::OnHitEntity(CBaseEntity* pEntity) {}

void CBaseEntity::PlayImpactSound() {}
