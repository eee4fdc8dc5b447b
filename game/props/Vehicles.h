/*
 * The helicopter with its tail and the van. The helicopter's body is spread over the
 * Helicopter*.cpp files, the tail's is in HeliTail.cpp, the van's in Van.cpp.
 */
#pragma once

#include "entities/BaseEntity.h"
#include "entities/DynamicCollisionEntity.h"

#include <cstdint>

class IFunctor;
class IRenderDevice;

// One tracer bullet of the helicopter's ring: free while its owner is null.
struct STTracerShot
{
    IRenderDevice* owner = nullptr; // the render device while it flies
    CVector3D start = CVector3D(0.0f, 0.0f, 0.0f);
    CVector3D end = CVector3D(0.0f, 0.0f, 0.0f);
    CVector3D direction = CVector3D(0.0f, 0.0f, 0.0f); // end - start, normalised
    float progress = 0.0f;                             // 0 at firing, 1 at the end
};

// The villain's helicopter on the roof: it arrives along a curve, hovers and sweeps, lands,
// takes off on strafing runs firing tracers, flies away, or is shot down and crashes. The
// flight states are in HelicopterFlight.cpp, the tracers in HelicopterTracers.cpp, the hit
// and the fall in HelicopterShotHit.cpp.
class CHelicopter : public CDynamicCollisionEntity
{
  public:
    // Flight states.
    static constexpr int32_t HOLD = 0;
    static constexpr int32_t ARRIVE = 1;
    static constexpr int32_t HOVER = 2;
    static constexpr int32_t DESCEND = 3;
    static constexpr int32_t LANDED = 4;
    static constexpr int32_t STRAFE = 5;
    static constexpr int32_t FALLING = 6;
    static constexpr int32_t FLY_AWAY = 7;
    // The state the player sets when he jumps onto it.
    static constexpr int32_t STATE_PLAYER_JUMPED = LANDED;
    static constexpr int SHOT_COUNT = 20;
    // Seconds of hovering before it descends.
    static constexpr float HOVER_SECONDS = 10.0f;

    CHelicopter();

    // --- Overrides, in the base's order ---------------------------------------------------
    void UpdateMovement() override;
    void Init(const char* pszTypeName) override;
    // Also stops the rotor loop and sets down the agents on its ledge.
    void Kill() override;
    void Update(float dt) override;
    // It never breaks into debris this way.
    void BreakIntoPieces() override;
    // The plain entity forms: its collision polygons stay where it was placed.
    void SetPosition(const CVector3D& value) override;
    void SetPositionNow(const CVector3D& value) override;
    void SetRotation(const CVector3D& value) override;
    void SetRotationNow(const CVector3D& value) override;
    void OnActionFrame(const char* pszAction, int frame) override;
    void OnActionChanged(const char* pszOldAction, const char* pszNewAction) override;
    // Blows do nothing.
    void TakeHit(float damage, CBaseEntity* pAttacker, const CVector3D& from) override;
    // The landed footprint.
    void OccupyCurrentTile() override;
    bool CanOccupyArea(const CVector3D& minimum, const CVector3D& maximum, bool strict) override;

    // --- Called by the sequences and the player -------------------------------------------
    // Arrives at the target along a curve bent 100 above or below the midpoint.
    virtual void FlyTo(const CVector3D& target);
    // Starts the leaving flight unless it already leaves.
    virtual void FlyAway();
    // The player's explosive shot has hit it (HelicopterShotHit.cpp).
    virtual void OnShotHit();

    // --- Plain operations -----------------------------------------------------------------
    // The rotor loop plays only with a living player, no fade, no game over and not in the
    // silent phase of the building's explosion.
    void StartRotorLoop();
    void StopRotorLoop();
    // From where it is to the far side of the roof.
    void StartStrafingRun();
    // The point of the current flight's curve at progress t.
    CVector3D FlightPoint(float t) const;
    // The tracers: firing, flying, drawing and hitting (HelicopterTracers.cpp).
    void UpdateShots(float dt);
    void FireShot();
    void FlyTracer(STTracerShot& shot, float dt);
    void HitAlongTracer(const STTracerShot& shot);

    // --- Fields, in their fixed order -----------------------------------------------------
    STTracerShot shots[SHOT_COUNT];
    CVector3D flightStart = CVector3D(0.0f, 0.0f, 0.0f);
    CVector3D flightControl = CVector3D(0.0f, 0.0f, 0.0f);
    CVector3D flightEnd = CVector3D(0.0f, 0.0f, 0.0f);
    float flightProgress = 0.0f;
    float approachCountdown = HOVER_SECONDS; // the hover time left, seconds
    int32_t state = HOLD;                    // the flight state
    float shotTimer = 0.05f;                 // seconds until the next shot
    int32_t nextShot = 0;                    // where the search for a free record starts
    uint8_t approaching = 0;                 // the firing flag: tracers fly while set
    uint8_t leftMuzzle = 0;                  // the left gun fires next
    int32_t loopSource = -1;                 // the rotor loop's OpenAL source; -1 none

  private:
    // The agents seated on its ledge stand on their own again.
    void SetDownLedgeRiders();
    // Each flight state's step (HelicopterFlight.cpp).
    void Arrive();
    void HoverAndSweep();
    void Descend();
    void Strafe();
    void Fall();
    void LeaveAway();
    // Faces the horizontal way from the curve point at t to the one a tenth further on.
    void FaceAlongCurve(float t);
};

// The tail piece that falls onto Arnold during the helicopter's crash and burns where it lands
// (HeliTail.cpp).
class CHeliTail : public CBaseEntity
{
  public:
    CHeliTail();

    // Stops its fire loop first.
    void Kill() override;
    // The fall.
    void Update(float dt) override;
    void SetPhysicsEnabled(bool on) override;
    void BreakIntoPieces() override;
    bool CanOccupyTile(CTile* pCell) override;
    // It never marks cells.
    void OccupyCurrentTile() override;
    void RestoreSpawnState() override;

    void StopFireLoop();

    int32_t fireLoopSource = -1; // OpenAL source of its fire loop; -1 none
    uint8_t landed = 0;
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
