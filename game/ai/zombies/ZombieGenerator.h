/*
 * CZombieGenerator: an invisible entity that keeps zombies coming. At random intervals it makes
 * a running zombie at one of its start points and sends it along that point's entry curve
 * into the level, as long as the floor holds fewer than 30 zombies. The story makes the roof's
 * one in code (no floor file names it) and kills it when the scene is over.
 */
#pragma once

#include "entities/BaseEntity.h"
#include "shared/KvoVector.h"
#include "shared/maths/Vector3D.h"

#include <cstdint>

class CZombieGenerator : public CBaseEntity
{
  public:
    static constexpr float DEFAULT_INTERVAL = 0.5f; // seconds
    // The delay after a spawn is this share of the interval, up to the whole of it.
    static constexpr float SHORTEST_DELAY_SHARE = 0.65f;
    // No spawn while the floor holds this many zombies.
    static constexpr unsigned int FULL_FLOOR_ZOMBIES = 30;
    static constexpr float ENTRY_SPEED = 0.75f; // curve progress per second
    static constexpr int32_t NO_LIMIT = -1;

    CZombieGenerator();

    // The spawn step; replaces the entity update entirely.
    void Update(float dt) override;

    // Adds an entry curve: where the zombie appears, the bend and where it leaves the curve.
    void AddEntry(const CVector3D& start, const CVector3D& control, const CVector3D& end);

    // Parallel: entry curve i is (start i, control i, end i).
    CKvoVector<CVector3D> startPoints;
    CKvoVector<CVector3D> controlPoints;
    CKvoVector<CVector3D> endPoints;
    float countdown = 0.0f; // seconds to the next spawn; the first comes on the first update
    float interval = DEFAULT_INTERVAL;
    int32_t maximum = NO_LIMIT; // zombies made at most, when above 0
    int32_t spawnedCount = 0;
};
