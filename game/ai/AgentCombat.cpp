/*
 * The security agent's fighting: the pistol shot, the melee blow, blows taken and the dodge,
 * the zombie catch struggle and being blown up.
 */
#include "ai/Pawn.h"

void CAgent::FireShot() {}
void CAgent::PlayMeleeAttack() {}
void CAgent::TakeHit(float damage, CBaseEntity* pAttacker, const CVector3D& from)
{
    CPawn::TakeHit(damage, pAttacker, from);
}
bool CAgent::TryDodge()
{
    return false;
}
bool CAgent::IsDodgePathClear(const CVector3D&, const CVector3D&)
{
    return false;
}
int CAgent::ResolveCatchStruggle()
{
    return CPawn::ResolveCatchStruggle();
}
void CAgent::BlowToPieces(const CVector3D& vPosition, CBaseEntity* pKiller)
{
    CPawn::BlowToPieces(vPosition, pKiller);
}
void CAgent::OnActionFrame(const char* pszAction, int nFrame)
{
    CPawn::OnActionFrame(pszAction, nFrame);
}
void CAgent::OnActionChanged(const char* pszOldAction, const char* pszNewAction)
{
    CPawn::OnActionChanged(pszOldAction, pszNewAction);
}
void CAgent::DropGun(float) {}
bool CAgent::IsArmed()
{
    return true;
}
void CAgent::BreakPartnerWeapon() {}
void CAgent::ThrowDickheadDummy() {}
void CAgent::BreakIntoPieces()
{
    CPawn::BreakIntoPieces();
}
