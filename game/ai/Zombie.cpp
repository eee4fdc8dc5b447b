/*
 * Starting values of the zombies and the stand-in bodies of their operations.
 */
#include "ai/Zombie.h"

#include "entities/EntityKind.h"
#include "entities/SyncedAction.h"

// Gives the zombies their starting values and, on activation, lets CPawn set up first and then
// takes the synced-action record from a zombie without health.
CZombie::CZombie()
{
    kind = EEntityKind::Zombie;
    health = 50.0f;
    maxHealth = 50.0f;
    moveSpeed = 30.0f;
    radius = 5.0f;
}

void CZombie::Activate()
{
    CPawn::Activate();
    if (health <= 0.0f)
    {
        delete syncedAction;
        // Cleared so that no later test of the pointer finds the freed record.
        syncedAction = nullptr;
    }
}

void CZombie::SetTrappedInWasteBin(bool bTrapped)
{
    trappedInWasteBin = bTrapped;
}

void CZombie::CopyAppearance(CCharacterEntity* pCharacter) {}

void CZombie::AlertZombiesAround(const CVector3D& position, float fRadius) {}

CDickZombie::CDickZombie()
{
    health = 200.0f;
    maxHealth = 200.0f;
}
