// The entity base's floor contact and pushing: grounding a position on the floor under it,
// being pushed aside by a walking character (sliding along walls, sidestepping others,
// pushing further entities in a chain), and the pass-through state. Overlaps compare squared
// distances with r1 squared + r2 squared, like every overlap test of the floor.
#include "entities/BaseEntity.h"

#include "ai/core/AIBase.h"
#include "entities/Action.h"
#include "entities/ActionController.h"
#include "entities/DynamicCollisionEntity.h"
#include "shared/KvoDList.h"
#include "shared/Timer.h"
#include "shared/maths/Polygon.h"
#include "story/GameStateManager.h"
#include "world/GameWorld.h"
#include "floor/Scenario.h"
#include "floor/Tile.h"
#include "shared/maths/MathHelpers.h"

namespace
{
// The entities already pushed in the current push chain.
CKvoDList<CBaseEntity*> s_PushedEntities;

// The story state in which the destroyed building keeps every position as it is.
// Reach of the editor's and the stairs' grounding rays above and below the position.
constexpr float kEditorProbe = 1000.0f;
constexpr float kFloorProbe = 30.0f;
// A falling entity drops frameTime squared times this per update.
constexpr float kFallRate = 15000.0f;
// Longest time step the slide and sidestep offsets grow with.
constexpr float kMaxStep = 0.1f;
// |cross y| below this counts as walking straight into the wall or obstacle.
constexpr float kSideThreshold = 0.00015f;
// Gap kept between an obstacle and a character stepping around it.
constexpr float kWayAroundGap = 0.1f;

bool IsCharacterKind(EEntityKind kind)
{
    return kind == EEntityKind::OfficeWorker || kind == EEntityKind::Zombie ||
           kind == EEntityKind::Agent || kind == EEntityKind::Player;
}

// Office workers, zombies and agents ask their AI about a place; a character without an AI
// controller takes any.
bool AiAccepts(CBaseEntity* pEntity, const CVector3D& point)
{
    const bool aiKind = pEntity->kind == EEntityKind::OfficeWorker ||
                        pEntity->kind == EEntityKind::Zombie || pEntity->kind == EEntityKind::Agent;
    return !aiKind || !pEntity->ai || pEntity->ai->IsWalkable(point);
}

// y of the cross product of the two directions made horizontal: its sign tells on which side
// of `a` the direction `b` lies.
float SideOf(const CVector3D& a, const CVector3D& b)
{
    return CVector3D::SCross(Flat(a), Flat(b)).y;
}

float StepTime()
{
    const float delta = CTimer::GetInstance().GetDelta();
    return delta < kMaxStep ? delta : kMaxStep;
}

CBaseEntity* OwnerOf(const CPolygon* pPolygon)
{
    return pPolygon ? static_cast<CBaseEntity*>(pPolygon->GetOwner()) : nullptr;
}
} // namespace

