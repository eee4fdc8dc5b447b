/*
 * CScenario's queries: segments and moving spheres against the collision polygons (through
 * the leaves of the collision tree they can reach), whether a corridor is free of walls, the
 * entities of a kind near a point or in a character's view, and where a knocked-back
 * character can land. All of them only read the floor.
 */
#include "floor/Scenario.h"

#include "ai/core/AIBase.h"
#include "entities/BaseEntity.h"
#include "entities/CharacterEntity.h"
#include "shared/maths/MathHelpers.h"
#include "shared/maths/Polygon.h"
#include "floor/Quad.h"

#include <cmath>

namespace
{
// Normals steeper than this (|y|) make a polygon a floor or ceiling, the others walls.
constexpr float kWallSlope = 0.5f;

// The filter that the ray, sweep and wall-touch queries share. A surface type other than
// SURFACE_WALLS or SURFACE_FLOORS lets every slope through, but the enabled, normal and owner
// tests still apply.
bool TakesPart(const CPolygon* polygon, int surfaceType, const CBaseEntity* ignoredOwner)
{
    if (!polygon->IsCollisionEnabled())
        return false;
    const CVector3D& normal = polygon->GetPlane().normal;
    // A polygon with a zero normal has no usable plane. Without this test its slope of 0 would
    // pass as a wall.
    if (normal.x == 0.0f && normal.y == 0.0f && normal.z == 0.0f)
        return false;
    // An unowned polygon skips the comparison, so a null ignoredOwner leaves nothing out.
    const void* owner = polygon->GetOwner();
    if (owner && owner == ignoredOwner)
        return false;
    // The sign is dropped, so a ceiling with normal y of -1 counts as SURFACE_FLOORS just like a
    // floor with +1. A normal of (0.8, 0.6, 0) gives 0.6 and is a floor, while exactly 0.5 is
    // still a wall.
    const float slope = std::fabs(normal.y);
    if (surfaceType == CScenario::SURFACE_WALLS)
        return slope <= kWallSlope;
    if (surfaceType == CScenario::SURFACE_FLOORS)
        return slope > kWallSlope;
    return true;
}

// The hashes an entity filter searches, in order; null where there is no second one.
void FilterHashes(const CScenario& floor, int filter, const CKvoHash<CBaseEntity*>*& first,
                  const CKvoHash<CBaseEntity*>*& second)
{
    // Both are cleared first, so an unknown filter leaves two nulls. The callers skip null hashes
    // and so find nothing.
    first = second = nullptr;
    switch (filter)
    {
    case CScenario::FILTER_ALL:
        first = &floor.entitiesByName;
        break;
    case CScenario::FILTER_FLAGGED:
        first = &floor.flaggedByName;
        break;
    case CScenario::FILTER_ZOMBIES:
        first = &floor.zombiesByName;
        break;
    case CScenario::FILTER_PAWNS:
        first = &floor.pawnsByName;
        break;
    // The order of the two hashes matters to FindNearestEntity: without `nearest` the second is
    // searched only when the first yields nobody, and at equal distance the first one's entity
    // stays.
    case CScenario::FILTER_PAWNS_AGENTS:
        first = &floor.pawnsByName;
        second = &floor.agentsByName;
        break;
    case CScenario::FILTER_ZOMBIES_PAWNS:
        first = &floor.zombiesByName;
        second = &floor.pawnsByName;
        break;
    case CScenario::FILTER_ZOMBIES_AGENTS:
        first = &floor.zombiesByName;
        second = &floor.agentsByName;
        break;
    case CScenario::FILTER_AGENTS:
        first = &floor.agentsByName;
        break;
    default:
        break;
    }
}

// Appends, or with `sorted` inserts before the first entity farther from `centre`.
void AddByDistance(CKvoDList<CBaseEntity*>& out, CBaseEntity* entity, const CVector3D& centre,
                   bool sorted)
{
    // The insertion relies on the list already being in order around the same centre. Equal
    // distances keep their order of arrival: with squared distances 4, 9 and 25 in the list, a new
    // 9 goes in before the 25. When nobody is farther, the loop runs out and the entity is
    // appended below.
    if (sorted)
    {
        const float d = CVector3D::SqrDist(entity->renderedPosition, centre);
        for (auto* node = out.GetHead(); node; node = node->next)
        {
            if (CVector3D::SqrDist(node->value->renderedPosition, centre) > d)
            {
                out.InsertBefore(node, entity);
                return;
            }
        }
    }
    out.PushBack(entity);
}
} // namespace

