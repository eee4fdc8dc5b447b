// The world's weapon table: what each item does when held, by item name (see GameWorld.h).
// So far the table is empty.
#include "world/GameWorld.h"

void CGameWorld::CreateWeaponDefinitions() {}

CWeaponDefinition* CGameWorld::FindWeaponDefinition(const char* pszItemName)
{
    auto* pEntry = pszItemName ? weaponDefinitions.Find(pszItemName) : nullptr;
    return pEntry ? pEntry->value : nullptr;
}

void CGameWorld::DeleteWeaponDefinitions()
{
    weaponDefinitions.Clear();
}
