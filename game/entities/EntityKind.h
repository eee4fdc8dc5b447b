/*
 * EEntityKind: what an entity is, as a number. Registries sort entities by it, floor files and
 * the factory set it, and the collision and AI code test it.
 */
#pragma once

#include <cstdint>

enum class EEntityKind : int32_t
{
    Plain = 0,
    OfficeWorker = 1,
    Zombie = 2,
    Agent = 3,
    Door = 4,
    DynamicCollision = 5,
    Wall = 6,
    SmartPoint = 7,
    Floor = 8,
    Stairs = 9,
    Player = 10,
    Unsaved = 11, // made at run time (the editor's cursor): a floor save leaves it out
    Character = 12,
    DoorFrame = 13,
    ExteriorPiece = 14,
    Toilet = 15,
    Helicopter = 16,
    FloorSign = 17,
    Van = 18,
};