// Cuts the segment with each polygon's plane and keeps the cut only if it lies inside the polygon.
// With `nearest` the whole list is compared by squared distance from `from`; otherwise the first
// hit in list order is returned. On a miss pHit is left as it was.
CPolygon* CScenario::RayCastPolygonList(const CKvoList<CPolygon*>& list, const CVector3D& from,
                                        const CVector3D& to, CVector3D* pHit, bool nearest,
                                        int surfaceType, CBaseEntity* pIgnoredOwner)
{
    CPolygon* best = nullptr;
    CVector3D bestPoint;
    float bestDistance = 0.0f;
    for (auto* node = list.GetHead(); node; node = node->next)
    {
        CPolygon* polygon = node->value;
        if (!TakesPart(polygon, surfaceType, pIgnoredOwner))
            continue;
        // A segment lying in the plane (result 2) gives no point and so no hit.
        CVector3D point;
        if (SegmentPlaneIntersect(from, to, *polygon, &point) != 1 ||
            !polygon->IsPointInside(point))
            continue;
        if (!nearest)
        {
            if (pHit)
                *pHit = point;
            return polygon;
        }
        const float d = CVector3D::SqrDist(point, from);
        // Testing `best` first lets the first hit in, since bestDistance starts at 0 and nothing
        // could be below it. The strict comparison keeps the earlier polygon on a tie.
        if (!best || d < bestDistance)
        {
            best = polygon;
            bestPoint = point;
            bestDistance = d;
        }
    }
    if (best && pHit)
        *pHit = bestPoint;
    return best;
}

// Runs RayCastPolygonList on each leaf the segment crosses and keeps the hit closest to `from`.
// Without `nearest` it stops at the first leaf that has a hit, so the polygon returned need not be
// the closest one; that is enough for a yes or no answer. pHit and pNormal are optional and
// written only on a hit.
CPolygon* CScenario::RayCast(const CVector3D& from, const CVector3D& to, CVector3D* pHit,
                             CVector3D* pNormal, bool nearest, int surfaceType,
                             CBaseEntity* pIgnoredOwner)
{
    CPolygon* best = nullptr;
    CVector3D bestPoint;
    float bestDistance = 0.0f;
    for (auto* node = quadLeaves.GetHead(); node; node = node->next)
    {
        CQuad* leaf = node->value;
        if (!leaf->IntersectsSegment(from, to))
            continue;
        CVector3D point;
        CPolygon* polygon = RayCastPolygonList(leaf->polygons, from, to, &point, nearest,
                                               surfaceType, pIgnoredOwner);
        if (!polygon)
            continue;
        const float d = CVector3D::SqrDist(point, from);
        if (!best || d < bestDistance)
        {
            best = polygon;
            bestPoint = point;
            bestDistance = d;
        }
        if (!nearest)
            break;
    }
    if (best)
    {
        if (pHit)
            *pHit = bestPoint;
        // This is the plane's own normal, not turned to face `from`, so a caller that needs the
        // side it came from must compare the directions itself.
        if (pNormal)
            *pNormal = best->GetPlane().normal;
    }
    return best;
}

