// The world's weapon table: what each item does when held, by item name (see GameWorld.h and
// WeaponTable.h).
#include "world/GameWorld.h"
#include "world/WeaponTable.h"

void CGameWorld::CreateWeaponDefinitions()
{
    if (weaponDefinitions.GetHead())
        return; // built once
    BuildWeaponTable(weaponDefinitions);
}

CWeaponDefinition* CGameWorld::FindWeaponDefinition(const char* pszItemName)
{
    auto* pEntry = pszItemName ? weaponDefinitions.Find(pszItemName) : nullptr;
    return pEntry ? pEntry->value : nullptr;
}

void CGameWorld::DeleteWeaponDefinitions()
{
    DeleteWeaponTable(weaponDefinitions);
}
