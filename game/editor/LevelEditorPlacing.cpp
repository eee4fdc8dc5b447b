// The level editor's previews, copies and placing (see LevelEditor.h).
#include "editor/LevelEditor.h"

#include "V7R/IRenderDevice.h"
#include "entities/BaseEntity.h"
#include "entities/DynamicCollisionEntity.h"
#include "shared/maths/Polygon.h"
#include "world/GameWorld.h"
#include "floor/Scenario.h"
#include "floor/Tile.h"
#include "floor/Trigger.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace
{
// Moves the held entity or trigger along with the editor's cursor as a preview and turns it into a
// lasting object of the world. UpdatePreview shifts, grounds and turns what is held; Place asks
// the held entity whether its tile takes it, has CreateCopy refresh the preview and take over its
// pose, then lets the copy occupy its tile. They share the cursor, the yaw and the held entity or
// trigger, and look up tiles and floor heights in the world's current scenario.
constexpr float HALF_PI = 1.5707964f;
// A rotation this close to a quarter turn swaps the footprint's extents.
constexpr float QUARTER_TURN_TOLERANCE = 0.1f;
// Objects with an even number of cells along an axis stand on a tile edge: half a cell off.
constexpr float HALF_CELL = CTile::SIZE * 0.5f;
// A preview hovers this little above the cursor, one unit more where its tile refuses it.
constexpr float HOVER = 0.1f;
constexpr float REFUSED_LIFT = 1.0f;
// The floor under a preview is looked for this far above and below it; a hit only counts
// below this height.
constexpr float FLOOR_RAY_REACH = 100.0f;
constexpr float FLOOR_HIT_MAX_HEIGHT = 40.0f;
// The height print of the held entity.
constexpr float HEIGHT_X = 0.75f;
constexpr float HEIGHT_Y = 0.025f;
constexpr float HEIGHT_SCALE = 0.9f;
// A placed picture gets its hanger this far behind and below it.
constexpr float HANGER_BACK = 1.7f;
constexpr float HANGER_DROP = 20.0f;

bool HasFootprintKind(EEntityKind kind)
{
    return kind == EEntityKind::DynamicCollision || kind == EEntityKind::Wall ||
           kind == EEntityKind::Floor || kind == EEntityKind::DoorFrame;
}

// The kinds whose polygons cut the floor's collision tree.
bool CutsCollisionTree(EEntityKind kind)
{
    return kind == EEntityKind::Door || HasFootprintKind(kind);
}

bool Contains(const CKvoString& text, const char* part)
{
    return text.GetLength() > 0 && std::strstr(text.GetText(), part) != nullptr;
}

// Things placed exactly where the cursor is rather than on a tile's centre.
bool PlacedFreely(const CBaseEntity* pEntity)
{
    // Doors and floor signs go by kind, carpets and pictures by a part of the type name, the rest
    // by the whole name: "poster" is free, but a type "poster2" would be snapped to its tile's
    // centre.
    const CKvoString& type = pEntity->typeName;
    return pEntity->kind == EEntityKind::Door || pEntity->kind == EEntityKind::FloorSign ||
           Contains(type, "carpet") || Contains(type, "picture") || type == "fireext" ||
           type == "fireexthanger" || type == "poster" || type == "kvo";
}

bool UsesFacing(const CBaseEntity* pEntity)
{
    // In these two modes CBaseEntity::UpdateModelRotation derives the yaw from the facing, so
    // setting only the rotation would be undone at the next update.
    return pEntity->rotationMode == 0 || pEntity->rotationMode == 1;
}

CVector3D FacingOf(float yaw)
{
    // Yaw 0 faces (0, 0, 1) and a quarter turn (1, 0, 0), matching the atan2(x, z) with which
    // entities get their yaw back.
    return CVector3D(std::sin(yaw), 0.0f, std::cos(yaw));
}
} // namespace

CBaseEntity* CLevelEditor::CreatePreview()
{
    if (!cursor)
        return nullptr;
    const CKvoString type = CurrentTypeName();
    if (type.GetLength() == 0)
        return nullptr;
    const CVector3D rotation(0.0f, yaw, 0.0f);
    return CGameWorld::GetInstance()->CreateEntity(type.GetText(), &cursor->position, &rotation,
                                                   nullptr);
}

