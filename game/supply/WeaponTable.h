/*
 * The weapon table: one definition for everything a character can hold, built from data rows in
 * a fixed order (bare hands first, pictures last) and keyed by item name. The values are the
 * game's balance.
 */
#pragma once

#include "shared/KvoHash.h"

class CWeaponDefinition;

constexpr int WEAPON_TABLE_ROW_COUNT = 56;

// Adds the table's definitions to `table` under their item names; the caller owns them.
void BuildWeaponTable(CKvoHash<CWeaponDefinition*>& table);
// Deletes every definition of `table` and empties it.
void DeleteWeaponTable(CKvoHash<CWeaponDefinition*>& table);