void CBaseEntity::AdjustToFloor(const CVector3D& in, CVector3D& out)
{
    out = in;
    CGameStateManager* story = CGameStateManager::GetInstance();
    if (story->m_state == STORY_STATE_ROOF_BATTLE && story->IsBuildingDestroyed())
        return;
    if (actions && actions->current && actions->current->keepsHeight)
        return;
    if (!floor)
        return;
    if (CGameWorld::GetInstance()->editorEnabled)
    {
        CVector3D hit;
        if (floor->RayCast(in + CVector3D(0.0f, kEditorProbe, 0.0f),
                           in - CVector3D(0.0f, kEditorProbe, 0.0f), &hit, nullptr, true,
                           CScenario::SURFACE_FLOORS, nullptr))
            out = hit + CVector3D(0.0f, heightOffset, 0.0f);
        return;
    }
    if (actions && actions->current && actions->current->falls)
    {
        out.y = in.y - frameTime * frameTime * kFallRate;
        return;
    }
    CTile* tile = floor->GetTileAt(in);
    if (tile && !tile->stairs)
    {
        const bool special = tile->blocked || tile->closed || tile->liftTile;
        // Characters stand at their height on lift and door tiles without a ray.
        if (!special || IsCharacterKind(kind))
        {
            out = CVector3D(in.x, heightOffset, in.z);
            return;
        }
    }
    const CVector3D top = in + CVector3D(0.0f, kFloorProbe, 0.0f);
    const CVector3D bottom = in - CVector3D(0.0f, kFloorProbe, 0.0f);
    CVector3D hit;
    CPolygon* polygon =
        floor->RayCast(top, bottom, &hit, nullptr, true, CScenario::SURFACE_FLOORS, nullptr);
    CBaseEntity* owner = OwnerOf(polygon);
    if (tile && owner && owner->kind == EEntityKind::ExteriorPiece)
    {
        // An exterior piece of a lower storey is not the floor to stand on: look through it.
        CDynamicCollisionEntity* piece = static_cast<CDynamicCollisionEntity*>(owner);
        piece->SetCollisionEnabled(false);
        polygon =
            floor->RayCast(top, bottom, &hit, nullptr, true, CScenario::SURFACE_FLOORS, nullptr);
        piece->SetCollisionEnabled(true);
    }
    if (polygon)
        out = hit + CVector3D(0.0f, heightOffset, 0.0f);
    else
        out.y = in.y - frameTime * frameTime * kFallRate;
}

void CBaseEntity::ClearPushedEntities()
{
    s_PushedEntities.Clear();
}

bool CBaseEntity::Push(CBaseEntity* pPusher, const CVector3D& pusherPosition)
{
    if (pPusher && !pPusher->flying)
    {
        if (!IsPushableBy(pPusher))
            return false;
        if (IgnoresCollisionWith(pPusher))
            return true;
    }
    if (!floor)
        return false;
    // Once per chain: an entity met again is taken as having given way.
    if (s_PushedEntities.Contains(this))
        return true;
    s_PushedEntities.PushBack(this);

    const CVector3D away = FlatUnit(position - pusherPosition);
    if (away.GetSqrMagnitude() == 0.0f)
        return false;
    const float pusherRadius = pPusher ? pPusher->GetRadius() : 0.0f;
    const CVector3D target = pusherPosition + away * (pusherRadius + GetRadius());
    const CVector3D savedHeading = heading;
    heading = away;

    CVector3D contact, normal;
    if (floor->SweepSphere(position, target, GetRadius(), &contact, &normal, true,
                           CScenario::SURFACE_WALLS, nullptr))
    {
        CVector3D slide, clear;
        if (FindSlidePosition(normal, slide, this, contact) &&
            ResolveEntityOverlaps(this, slide, clear, pPusher) && AiAccepts(this, clear))
        {
            SetPosition(clear);
            heading = savedHeading;
            OnPushedBy(pPusher);
            return true;
        }
        heading = savedHeading;
        return false;
    }

    CVector3D clear;
    if (!ResolveEntityOverlaps(this, target, clear, pPusher))
    {
        heading = savedHeading;
        return false;
    }
    heading = savedHeading;
    if (clear == position)
        return true;
    if (!AiAccepts(this, clear))
        return false;
    SetPosition(clear);
    OnPushedBy(pPusher);
    return true;
}

bool CBaseEntity::FindSlidePosition(const CVector3D& normal, CVector3D& out, CBaseEntity* pEntity,
                                    const CVector3D& contact)
{
    if (!pEntity || !pEntity->floor)
        return false;
    const float d = StepTime();
    CVector3D side(-normal.z, 0.0f, normal.x);
    side.Normalize();
    const CVector3D base = contact + normal * (pEntity->GetRadius() + d);
    const float c = SideOf(pEntity->heading, normal);
    CVector3D candidate;
    if (c > kSideThreshold)
        candidate = base + side * (2.0f * d);
    else if (c < -kSideThreshold)
        candidate = base - side * (2.0f * d);
    else
    {
        // Straight into the wall: only out of it, no slide.
        out = base;
        return true;
    }
    CPolygon* touched =
        pEntity->floor->SweepSphere(candidate, candidate, pEntity->GetRadius(), nullptr, nullptr,
                                    true, CScenario::SURFACE_WALLS, nullptr);
    if (touched)
    {
        CBaseEntity* owner = OwnerOf(touched);
        if (owner && owner->kind == EEntityKind::Door)
            owner->Push(pEntity, candidate);
        return false;
    }
    out = candidate;
    return true;
}