// Moves the sphere along the path in samples and tests each polygon at them. The winner is the
// polygon whose contact lies closest to the sphere's centre at the sample that touched it, which
// is not necessarily the one met first along the path.
CPolygon* CScenario::SweepSpherePolygonList(const CKvoList<CPolygon*>& list, const CVector3D& from,
                                            const CVector3D& to, float radius, CVector3D* pContact,
                                            int surfaceType, CBaseEntity* pIgnoredOwner)
{
    CVector3D direction = to - from;
    // The length has to be taken before Normalize, which discards it. When both ends coincide it
    // is 0 and only the sample at `from` is tested.
    const float length = direction.GetMagnitude();
    direction.Normalize();
    CPolygon* best = nullptr;
    CVector3D bestContact;
    float bestDistance = 0.0f;
    for (auto* node = list.GetHead(); node; node = node->next)
    {
        CPolygon* polygon = node->value;
        if (!TakesPart(polygon, surfaceType, pIgnoredOwner))
            continue;
        // Samples every radius along the path. Without a positive step (a radius of 0 or
        // below, or one too small to move the sample on) only the two ends are sampled.
        float t = 0.0f;
        while (true)
        {
            const CVector3D centre = from + direction * t;
            CVector3D contact;
            if (polygon->SphereIntersects(centre, radius, &contact, false))
            {
                const float d = CVector3D::SqrDist(contact, centre);
                // A touch that does not beat the best so far does not end the sampling, as a later
                // sample may come closer to this polygon. The first one that does beat it ends the
                // sampling of this polygon.
                if (!best || d < bestDistance)
                {
                    best = polygon;
                    bestContact = contact;
                    bestDistance = d;
                    break;
                }
            }
            if (t >= length)
                break;
            // With a length of 10 and a radius of 4 the samples lie at 0, 4 and 8; the next, 12,
            // is past the end, which the sphere at 8 already reaches. With a radius of 5 they lie
            // at 0, 5 and 10. With a radius of 0, t jumps from 0 to 10, and the test above then
            // ends the loop.
            const float next = t + radius;
            if (radius > 0.0f && next > t && next <= length)
                t = next;
            else if (radius > 0.0f && next > length)
                break; // the next sample lies past the end
            else
                t = length;
        }
    }
    if (best && pContact)
        *pContact = bestContact;
    return best;
}

// Picks the leaves the moving sphere can reach, then lets SweepSpherePolygonList test their
// polygons. Two measures are at work: within a leaf the contact closest to its sample's centre
// wins, between leaves the contact closest to `from`. Without `nearest` the first leaf with a
// contact decides. The outputs are optional and stay untouched on a miss.
CPolygon* CScenario::SweepSphere(const CVector3D& from, const CVector3D& to, float radius,
                                 CVector3D* pContact, CVector3D* pNormal, bool nearest,
                                 int surfaceType, CBaseEntity* pIgnoredOwner)
{
    const CVector3D move = to - from;
    // A move with no x or z part has no sideways direction: `side` below would run along the path
    // itself. Such a move, and one of no length, picks its leaves by the sphere at `from` instead
    // of by the corridor.
    const bool vertical = move.x == 0.0f && move.z == 0.0f;
    CVector3D direction = move;
    direction.Normalize();
    // The direction turned a quarter about the y axis, with its y kept: (1, 0, 0) becomes (0, 0,
    // 1).
    const CVector3D side(-direction.z, direction.y, direction.x);
    // The corridor: the path lengthened by the radius at both ends, and beside it on both
    // sides by the radius.
    const CVector3D start = from - direction * radius;
    const CVector3D end = to + direction * radius;
    // For a path from (0, 0, 0) to (10, 0, 0) with radius 2 the three lines run from x = -2 to 12,
    // at z = 0, 2 and -2. A leaf crossed by one of them is a candidate.
    const CVector3D offset = side * radius;

    CPolygon* best = nullptr;
    CVector3D bestContact;
    float bestDistance = 0.0f;
    for (auto* node = quadLeaves.GetHead(); node; node = node->next)
    {
        CQuad* leaf = node->value;
        const bool candidate = vertical
                                   ? leaf->IntersectsSphere(from, radius)
                                   : leaf->IntersectsSegment(start, end) ||
                                         leaf->IntersectsSegment(start + offset, end + offset) ||
                                         leaf->IntersectsSegment(start - offset, end - offset);
        if (!candidate)
            continue;
        CVector3D contact;
        CPolygon* polygon = SweepSpherePolygonList(leaf->polygons, from, to, radius, &contact,
                                                   surfaceType, pIgnoredOwner);
        if (!polygon)
            continue;
        const float d = CVector3D::SqrDist(contact, from);
        if (!best || d < bestDistance)
        {
            best = polygon;
            bestContact = contact;
            bestDistance = d;
        }
        if (!nearest)
            break;
    }
    if (best)
    {
        if (pContact)
            *pContact = bestContact;
        if (pNormal)
            *pNormal = best->GetPlane().normal;
    }
    return best;
}

