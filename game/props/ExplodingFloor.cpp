/*
 * A floor slab that the building's explosion blows away: intact it plays "relax"; the sequence
 * plays "destroy", and once the blast is far enough along the slab drops out of the level, on
 * through "destroyed". Its type name picks the materials of its pieces.
 */
#include "props/Building.h"

#include "V7R/IModel.h"
#include "entities/Action.h"
#include "entities/ActionController.h"
#include "shared/Random.h"
#include "world/GameWorld.h"

#include <cstdio>
#include <cstring>

namespace
{
// The world's shared materials the slabs use, by their row in the world's material table.
constexpr int MATERIAL_FURNITURE3 = 2;
constexpr int MATERIAL_FLOOR1S = 9;
constexpr int MATERIAL_FLOOR2S = 10;
constexpr const char* MIXED_FLOOR = "explodingfloor1"; // the one slab of mixed tiles
constexpr const char* UNIT_FLOORS = "explodingfloor7"; // slabs carrying roof units
constexpr int ACTION_PRIORITY = 1;
constexpr float PERMANENT = -1.0f; // a material kept for good

struct STSlabAction
{
    const char* name;
    const char* next;
    int loop;
};
constexpr STSlabAction SLAB_ACTIONS[] = {
    {"relax", "", 1},
    {"destroy", "destroyed", 0},
    {"destroyed", "", 1},
};

int WorldMaterial(int row)
{
    return CGameWorld::GetInstance()->materialIds[row];
}
} // namespace

CExplodingFloor::CExplodingFloor()
{
    health = maxHealth = 100.0f;
    radius = 6.0f;
    heightOffset = 20.0f;
    facing = CVector3D(0.0f, 0.0f, 0.0f);
    castsShadow = true;
    castsStaticShadow = false;
}

void CExplodingFloor::AdjustToFloor(const CVector3D& in, CVector3D& out)
{
    out = in; // the slab keeps the height it was placed at
}

void CExplodingFloor::Init(const char* pszTypeName)
{
    CBaseEntity::Init(pszTypeName);
    if (!actions)
        actions = new CActionController(this);
    for (const STSlabAction& row : SLAB_ACTIONS)
        actions->AddAction(row.name, row.next, row.loop, ACTION_PRIORITY, 0.0f, false, false,
                           false);
    actions->PlayAction("relax", true);

    if (!model)
        return;
    const bool mixed = typeName == MIXED_FLOOR;
    char mesh[16];
    for (int i = 0; i < FLOOR_MESH_COUNT; ++i)
    {
        std::snprintf(mesh, sizeof(mesh), "f%i", i);
        const int row = mixed && KvoRand() % 2 == 0 ? MATERIAL_FLOOR1S : MATERIAL_FLOOR2S;
        model->SetMeshMaterial(WorldMaterial(row), mesh, PERMANENT);
    }
    if (!std::strstr(typeName.GetText(), UNIT_FLOORS))
        return;
    for (int i = 0; i < UNIT_MESH_COUNT; ++i)
    {
        std::snprintf(mesh, sizeof(mesh), "aac%i", i);
        model->SetMeshMaterial(WorldMaterial(MATERIAL_FURNITURE3), mesh, PERMANENT);
    }
}

void CExplodingFloor::UpdateMovement()
{
    SetPosition(position);
    SetRotation(rotation);
    if (!actions)
        return;
    if (actions->IsPlaying("destroyed") ||
        (actions->IsPlaying("destroy") && actions->GetFrame() > LAST_STANDING_FRAME))
    {
        position.y -= FALL_SPEED * frameTime;
        SetPosition(position);
    }
}