bool CBaseEntity::FindWayAround(CBaseEntity* pObstacle, CBaseEntity* pEntity,
                                const CVector3D& wanted, CVector3D& out)
{
    if (!pObstacle || !pEntity || !pEntity->floor)
        return false;
    CScenario* pFloor = pEntity->floor;
    const float d = StepTime();
    CVector3D toObstacle = pObstacle->position - wanted;
    toObstacle.Normalize();
    const CVector3D p = pObstacle->position - toObstacle * (pObstacle->GetRadius() +
                                                            pEntity->GetRadius() + kWayAroundGap);
    CVector3D side(-toObstacle.z, 0.0f, toObstacle.x);
    side.Normalize();
    const CVector3D candidate =
        SideOf(pEntity->heading, toObstacle) > 0.0f ? p + side * d : p - side * d;
    if (!AiAccepts(pEntity, candidate))
        return false;
    if (pFloor->SweepSphere(pEntity->position, candidate, pEntity->GetRadius(), nullptr, nullptr,
                            true, CScenario::SURFACE_WALLS, nullptr))
        return false;
    const float r = pEntity->GetRadius();
    for (auto* entry = pFloor->entitiesByName.GetHead(); entry; entry = entry->next)
    {
        CBaseEntity* other = entry->value;
        if (other == pEntity || other->hidden || other->health <= 0.0f ||
            other->IgnoresCollisionWith(pEntity))
            continue;
        const float otherRadius = other->GetRadius();
        if (CVector3D::SqrDist(other->position, candidate) < otherRadius * otherRadius + r * r)
            return false;
    }
    out = candidate;
    return true;
}

bool CBaseEntity::ResolveEntityOverlaps(CBaseEntity* pEntity, const CVector3D& wanted,
                                        CVector3D& out, CBaseEntity* pExcluded)
{
    out = wanted;
    if (!pEntity)
        return false;
    if (pEntity->IgnoresCollisionWith(nullptr))
        return true;
    CScenario* pFloor = pEntity->floor;
    if (!pFloor)
        return false;
    const float r = pEntity->GetRadius();
    for (auto* entry = pFloor->entitiesByName.GetHead(); entry; entry = entry->next)
    {
        CBaseEntity* other = entry->value;
        if (other == pEntity || other == pExcluded || other->hidden ||
            other->IgnoresCollisionWith(pEntity))
            continue;
        const float otherRadius = other->GetRadius();
        if (CVector3D::SqrDist(other->position, wanted) > otherRadius * otherRadius + r * r)
            continue;
        if (other->IsPushableBy(pEntity))
        {
            if (!other->Push(pEntity, wanted))
                return false;
            pEntity->OnPushing(other);
        }
        else
        {
            CVector3D around;
            if (FindWayAround(other, pEntity, wanted, around))
            {
                out = around;
                break;
            }
        }
    }
    return true;
}

void CBaseEntity::UpdatePassThrough()
{
    if (!passThrough || !floor)
        return;
    const float r = GetRadius();
    for (auto* entry = floor->entitiesByName.GetHead(); entry; entry = entry->next)
    {
        CBaseEntity* other = entry->value;
        if (other == this ||
            (other->kind != EEntityKind::OfficeWorker && other->kind != EEntityKind::Zombie &&
             other->kind != EEntityKind::Player) ||
            other->IgnoresCollisionWith(this))
            continue;
        const float otherRadius = other->GetRadius();
        if (CVector3D::SqrDist(other->position, position) <= otherRadius * otherRadius + r * r)
            return; // still inside someone: the flag stays
    }
    passThrough = false;
}
