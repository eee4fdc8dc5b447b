/*
 * Potted plants: every blow rustles and shakes a few leaves off, and enough of them break the
 * pot into pieces.
 */
#include "props/Furniture.h"

#include "entities/Debris.h"
#include "entities/DebrisSpawner.h"
#include "props/BreakableFurniture.h"

namespace
{
constexpr float PLANT_NOISE = 100.0f;
constexpr float HIT_SHAKE_SECONDS = 0.15f;
constexpr float BREAK_SHAKE_SECONDS = 0.25f;
constexpr int NO_SOUND = -1; // not shared: a break without a sound
} // namespace

void CPlant::TakeHit(float damage, CBaseEntity*, const CVector3D&)
{
    const STBlowRules rules = {PLANT_NOISE, HIT_SHAKE_SECONDS, false, false, true};
    TakeBreakableBlow(*this, rules, damage);
}

void CPlant::BreakIntoPieces()
{
    ReactToBreak(*this, BREAK_SHAKE_SECONDS, NO_SOUND, true);
    SpawnPlantDebris(DebrisSpawner::HasInstance() ? DebrisSpawner::GetInstance() : nullptr,
                     typeName, position);
}

bool CPlant::CanOccupyArea(const CVector3D&, const CVector3D&, bool)
{
    return true;
}