void CLevelEditor::UpdatePreview()
{
    CScenario* pFloor = CGameWorld::GetInstance()->currentScenario;
    if (!cursor || !pFloor)
        return;
    if (heldTrigger)
    {
        heldTrigger->centre = CVector3D(cursor->position.x, 0.0f, cursor->position.z);
        return;
    }
    CBaseEntity* e = heldEntity;
    if (!e)
        return;
    if (renderDevice)
        renderDevice->PrintTextScaled(0, HEIGHT_X, HEIGHT_Y, 1.0f, 0.0f, 0.0f, 1.0f, HEIGHT_SCALE,
                                      "%.2f", e->position.y);

    CVector3D base = cursor->position + CVector3D(0.0f, HOVER, 0.0f);
    // The test runs before the new position is set, so it judges where the last update left the
    // preview. With the cursor at height 5 the base is 5.1, or 6.1 when refused.
    if (!e->CheckCurrentTile())
        base.y += REFUSED_LIFT;
    if (HasFootprintKind(e->kind))
    {
        if (auto* pCollision = dynamic_cast<CDynamicCollisionEntity*>(e))
        {
            float sx = pCollision->footprintBoxMaximum.x - pCollision->footprintBoxMinimum.x;
            float sz = pCollision->footprintBoxMaximum.z - pCollision->footprintBoxMinimum.z;
            const float turn = e->rotation.y;
            if (std::fabs(turn - HALF_PI) < QUARTER_TURN_TOLERANCE ||
                std::fabs(turn + HALF_PI) < QUARTER_TURN_TOLERANCE)
                std::swap(sx, sz);
            // Cells are counted by truncation: an extent of two tiles shifts the base by half a
            // tile, three tiles leave it, and less than one tile counts as 0, which is even and
            // shifts too.
            if (int(sz / CTile::SIZE) % 2 == 0)
                base.z -= HALF_CELL;
            if (int(sx / CTile::SIZE) % 2 == 0)
                base.x -= HALF_CELL;
        }
    }
    CTile* pTile = pFloor->GetTileAt(base);
    if (pTile)
    {
        // Walls, floors and door frames stand at height 0, DynamicCollision entities keep the
        // hover height, and the other kinds take the height of the floor found by the ray.
        if (e->kind == EEntityKind::Wall || e->kind == EEntityKind::Floor ||
            e->kind == EEntityKind::DoorFrame)
        {
            base.y = 0.0f;
        }
        else if (e->kind != EEntityKind::DynamicCollision)
        {
            CVector3D hit;
            const CVector3D reach(0.0f, FLOOR_RAY_REACH, 0.0f);
            if (pFloor->RayCast(base + reach, base - reach, &hit, nullptr, true,
                                CScenario::SURFACE_FLOORS, e) &&
                hit.y < FLOOR_HIT_MAX_HEIGHT)
                base = hit + CVector3D(0.0f, HOVER, 0.0f);
        }
    }
    e->SetPositionNow(base + CVector3D(0.0f, e->heightOffset, 0.0f));
    e->SetRotation(CVector3D(0.0f, yaw, 0.0f));
    if (UsesFacing(e))
        e->SetDirection(FacingOf(yaw));
    // A step of 0 refreshes the model without running down the entity's timers.
    e->Update(0.0f);
    // lastTile makes the alignment run once per change of tile and not at every update.
    if (pTile != lastTile)
    {
        lastTile = pTile;
        e->AlignToTile();
    }
}

CBaseEntity* CLevelEditor::CreateCopy()
{
    CGameWorld* pWorld = CGameWorld::GetInstance();
    CBaseEntity* pHeld = heldEntity;
    if (!pHeld || !cursor)
        return nullptr;
    if (!PlacedFreely(pHeld))
    {
        // The cursor itself is moved, in x and z only, and the preview must follow at once because
        // the copy takes its position from the held entity.
        if (CTile* pTile = pWorld->currentScenario
                               ? pWorld->currentScenario->GetTileAt(cursor->position)
                               : nullptr)
            cursor->MoveBy(CVector3D(pTile->centre.x, cursor->position.y, pTile->centre.z) -
                           cursor->position);
        UpdatePreview();
    }
    const CVector3D noTurn(0.0f, 0.0f, 0.0f);
    CBaseEntity* pCopy =
        pWorld->CreateEntity(pHeld->typeName.GetText(), &cursor->position, &noTurn, nullptr);
    if (!pCopy)
        return nullptr;
    pCopy->SetPositionNow(pHeld->position);
    pCopy->SetRotationNow(CVector3D(0.0f, yaw, 0.0f));
    // FaceDirection also sets the rendered facing, so the copy does not turn into place from its
    // unturned start.
    if (UsesFacing(pHeld))
        pCopy->FaceDirection(pHeld->facing);
    pCopy->Update(0.0f);
    if (pHeld->kind == EEntityKind::DynamicCollision)
    {
        auto* pFrom = dynamic_cast<CDynamicCollisionEntity*>(pHeld);
        auto* pTo = dynamic_cast<CDynamicCollisionEntity*>(pCopy);
        if (pFrom && pTo)
            for (auto* p = pFrom->attachedNames.GetHead(); p; p = p->next)
                pTo->AttachEntity(p->value);
    }
    return pCopy;
}

bool CLevelEditor::Place()
{
    CGameWorld* pWorld = CGameWorld::GetInstance();
    // Cleared first, so it stays null after a failed placing and after placing a trigger.
    m_pLastCopy = nullptr;
    if (heldEntity && heldEntity->CanOccupyCurrentTile())
    {
        CBaseEntity* pCopy = CreateCopy();
        if (!pCopy)
            return false;
        // Asked again of the copy, since CreateCopy may have moved the preview to the tile's
        // centre after the first test.
        if (!pCopy->CanOccupyCurrentTile())
        {
            pCopy->Kill();
            return false;
        }
        pCopy->OccupyCurrentTile();
        pCopy->ApplyWeaponDefinition();
        if (CutsCollisionTree(pCopy->kind) && pWorld->currentScenario)
            pWorld->currentScenario->BuildCollisionTree();
        if (Contains(pCopy->typeName, "picture"))
        {
            pCopy->Update(0.0f);
            // A picture at (0, 60, 0) facing (0, 0, 1) gets its hanger at (0, 40, -1.7).
            const CVector3D at =
                pCopy->position - pCopy->facing * HANGER_BACK - CVector3D(0.0f, HANGER_DROP, 0.0f);
            if (CBaseEntity* pHanger = pWorld->CreateEntity("fireexthanger", &at, nullptr, nullptr))
                pHanger->FaceDirection(pCopy->facing);
        }
        m_pLastCopy = pCopy;
        return true;
    }
    if (heldTrigger)
    {
        CTrigger* pTrigger = pWorld->AddNewTrigger();
        pTrigger->SetSize(heldTrigger->size);
        pTrigger->centre = heldTrigger->centre;
        return true;
    }
    return false;
}
