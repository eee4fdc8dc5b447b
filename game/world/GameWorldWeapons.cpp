/*
 * The world's weapon table: what each item does when held, by item name. The rows are in
 * WeaponTable.cpp; the world owns the definitions and deletes them.
 */
#include "world/GameWorld.h"
#include "supply/WeaponDefinition.h"
#include "supply/WeaponTable.h"

void CGameWorld::CreateWeaponDefinitions()
{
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
