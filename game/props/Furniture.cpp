/*
 * Starting values of the heavy furniture; the bodies of its operations are in the files of
 * each class (Table.cpp, WhiskyTable.cpp, Sofa.cpp, Plant.cpp, Cupboard.cpp).
 */
#include "props/Furniture.h"

#include "entities/EntityKind.h"

namespace
{

// What the heavy furniture shares: melee blows hit it, it casts only the static shadow and its
// origin lies on the floor.
void SetFurnitureStart(CDynamicCollisionEntity& entity, float fHealth)
{
    entity.health = fHealth;
    entity.maxHealth = fHealth;
    entity.heightOffset = 0.0f;
    entity.meleeTarget = true;
    entity.castsShadow = false;
    entity.castsStaticShadow = true;
}

} // namespace

CTable::CTable()
{
    SetFurnitureStart(*this, 40.0f);
}

CWhiskyTable::CWhiskyTable()
{
    SetFurnitureStart(*this, 10.0f);
}

CSofa::CSofa()
{
    SetFurnitureStart(*this, 40.0f);
}

CPlant::CPlant()
{
    SetFurnitureStart(*this, 20.0f);
}

CCupboard::CCupboard()
{
    heightOffset = 0.0f;
    health = maxHealth = COLLISION_HEALTH;
}
