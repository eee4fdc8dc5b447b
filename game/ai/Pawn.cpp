/*
 * Starting values of the office worker and of the characters built on it.
 */
#include "ai/Pawn.h"

#include "entities/EntityKind.h"
#include "entities/SyncedAction.h"

CPawn::CPawn()
{
    kind = EEntityKind::OfficeWorker;
    health = 50.0f;
    maxHealth = 50.0f;
    moveSpeed = 70.0f;
    radius = 5.0f;
    turnSpeed = 6.0f;
}

void CPawn::Activate()
{
    CCharacterEntity::Activate();
    delete syncedAction;
    syncedAction = new CSyncedAction(name.GetText());
}

void CPawn::ProtestItemTaken(const char* pszItemTypeName) {}

CAgent::CAgent()
{
    kind = EEntityKind::Agent;
}

CDuvidiRoride::CDuvidiRoride()
{
    kind = EEntityKind::Character;
}

CDick::CDick()
{
    moveSpeed = 80.0f;
    turnSpeed = 20.0f;
}

CDickAfterFinal::CDickAfterFinal()
{
    kind = EEntityKind::Zombie;
    moveSpeed = 70.0f;
    turnSpeed = 6.0f;
    health = 400.0f;
    maxHealth = 400.0f;
}

CBrad::CBrad()
{
    moveSpeed = 80.0f;
    turnSpeed = 20.0f;
}

CBradZombie::CBradZombie()
{
    moveSpeed = 80.0f;
    turnSpeed = 20.0f;
    radius = 12.0f;
}