// Replaces the contents of `out` with the walls the sphere touches, each with the contact point
// that SphereIntersects reports. Polygons of every owner take part.
void CScenario::CollectTouchingWalls(const CVector3D& centre, float radius,
                                     std::vector<STWallTouch>& out)
{
    out.clear();
    for (auto* node = quadLeaves.GetHead(); node; node = node->next)
    {
        CQuad* leaf = node->value;
        if (!leaf->IntersectsSphere(centre, radius))
            continue;
        for (auto* entry = leaf->polygons.GetHead(); entry; entry = entry->next)
        {
            CPolygon* polygon = entry->value;
            CVector3D foot;
            if (!TakesPart(polygon, SURFACE_WALLS, nullptr) ||
                !polygon->SphereIntersects(centre, radius, &foot, false))
                continue;
            // A polygon crossing several leaves is listed in each of them.
            bool known = false;
            // Compared by address over the whole result, so the cost grows with the number of
            // touches. The first entry stays; a repeat would come from the same sphere and polygon
            // and adds nothing.
            for (const STWallTouch& touch : out)
                known = known || touch.polygon == polygon;
            if (!known)
                out.push_back(STWallTouch{polygon, foot});
        }
    }
}

// Casts three parallel rays from b towards a, one in the middle and one on each side at the
// radius, and reports a clear path when none meets a wall. Any hit settles the answer, so the rays
// do not look for the nearest, and the first one blocked spares the rest.
bool CScenario::IsPathClear(const CVector3D& a, const CVector3D& b, float radius)
{
    CVector3D direction = a - b;
    direction.Normalize();
    const CVector3D side(-direction.z, direction.y, direction.x);
    // With a at (10, 0, 0), b at the origin and radius 2, the middle ray runs from x = -2 to 12,
    // while the side rays at z = 2 and -2 run from -2 to 10: only the middle one reaches past a.
    const CVector3D back = direction * radius;
    const CVector3D beside = side * radius;
    return !RayCast(b - back, a + back, nullptr, nullptr, false, SURFACE_WALLS, nullptr) &&
           !RayCast(b + beside - back, a + beside, nullptr, nullptr, false, SURFACE_WALLS,
                    nullptr) &&
           !RayCast(b - beside - back, a - beside, nullptr, nullptr, false, SURFACE_WALLS, nullptr);
}

// Searches the filter's hashes for an entity whose collision circle meets the given one. Each hash
// yields a winner of its own, and the winners are then compared. Null means that nobody qualified.
CBaseEntity* CScenario::FindNearestEntity(const CVector3D& point, float radius, bool nearest,
                                          int filter, CBaseEntity* pExcluded, bool aliveOnly)
{
    const CKvoHash<CBaseEntity*>* hashes[2];
    FilterHashes(*this, filter, hashes[0], hashes[1]);
    CBaseEntity* best = nullptr;
    float bestDistance = 0.0f;
    for (const CKvoHash<CBaseEntity*>* hash : hashes)
    {
        if (!hash)
            continue;
        CBaseEntity* winner = nullptr;
        float winnerDistance = 0.0f;
        for (auto* entry = hash->GetHead(); entry; entry = entry->next)
        {
            CBaseEntity* entity = entry->value;
            if (entity->hidden || entity == pExcluded || (aliveOnly && entity->health <= 0.0f) ||
                entity->IgnoresCollisionWith(nullptr))
                continue;
            // The overlap is measured at the logical position, whereas the view and radius
            // collectors below use the rendered one.
            const float r = entity->GetRadius();
            const float d = CVector3D::SqrDist(entity->position, point);
            // The squares of the radii are added, not the radii: radii 3 and 4 give 25, so the
            // entity counts below a distance of 5, not 7. Anyone exactly at the limit is left out.
            if (!(d < r * r + radius * radius))
                continue;
            if (!nearest)
            {
                winner = entity;
                break;
            }
            if (!winner || d < winnerDistance)
            {
                winner = entity;
                winnerDistance = d;
            }
        }
        if (!winner)
            continue;
        // Here `best` is still null, because the first winner found returns at once. The second
        // hash is reached only if the first had no match.
        if (!nearest)
            return best ? best : winner;
        // The second hash's winner replaces the first's only when strictly nearer.
        if (!best || winnerDistance < bestDistance)
        {
            best = winner;
            bestDistance = winnerDistance;
        }
    }
    return best;
}

