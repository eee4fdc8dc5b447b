/*
 * The infected agent: set-up, gaits, activation and death.
 */
#include "ai/Zombie.h"

// Passes the infected agent's set-up, actions, movement, catching and death to CZombie with the
// arguments unchanged, while firing and dropping a gun do nothing.
CZombieAgent::CZombieAgent() = default;

void CZombieAgent::Init(const char* pszTypeName)
{
    CZombie::Init(pszTypeName);
}
void CZombieAgent::BreakIntoPieces()
{
    CZombie::BreakIntoPieces();
}
void CZombieAgent::OnActionFrame(const char* pszAction, int nFrame)
{
    CZombie::OnActionFrame(pszAction, nFrame);
}
// Going through CZombie matters: that is where a zombie without health loses its synced-action
// record.
void CZombieAgent::Activate()
{
    CZombie::Activate();
}
void CZombieAgent::UpdateLocomotion()
{
    CZombie::UpdateLocomotion();
}
void CZombieAgent::CreateActions()
{
    CZombie::CreateActions();
}
void CZombieAgent::Die(int nMode)
{
    CZombie::Die(nMode);
}
bool CZombieAgent::CanCatch(CCharacterEntity* pVictim)
{
    return CZombie::CanCatch(pVictim);
}
void CZombieAgent::PickWalkVariant()
{
    CZombie::PickWalkVariant();
}
void CZombieAgent::FireShot() {}
void CZombieAgent::DropGun(float) {}
