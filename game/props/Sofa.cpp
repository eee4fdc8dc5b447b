/*
 * Sofas: low cover all round, damaged below half health, and broken into cushions and legs
 * by enough blows; a broken sofa is no lost company asset.
 */
#include "props/Furniture.h"

#include "entities/Debris.h"
#include "entities/DebrisSpawner.h"
#include "props/BreakableFurniture.h"
#include "sound/SoundGroups.h"

namespace
{
constexpr float SOFA_NOISE = 150.0f;
constexpr float HIT_SHAKE_SECONDS = 0.1f;
constexpr float BREAK_SHAKE_SECONDS = 0.25f;
} // namespace

void CSofa::Init(const char* pszTypeName)
{
    CDynamicCollisionEntity::Init(pszTypeName);
    broken = false;
    ShowBrokenMesh();
}

void CSofa::ShowBrokenMesh()
{
    ::ShowBrokenMesh(*this, broken);
}

void CSofa::TakeHit(float damage, CBaseEntity*, const CVector3D&)
{
    const STBlowRules rules = {SOFA_NOISE, HIT_SHAKE_SECONDS, false, false, false};
    if (TakeBreakableBlow(*this, rules, damage) == EBlowResult::Taken && health < maxHealth * 0.5f)
    {
        broken = true;
        ShowBrokenMesh();
    }
}

void CSofa::BreakIntoPieces()
{
    ReactToBreak(*this, BREAK_SHAKE_SECONDS, SOUND_GROUP_FURNITURE_BREAK, false);
    SpawnSofaDebris(DebrisSpawner::HasInstance() ? DebrisSpawner::GetInstance() : nullptr, typeName,
                    position);
}

void CSofa::Activate()
{
    AddToScene();
    AddLowCoverRails(*this);
}

void CSofa::RestoreSpawnState()
{
    CDynamicCollisionEntity::RestoreSpawnState();
    broken = false;
    ShowBrokenMesh();
}