// Adds to `out` without clearing it, so a caller that wants only this result passes an empty list;
// a null viewer leaves the list as it was. When sorted, entities of the second hash are merged
// among those of the first by distance from the viewer.
void CScenario::CollectEntitiesInView(CCharacterEntity* pViewer, int filter,
                                      CKvoDList<CBaseEntity*>& out, bool sorted, bool aliveOnly,
                                      float angle, float range)
{
    if (!pViewer)
        return;
    const CKvoHash<CBaseEntity*>* hashes[2];
    FilterHashes(*this, filter, hashes[0], hashes[1]);
    for (const CKvoHash<CBaseEntity*>* hash : hashes)
    {
        if (!hash)
            continue;
        for (auto* entry = hash->GetHead(); entry; entry = entry->next)
        {
            CBaseEntity* entity = entry->value;
            if (entity->hidden || (aliveOnly && entity->health <= 0.0f) || entity == pViewer ||
                !pViewer->CanSee(entity->renderedPosition, angle, range))
                continue;
            AddByDistance(out, entity, pViewer->renderedPosition, sorted);
        }
    }
}

// Like CollectEntitiesInView, this adds to whatever `out` already holds. It does not ask
// IgnoresCollisionWith, so it can return entities that FindNearestEntity passes over.
void CScenario::CollectEntitiesInRadius(const CVector3D& point, float radius, int filter,
                                        CKvoDList<CBaseEntity*>& out, bool sorted,
                                        CBaseEntity* pExcluded, bool aliveOnly)
{
    const CKvoHash<CBaseEntity*>* hashes[2];
    FilterHashes(*this, filter, hashes[0], hashes[1]);
    for (const CKvoHash<CBaseEntity*>* hash : hashes)
    {
        if (!hash)
            continue;
        for (auto* entry = hash->GetHead(); entry; entry = entry->next)
        {
            CBaseEntity* entity = entry->value;
            if (entity->hidden || entity == pExcluded || (aliveOnly && entity->health <= 0.0f))
                continue;
            // Only the rendered point counts, not the entity's own radius, and one exactly at
            // `radius` is left out.
            if (!(CVector3D::SqrDist(entity->renderedPosition, point) < radius * radius))
                continue;
            AddByDistance(out, entity, point, sorted);
        }
    }
}

// No wall between the point and the target for the entity's radius + 1, and no living zombie
// overlapping the target (r1 squared + r2 squared, as every overlap test of the floor).
static bool PushBackTargetFree(CScenario& floor, CBaseEntity* pEntity, const CVector3D& from,
                               const CVector3D& target)
{
    const float r = pEntity->GetRadius();
    // The sweep starts at the point of the blow, not at the entity, so a wall between the two
    // rules out the target as well.
    if (floor.SweepSphere(from, target, r + 1.0f, nullptr, nullptr, true, CScenario::SURFACE_WALLS,
                          nullptr))
        return false;
    for (auto* entry = floor.zombiesByName.GetHead(); entry; entry = entry->next)
    {
        CBaseEntity* zombie = entry->value;
        // The entity itself is skipped, since a pushed zombie is in this hash too and would block
        // its own short moves.
        if (zombie->hidden || zombie == pEntity || zombie->health <= 0.0f ||
            zombie->IgnoresCollisionWith(nullptr))
            continue;
        const float zr = zombie->GetRadius();
        if (CVector3D::SqrDist(zombie->position, target) < zr * zr + r * r)
            return false;
    }
    return true;
}

