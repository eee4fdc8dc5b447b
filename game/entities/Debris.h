/*
 * The debris of broken objects. SpawnDebris is the one entry by object name (what breaking
 * items and the entity base call); props and characters call the specialised spawners
 * directly. Every piece is an ordinary entity handed to the world (it joins the current floor
 * at the next update) with the model of its piece name, flying with the thrown-object flight:
 * loose pieces vanish when they land, usable pieces land as items, placed pieces stand still.
 * All of them take the device from the DebrisSpawner record; a null record makes pieces
 * without a model.
 */
#pragma once

#include "shared/KvoString.h"
#include "shared/maths/Vector3D.h"

class CBaseEntity;
class DebrisSpawner;

// What a desk or table breaks into: counts and piece names, all empty for other names.
struct STDebrisRecipe
{
    int plankCount = 0;
    int pieceCount = 0;
    int legCount = 0;
    CKvoString plankName;
    CKvoString pieceName;
    CKvoString legName;
    CKvoString genericName;
};

// Fills the recipe of a desk or table model name; a name no row matches leaves it empty.
void FillDebrisRecipe(const CKvoString& modelName, STDebrisRecipe& recipe);

// Throws the pieces of the named object from the position.
void SpawnDebris(DebrisSpawner* pSpawner, const CKvoString& objectName, const CVector3D& position);

// Desks and tables blown apart: effects, the recipe's flying items and a burst of small pieces.
void SpawnTableExplosionDebris(DebrisSpawner* pSpawner, const CKvoString& modelName,
                               const CVector3D& position);
// Desks smashed in place: the recipe's items laid around the position.
void SpawnTableDebris(DebrisSpawner* pSpawner, const CKvoString& modelName,
                      const CVector3D& position);
// An item laid on the floor near the position; it does not fly.
CBaseEntity* SpawnUsablePiece(const CKvoString& name, DebrisSpawner* pSpawner,
                              const CVector3D& position);

void SpawnSofaDebris(DebrisSpawner* pSpawner, const CKvoString& modelName,
                     const CVector3D& position);
void SpawnHelicopterDebris(DebrisSpawner* pSpawner, CBaseEntity* pHelicopter);
void SpawnChairDebris(DebrisSpawner* pSpawner, const CKvoString& modelName,
                      const CVector3D& position);
void SpawnChairPieces(DebrisSpawner* pSpawner, const CKvoString& modelName,
                      const CVector3D& position);
void SpawnComputerDebris(DebrisSpawner* pSpawner, const CKvoString& modelName,
                         const CVector3D& position);
void SpawnZombieHeadDebris(DebrisSpawner* pSpawner, int variant, const CVector3D& position);
void SpawnGlassDebris(DebrisSpawner* pSpawner, const CVector3D& position);
// Shards over the face of a glass wall or window, thrown along the direction.
void SpawnCrystalWallDebris(DebrisSpawner* pSpawner, CBaseEntity* pWall,
                            const CVector3D& direction);
void SpawnMachineDebris(DebrisSpawner* pSpawner, const CKvoString& modelName,
                        const CVector3D& position, const CVector3D& direction);
void SpawnDoorPieces(DebrisSpawner* pSpawner, const CVector3D& position);
void SpawnDoorDebris(DebrisSpawner* pSpawner, const CVector3D& position);
void SpawnLeafDebris(DebrisSpawner* pSpawner, int count, const CVector3D& position);
void SpawnPlantDebris(DebrisSpawner* pSpawner, const CKvoString& modelName,
                      const CVector3D& position);
void SpawnFleshDebris(DebrisSpawner* pSpawner, const CVector3D& position);
