/*
 * A thrown can or cup: one that lands in a standing waste bin is caught and gone.
 */
#include "props/Furniture.h"

void CDrink::OnHitEntity(CBaseEntity* pEntity)
{
    if (!pEntity || !(pEntity->typeName == "wastebin"))
    {
        CBaseEntity::OnHitEntity(pEntity);
        return;
    }
    auto* pBin = dynamic_cast<CWasteBin*>(pEntity);
    if (!pBin || !pBin->upright)
        return;
    // The bin's catch counts the throw before the drink is gone.
    pBin->Push(this, position);
    Kill();
}
