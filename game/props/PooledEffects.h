/*
 * The short-lived effects the world keeps in its pools: floor and wall splats, shots and foam
 * puffs. Each restores its own state when it is given back to its pool. The bodies are in
 * FloorSplat.cpp, WallSplat.cpp, Shot.cpp and Foam.cpp.
 */
#pragma once

#include "entities/BaseEntity.h"
#include "shared/KvoString.h"

// Where a shot or a foam puff flies: from its start to its end, `length` the horizontal
// distance between them.
struct STProjectilePath
{
    CVector3D start{0.0f, 0.0f, 0.0f};
    CVector3D end{0.0f, 0.0f, 0.0f};
    float length = 0.0f;
    float travelled = 0.0f;
};

// Blood on the floor: grows, rests, shrinks away, and goes early once it has been out of view.
class CFloorSplat : public CBaseEntity
{
  public:
    // A splat of this lifetime or more is never culled for being out of view.
    static constexpr float KEPT_LIFETIME = 1000.0f;
    static constexpr float DEFAULT_LIFETIME = 100.0f;

    CFloorSplat();

    void UpdateMovement() override;
    void Init(const char* pszTypeName) override;
    void ResetForPool() override;

    // Play clock of the last bloody footstep of any floor splat.
    static inline float s_LastFootstepClock = -100.0f;

    float splatLifetime = DEFAULT_LIFETIME; // governs growing and shrinking, seconds
    float age = 0.0f;                       // seconds since it was placed
    float unseenTime = 0.0f;                // seconds out of view after it was first seen
    CVector3D scale{0.2f, 1.0f, 0.2f};      // the decal's size
    bool seen = false;                      // it has been in view at least once

  private:
    void PlayBloodyFootstep();
};

// Blood running down a wall, gone 5 s after it leaves the view.
class CWallSplat : public CBaseEntity
{
  public:
    CWallSplat();

    void UpdateMovement() override;
    void Init(const char* pszTypeName) override;
    void ResetForPool() override;

    float age = 0.0f; // seconds out of view
    CVector3D modelScale{1.0f, 1.0f, 1.0f};
};

class CShot : public CBaseEntity
{
  public:
    static constexpr float SPEED = 500.0f;
    // What the blast reaches.
    static constexpr float BLAST_RADIUS = 40.0f;
    static constexpr int TRAIL_COUNT = 2;

    CShot();

    void UpdateMovement() override;
    void StopEffects() override;
    void Init(const char* pszTypeName) override;
    void ResetForPool() override;

    // What the shot does where it stops.
    void Explode();
    // The shooter by name (registered or still pending); null without a floor or when hidden.
    CBaseEntity* FindShooter();

    STProjectilePath path;
    bool explosive = false; // the player's helicopter shot
    CKvoString shooterName; // who fired it
    float lastTestClock = 0.0f;
    CVector3D lastTestPoint{0.0f, 0.0f, 0.0f};
    int trailEffects[TRAIL_COUNT] = {-1, -1};

  private:
    bool IsMuzzleBehindWall(CBaseEntity* pShooter);
    // The nearest living entity the segment runs into, and where; null for none.
    CBaseEntity* FindCharacterOnSegment(CBaseEntity* pShooter, const CVector3D& to, CVector3D& hit);
    void AlertAround(const CVector3D& point);
    void BlastSurroundings(CBaseEntity* pShooter);
};

class CFoam : public CBaseEntity
{
  public:
    CFoam();

    void UpdateMovement() override;
    void StopEffects() override;
    void Init(const char* pszTypeName) override;
    void ResetForPool() override;

    // What a puff does where it stops.
    void Finish();

    // Play clock of the last splash of any puff.
    static inline float s_LastSplashClock = -100.0f;

    STProjectilePath path;
    CBaseEntity* sprayer = nullptr; // who holds the extinguisher
    CKvoString targetName;          // the entity it will hit; "" for none
    int sprayEffect = -1;
    int secondEffect = -1;
    float speed = 200.0f; // fixed per puff

  private:
    void PlanFirstFrame();
};
