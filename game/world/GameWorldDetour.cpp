/*
 * CGameWorld's detour for a character walking from tile to tile: when its AI refuses the
 * point it steps to, one of the two axis-aligned parts of the step may still be allowed.
 */
#include "ai/core/AIBase.h"
#include "entities/BaseEntity.h"
#include "world/GameWorld.h"

bool CGameWorld::FindDetourPoint(CBaseEntity* pCharacter, const CVector3D& from,
                                 const CVector3D& to, CVector3D& out)
{
    CAIBase* pAI = pCharacter ? pCharacter->ai : nullptr;
    if (!pAI)
        return false;
    if (pAI->IsWalkable(to))
        return true;
    const CVector3D vStep = to - from;
    if (vStep.x != 0.0f && pAI->IsWalkable(from + CVector3D(vStep.x, 0.0f, 0.0f)))
    {
        out = from + CVector3D(vStep.x, 0.0f, 0.0f);
        return true;
    }
    if (vStep.z != 0.0f && pAI->IsWalkable(from + CVector3D(0.0f, 0.0f, vStep.z)))
    {
        out = from + CVector3D(0.0f, 0.0f, vStep.z);
        return true;
    }
    return false;
}
