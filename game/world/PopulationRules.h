/*
 * The rules the population services share about who is spared: the player's team-mates and,
 * while the player rides a lift, everyone standing on a lift tile.
 */
#pragma once

class CBaseEntity;
class CGameWorld;
class CScenario;

// A worker following the player.
bool IsTeamMateOfPlayer(CGameWorld* pWorld, CBaseEntity* pEntity);
// The player stands on a lift tile of the current floor.
bool IsPlayerOnLift(CGameWorld* pWorld);
// The entity stands on a lift tile of that floor.
bool IsOnLiftTile(CScenario* pFloor, CBaseEntity* pEntity);
