// The level editor's cursor (see EditorCursor.h).
#include "editor/EditorCursor.h"

#include "floor/Scenario.h"
#include "floor/Tile.h"
#include "floor/Trigger.h"

#include <algorithm>
#include <cmath>

namespace
{
// The cursor stays this far inside the grid's edge.
constexpr float GRID_HALF_EXTENT = -CTile::GRID_ORIGIN - 1.0f;
} // namespace

CEditorCursor::CEditorCursor()
{
    kind = EEntityKind::Unsaved;
    name = "editorcursor";
    typeName = "editorcursor";
    noCollision = true;
}

CBaseEntity* CEditorCursor::FindEntityUnder(const CBaseEntity* pIgnored) const
{
    CTile* pTile = floor ? floor->GetTileAt(position) : nullptr;
    if (!pTile)
        return nullptr;
    CBaseEntity* pTop = nullptr;
    for (auto* p = pTile->occupants.GetHead(); p; p = p->next)
    {
        CBaseEntity* pEntity = p->value;
        if (pEntity == pIgnored || pEntity == this || pEntity->hidden || pEntity->killed)
            continue;
        // The comparison is strict, so of two entities at the same height the one earlier in the
        // tile's list stays chosen.
        if (!pTop || pEntity->position.y > pTop->position.y)
            pTop = pEntity;
    }
    return pTop;
}

CTrigger* CEditorCursor::FindTriggerUnder() const
{
    if (!floor)
        return nullptr;
    for (auto* pEntry = floor->triggersByName.GetHead(); pEntry; pEntry = pEntry->next)
    {
        const CTrigger* pTrigger = pEntry->value;
        // The size is the full width, so half of it counts on either side, edges included: centre
        // 10 and size 4 hold x from 8 to 12. Height plays no part, and where triggers overlap the
        // list order decides.
        if (std::fabs(position.x - pTrigger->centre.x) <= pTrigger->size.x * 0.5f &&
            std::fabs(position.z - pTrigger->centre.z) <= pTrigger->size.z * 0.5f)
            return pEntry->value;
    }
    return nullptr;
}

void CEditorCursor::MoveBy(const CVector3D& offset)
{
    CVector3D moved = position + offset;
    moved.x = std::clamp(moved.x, -GRID_HALF_EXTENT, GRID_HALF_EXTENT);
    moved.z = std::clamp(moved.z, -GRID_HALF_EXTENT, GRID_HALF_EXTENT);
    // Both positions are set together, so the drawn cursor doesn't trail the one the lookups use.
    // Only x and z were clamped; y takes the offset as given.
    position = renderedPosition = moved;
}