// The flat direction from the point to the entity (its rendered place, else its logical
// one); false when both lie on the point.
static bool PushBackDirection(CBaseEntity* pEntity, const CVector3D& from, CVector3D& direction)
{
    direction = Flat(pEntity->renderedPosition - from);
    // The zero test has to come before Normalize, as a zero vector has no direction. An entity
    // drawn exactly on the point can still have a logical position beside it.
    if (direction.GetSqrMagnitude() == 0.0f)
        direction = Flat(pEntity->position - from);
    if (direction.GetSqrMagnitude() == 0.0f)
        return false;
    direction.Normalize();
    return true;
}

// Tries the full distance first and shortens it until a target is free, so the result is the
// farthest free place among the steps. `out` is written only on success.
bool CScenario::FindPushBackPosition(CBaseEntity* pEntity, const CVector3D& from, float distance,
                                     CVector3D& out)
{
    CVector3D direction;
    if (!pEntity || !PushBackDirection(pEntity, from, direction))
        return false;
    const float r = pEntity->GetRadius();
    // The search steps back by the radius: without a positive one it would never end.
    if (!(r > 0.0f))
        return false;
    float l = distance;
    while (true)
    {
        // The distance is measured from where the entity is drawn, not from `from`. As the
        // direction is flat, the target keeps the entity's height.
        const CVector3D target = pEntity->renderedPosition + direction * l;
        if (PushBackTargetFree(*this, pEntity, from, target))
        {
            out = target;
            return true;
        }
        // With a distance of 20 and a radius of 6 the tries are 20, 14, 8 and 2; the next would be
        // -4 and ends the search. Exactly 0 is still tried, which is the entity's own place. The
        // first distance is tested before any limit applies.
        const float next = l - r;
        if (next < 0.0f || next == l) // a radius too small to step at this distance ends too
            return false;
        l = next;
    }
}

// Searches the other way round from FindPushBackPosition: it starts at the minimum and moves
// outwards, so the nearest suitable place wins. The place must also be a radius away from the
// `keepClear` points and walkable for the entity's AI.
bool CScenario::FindPushBackPositionAvoiding(CBaseEntity* pEntity, const CVector3D& from,
                                             float minimumDistance, float maximumDistance,
                                             const CKvoList<CVector3D>& keepClear, CVector3D& out)
{
    CVector3D direction;
    if (!pEntity || !PushBackDirection(pEntity, from, direction))
        return false;
    const float r = pEntity->GetRadius();
    // The step is the radius here too, so without a positive one the search would not move
    // outwards.
    if (!(r > 0.0f))
        return false;
    float l = minimumDistance;
    while (true)
    {
        const CVector3D target = pEntity->renderedPosition + direction * l;
        bool clear = PushBackTargetFree(*this, pEntity, from, target);
        for (auto* node = keepClear.GetHead(); clear && node; node = node->next)
        {
            const CVector3D d = Flat(node->value - target);
            // Measured flat, so a point on another height still keeps its place clear. A distance
            // of exactly the radius is allowed.
            clear = !(d.GetSqrMagnitude() < r * r);
        }
        // An entity without an AI fails at every distance, so for it the search ends in false.
        if (clear && pEntity->ai && pEntity->ai->IsWalkable(target))
        {
            out = target;
            return true;
        }
        // With limits of 10 and 25 and a radius of 6 the tries are 10, 16 and 22; 28 is past the
        // maximum. The minimum itself is tried even if it exceeds the maximum.
        const float next = l + r;
        if (next > maximumDistance || next == l)
            return false;
        l = next;
    }
}
