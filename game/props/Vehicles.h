/*
 * The helicopter with its tail and the van. The helicopter and its tail are stand-ins that
 * carry their base class, kind and starting values; the van's body is in Van.cpp.
 */
#pragma once

#include "entities/BaseEntity.h"
#include "entities/DynamicCollisionEntity.h"

#include <cstdint>

class IFunctor;

class CHelicopter : public CDynamicCollisionEntity
{
  public:
    // The state the player sets when he jumps onto it.
    static constexpr int32_t STATE_PLAYER_JUMPED = 4; // not shared: its own flight state

    CHelicopter();

    // Starts the leaving flight unless it already leaves.
    virtual void FlyAway();
    // The player's explosive shot has hit it (HelicopterShotHit.cpp).
    virtual void OnShotHit();

    uint8_t approaching = 0;        // set by the landing steps
    float approachCountdown = 0.0f; // seconds; counted down by its update
    int32_t state = 0;
};

class CHeliTail : public CBaseEntity
{
};

// The agents' van: a scripted sequence drives it along a curve to the building, where it
// brakes, opens its doors and calls the sequence back to let the agents out (Van.cpp).
class CVan : public CBaseEntity
{
  public:
    // Drive states.
    static constexpr int32_t PARKED = 0;
    static constexpr int32_t DRIVING = 1;
    static constexpr int32_t ARRIVED = 2;

    CVan();
    ~CVan() override;

    void UpdateMovement() override;
    void Init(const char* pszTypeName) override;
    void Update(float dt) override;
    void BreakIntoPieces() override;
    void OnActionChanged(const char* pszOldAction, const char* pszNewAction) override;

    // Drives from where it stands to the destination; the van owns the callback, called once
    // on arrival.
    virtual void DriveTo(const CVector3D& destination, IFunctor* pOnArrival);
    // One step along the curve; the arrival at its end.
    void UpdateDrive();

    CVector3D driveStart = CVector3D(0.0f, 0.0f, 0.0f);
    CVector3D driveControl = CVector3D(0.0f, 0.0f, 0.0f);
    CVector3D driveEnd = CVector3D(0.0f, 0.0f, 0.0f);
    float driveProgress = 0.0f;    // 0 to 1 along the curve
    IFunctor* onArrival = nullptr; // owned
    int32_t driveState = PARKED;
    int32_t engineSource = -1; // the engine loop's OpenAL source; -1 none

  private:
    void Arrive();
};
