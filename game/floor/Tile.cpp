// A cell of the floor's grid (see Tile.h).
#include "floor/Tile.h"

#include "entities/BaseEntity.h"
#include "entities/EntityKind.h"

// Keeps track of the entities standing on a cell and turns their kinds into the flags and costs
// that the path search reads. A change to the occupants ends in UpdateFlags, which derives the
// flags afresh; IsPassable and GetCost then rely on them. The search mask is shared by all tiles,
// so the answer of IsPassable depends on who is searching.
uint16_t searchBlockerMask = 0;

namespace
{
// Occupants below this height are never the top one.
constexpr float LOWEST_TOP = -100000.0f;
} // namespace

CTile::CTile(const CVector3D& cellCentre) : centre(cellCentre) {}

float CTile::GetCost(const IAStarNode* pOther) const
{
    const CTile* pTile = static_cast<const CTile*>(pOther);
    const float dx = pTile->centre.x - centre.x;
    const float dy = pTile->centre.y - centre.y;
    const float dz = pTile->centre.z - centre.z;
    // The distance stays squared: straight neighbours 16 apart give 256. On a costly tile with one
    // occupant that becomes 2 x 512 = 1024, plus baseCost. The occupants and flags are those of
    // the tile being left.
    float d = dx * dx + dy * dy + dz * dz;
    if (costly)
        d *= 2.0f;
    return float(occupants.GetCount() + 1) * d + baseCost;
}

bool CTile::IsPassable() const
{
    if (closed || blocked || reserved)
        return false;
    // A search mask of 9 is stopped by a tile with bit 8, but not by one with bit 2. A mask of 0
    // ignores the blocker bits.
    return (blockerMask & searchBlockerMask) == 0;
}

void CTile::UpdateFlags()
{
    // Starting from nothing keeps the tile blocked while one of two doors remains. `reserved` is
    // not derived from occupants and stays as it is.
    closed = blocked = costly = false;
    stairs = stairWell;
    for (auto* p = occupants.GetHead(); p; p = p->next)
    {
        switch (p->value->kind)
        {
        case EEntityKind::Door:
        case EEntityKind::DynamicCollision:
            blocked = true;
            break;
        case EEntityKind::Wall:
        case EEntityKind::DoorFrame:
            if (!liftTile)
                closed = true;
            break;
        case EEntityKind::SmartPoint:
            costly = true;
            break;
        case EEntityKind::Stairs:
            stairs = true;
            break;
        default:
            break;
        }
    }
}

void CTile::AddOccupant(CBaseEntity* pEntity)
{
    // A repeated entry would raise the cost and outlast a single removal.
    if (!pEntity || occupants.Contains(pEntity))
        return;
    occupants.PushBack(pEntity);
    occupantNames.PushBack(STIDModel{pEntity->name, pEntity->typeName});
    UpdateFlags();
}

void CTile::RemoveOccupant(CBaseEntity* pEntity)
{
    // The name pair stands at the occupant's place in the other list.
    int index = 0;
    for (auto* p = occupants.GetHead(); p; p = p->next, ++index)
    {
        if (p->value == pEntity)
        {
            occupants.RemoveAt(index);
            occupantNames.RemoveAt(index);
            break;
        }
    }
    UpdateFlags();
}

CBaseEntity* CTile::GetTopOccupant() const
{
    CBaseEntity* pTop = nullptr;
    float top = LOWEST_TOP;
    for (auto* p = occupants.GetHead(); p; p = p->next)
    {
        // At equal height the earlier occupant stays on top.
        if (p->value->position.y > top)
        {
            top = p->value->position.y;
            pTop = p->value;
        }
    }
    return pTop;
}

int CTile::CountOccupantsExcept(const CBaseEntity* pEntity) const
{
    int count = 0;
    for (auto* p = occupants.GetHead(); p; p = p->next)
        if (p->value != pEntity && p->value->kind != EEntityKind::SmartPoint)
            ++count;
    return count;
}

CBaseEntity* CTile::FindOccupantExcept(const CBaseEntity* pEntity) const
{
    // Uses the same test as CountOccupantsExcept, so null here matches a count of 0. A null
    // pEntity excludes nobody.
    for (auto* p = occupants.GetHead(); p; p = p->next)
        if (p->value != pEntity && p->value->kind != EEntityKind::SmartPoint)
            return p->value;
    return nullptr;
}
