/*
 * The company banner and the roof's air-conditioning units: their rails, made once however
 * often the floor is entered, and the unit's animation and corner cells.
 */
#include "props/Walls.h"

#include "V7R/IModel.h"
#include "entities/ActionController.h"
#include "entities/Rail.h"
#include "floor/Scenario.h"

namespace
{
// Both classes follow the same path: Init prepares the model, and Activate adds the entity to the
// scene and then gives it its rails. The rail tables are in local space and turned into world
// points when the rails are made, so the entity must already stand in its place when Activate
// runs. The roof unit also plays a looped idle action and claims extra cells beyond those of its
// base class.
constexpr float RECEIVE_SHADOW = 0.5f;
constexpr float OUTLINE_WIDTH = 0.4f;
constexpr int ACTION_PRIORITY = 1;
constexpr float HALF_CELL = 8.0f;

struct STRailRow
{
    CVector3D a, b;
};
const STRailRow BANNER_RAILS[] = {{CVector3D(10, 10, -10), CVector3D(10, 10, -118)}};
// Each rail is 40 long and lies 28 from the centre. By their end points all four run the same way
// round the unit, with the corners left open; keep that order of a and b when changing a row.
const STRailRow UNIT_RAILS[] = {
    {CVector3D(-20, 4, -28), CVector3D(20, 4, -28)},
    {CVector3D(20, 4, 28), CVector3D(-20, 4, 28)},
    {CVector3D(-28, 4, 20), CVector3D(-28, 4, -20)},
    {CVector3D(28, 4, -20), CVector3D(28, 4, 20)},
};

template <size_t N> void AddRailsOnce(CDynamicCollisionEntity* pEntity, const STRailRow (&rows)[N])
{
    // A list that already has rails is left alone, so a second Activate adds no duplicates. The
    // rails keep the world points of the first call, even if the entity has moved since.
    if (pEntity->rails.GetCount() > 0)
        return;
    for (const STRailRow& row : rows)
    {
        CVector3D a, b;
        pEntity->LocalToWorld(a, row.a);
        pEntity->LocalToWorld(b, row.b);
        pEntity->rails.PushBack(new CRail(a, b, pEntity));
    }
}

void PrepareModel(CDynamicCollisionEntity* pEntity)
{
    if (!pEntity->model)
        return;
    pEntity->model->SetReceiveShadowFactor(RECEIVE_SHADOW);
    pEntity->model->SetOutlineWidth(OUTLINE_WIDTH);
}
} // namespace

void CHalvornBanner::Init(const char* pszTypeName)
{
    CDynamicCollisionEntity::Init(pszTypeName);
    PrepareModel(this);
    if (model)
        model->SetEmergencyFactor(0.0f);
}

void CHalvornBanner::Activate()
{
    AddToScene();
    AddRailsOnce(this, BANNER_RAILS);
}

void CRoofAAC::Init(const char* pszTypeName)
{
    CDynamicCollisionEntity::Init(pszTypeName);
    PrepareModel(this);
    // A repeated Init keeps the existing controller.
    if (!actions)
        actions = new CActionController(this);
    actions->AddAction("relax", "", 1, ACTION_PRIORITY, 0.0f, false, false, false);
    actions->PlayAction("relax", true);
}

void CRoofAAC::Activate()
{
    AddToScene();
    AddRailsOnce(this, UNIT_RAILS);
}

void CRoofAAC::OccupyCurrentTile()
{
    CDynamicCollisionEntity::OccupyCurrentTile();
    if (!floor)
        return;
    // Each corner is pushed half a cell beyond the box. With a box from -20 to 20 and the unit at
    // x = 100, the corners fall at x = 72 and x = 128. A corner with no cell under it is skipped.
    const CVector3D& lo = collisionBoxMinimum;
    const CVector3D& hi = collisionBoxMaximum;
    // The corners around the unit, without its rotation.
    const CVector3D corners[] = {
        CVector3D(lo.x - HALF_CELL, 0.0f, lo.z - HALF_CELL),
        CVector3D(lo.x - HALF_CELL, 0.0f, hi.z + HALF_CELL),
        CVector3D(hi.x + HALF_CELL, 0.0f, hi.z + HALF_CELL),
        CVector3D(hi.x + HALF_CELL, 0.0f, lo.z - HALF_CELL),
    };
    for (const CVector3D& corner : corners)
        if (CTile* pCell = floor->GetTileAt(position + corner))
            OccupyTile(pCell);
}
