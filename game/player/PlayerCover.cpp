// The player's wall and furniture cover: taking it at a wall in front, entering and leaving
// a rail, the check that the wall is still there, and the sideways slide along high and low
// rails with the hand-over to the next rail at corners (see Player.h).
#include "player/Player.h"

#include "entities/ActionController.h"
#include "entities/DynamicCollisionEntity.h"
#include "entities/Rail.h"
#include "player/GameCamera.h"
#include "shared/maths/MathHelpers.h"
#include "shared/maths/Polygon.h"
#include "story/GameStateManager.h"
#include "world/GameWorld.h"
#include "floor/Scenario.h"
#include "supply/WeaponDefinition.h"

#include <cmath>

namespace
{
// How far ahead a wall is looked for, and how near its rail must be.
constexpr float COVER_REACH = 32.0f;
constexpr float COVER_RAIL_REACH = 16.0f;
// Rails handed over to while moving are searched this close to the hit.
constexpr float HANDOVER_RAIL_REACH = 6.0f;
// A high rail is left this far past its end, a low one this far.
constexpr float HIGH_RAIL_OVERRUN = 3.1f;
constexpr float LOW_RAIL_OVERRUN = 1.0f;
constexpr CPlayer::STRailEnd HIGH_RAIL_END = {1.5f, 8.0f, 5.0f};
constexpr CPlayer::STRailEnd LOW_RAIL_END = {0.25f, 16.0f, 2.0f};
// The side steps of a high rail advance only during their first frames.
constexpr int HIGH_STEP_MOVING_FRAMES = 15;
// Low side steps settle into the relax pose from this frame.
constexpr int LOW_STEP_SETTLE_FRAME = 11;
// A polygon whose normal has at most this height counts as a wall.
constexpr float WALL_NORMAL_Y = 0.3f;
// Moves closer to the rail normal than this push into the wall.
constexpr float INTO_WALL = 0.8f;
// Side values at or below these do not slide.
constexpr float HIGH_SIDE_DEAD_ZONE = 0.01f;
constexpr float LOW_SIDE_DEAD_ZONE = 0.1f;
// A wall across the slide faces back along it at least this much.
constexpr float ACROSS_THE_SLIDE = -0.9f;
// The camera does not swing round when leaving a rail facing this far toward -z.
constexpr float CAMERA_TRANSITION_NORMAL_Z = -0.5f;
// The ledge of the company banner: the ladder is within this squared distance of it, and
// starts at this point of the banner's own space.
constexpr float LADDER_REACH_SQUARED = 256.0f;
const CVector3D LADDER_TOP(8.0f, 20.0f, -8.0f);
constexpr float LEDGE_FALL_PUSH = 5.0f;
const char* const BANNER_NAME = "KVOLOGO";

bool InCoverStory()
{
    const int state = CGameStateManager::GetInstance()->m_state;
    return state >= STORY_STATE_AGENTS_ARRIVE && state <= STORY_STATE_ROOF_BATTLE;
}

bool PlayingLike(const CBaseEntity& entity, const char* text)
{
    return entity.actions && entity.actions->IsPlayingLike(text);
}

bool PlayingExactly(const CBaseEntity& entity, const CKvoString& name)
{
    return entity.actions && entity.actions->current && entity.actions->current->name == name;
}

// Makes the named action current when it exists and is not current already.
void SetNamedAction(CBaseEntity& entity, const CKvoString& name)
{
    if (!entity.actions)
        return;
    CAction* pAction = entity.actions->GetAction(name.GetText());
    if (pAction && entity.actions->current != pAction)
        entity.actions->SetAction(pAction);
}

CKvoString Suffixed(const char* base, const CKvoString& suffix)
{
    CKvoString name(base);
    name += suffix;
    return name;
}

CDynamicCollisionEntity* OwnerOf(const CPolygon* pPolygon)
{
    auto* pOwner = pPolygon ? static_cast<CBaseEntity*>(pPolygon->GetOwner()) : nullptr;
    return dynamic_cast<CDynamicCollisionEntity*>(pOwner);
}

float DistanceToRail(const CVector3D& point, const CRail& rail)
{
    return PointSegmentDistance(Flat(point), Flat(rail.start), Flat(rail.end), nullptr);
}

bool IsZero(const CVector3D& v)
{
    return v.x == 0.0f && v.y == 0.0f && v.z == 0.0f;
}

// The side value of a move against the rail: > 0 is a move to the right of the wall.
float SideOf(const CVector3D& move, const CRail& rail)
{
    return CVector3D::SCross(move, rail.normal).y;
}
} // namespace

bool CPlayer::TryEnterCoverStealth(const CVector3D* pDirection)
{
    const bool emptyHands = !heldWeapon || heldWeapon->itemName.GetLength() == 0;
    if (!InCoverStory() || !floor || !(emptyHands || heldWeapon->stealthAllowed))
        return false;
    const CVector3D direction = pDirection ? *pDirection : renderedFacing;
    CPolygon* pWall = floor->RayCast(renderedPosition, renderedPosition + direction * COVER_REACH,
                                     nullptr, nullptr, true, CScenario::SURFACE_WALLS, nullptr);
    CDynamicCollisionEntity* pOwner = OwnerOf(pWall);
    if (!pOwner)
        return false;
    CVector3D closest;
    CRail* pRail = pOwner->FindNearestRail(position, closest, false, COVER_RAIL_REACH);
    if (!pRail || PlayingLike(*this, "stealthend"))
        return false;
    // No room to stand flat against it.
    if (floor->SweepSphere(position, position, radius, nullptr, nullptr, false,
                           CScenario::SURFACE_WALLS, pOwner))
        return false;
    SetCover(pRail);
    return true;
}

void CPlayer::SetCover(CRail* pRail)
{
    if (pRail && pRail != cover)
    {
        if (!cover)
            coverTime = 0.0f;
        EnterCover(pRail);
        CVector3D grounded;
        AdjustToFloor(CVector3D(position), grounded);
        CVector3D pushed;
        ResolveEntityOverlaps(this, grounded, pushed, nullptr);
        SetPosition(pushed);
        return;
    }
    if (pRail || !cover)
    {
        // The rail in use again drops cover at once, without an end animation.
        cover = nullptr;
        return;
    }

    CRail* pLeft = cover;
    coverTime = 0.0f;
    if (onLedge)
    {
        CBaseEntity* pBanner = CGameWorld::GetInstance()->FindEntity(BANNER_NAME, false);
        if (pBanner && Flat(pBanner->position - position).GetSqrMagnitude() < LADDER_REACH_SQUARED)
        {
            heading = CVector3D(-1.0f, 0.0f, 0.0f);
            CVector3D top;
            pBanner->LocalToWorld(top, LADDER_TOP);
            SetPosition(top);
            SetNamedAction(*this, "climbladderinit");
        }
        else
        {
            SetPosition(position + pLeft->normal * LEDGE_FALL_PUSH);
            Say(" AAAARGH!!!! ", "", nullptr, false, 0.0f, 0.0f);
            SetNamedAction(*this, "ledgefallinit");
        }
        onLedge = false;
        cover = nullptr;
        return;
    }
    if (!(pLeft->normal.z < CAMERA_TRANSITION_NORMAL_Z))
        CGameCamera::GetInstance()->StartCoverTransition(pLeft);
    if (pLeft->lowCover)
        SetNamedAction(*this,
                       PlayingLike(*this, "left") ? "lowstealthendleft" : "lowstealthendright");
    else
        SetNamedAction(*this, Suffixed("stealthend", heldWeapon ? heldWeapon->stealthSuffix : ""));
    cover = nullptr;
}

void CPlayer::EnterCover(CRail* pRail)
{
    CKvoString suffix = heldWeapon ? heldWeapon->stealthSuffix : CKvoString("");
    cover = pRail;
    if (heldWeapon && heldWeapon->droppedForStealth)
    {
        suffix = "";
        if (!DropHeldItem())
            return;
    }
    const bool inStealth = PlayingLike(*this, "stealth");
    const bool inLowStealth = PlayingLike(*this, "lowstealth");
    if (!inStealth || (inLowStealth && !pRail->lowCover))
    {
        if (!pRail->lowCover)
            SetNamedAction(*this, Suffixed("stealthinit", suffix));
        else if (SideOf(facing, *pRail) > 0.0f)
            SetNamedAction(*this, Suffixed("lowstealthinitright", suffix));
        else
            SetNamedAction(*this, Suffixed("lowstealthinitleft", suffix));
    }
    SetDirection(pRail->normal);
    const float along = CVector3D::Dot(Flat(position - pRail->start), pRail->direction);
    CVector3D onLine = pRail->start + pRail->direction * along;
    onLine.y = position.y;
    SetPosition(onLine);
}

void CPlayer::CheckCover()
{
    if (!cover || !floor)
        return;
    const CVector3D normal = cover->normal;
    CVector3D p = position;
    p.y = 2.0f;
    CVector3D hitNormal;
    CPolygon* pHit = floor->SweepSphere(p + normal * 4.0f, p + normal * 10.0f, 5.0f, nullptr,
                                        &hitNormal, true, CScenario::SURFACE_WALLS, cover->owner);
    if (pHit && CVector3D::Dot(hitNormal, normal) <= 0.99f && hitNormal.y <= WALL_NORMAL_Y)
        return;
    SetCover(nullptr);
}

void CPlayer::HoldCoverFacing()
{
    if (!cover)
        return;
    const CVector3D normal = cover->normal;
    CheckCover();
    if (cover)
        return;
    SetDirection(normal);
    heading = normal;
}

void CPlayer::MoveInCover()
{
    if (!cover)
        return;
    CRail* pRail = cover;
    const CVector3D normal = pRail->normal;
    if (CVector3D::Dot(renderedFacing, facing) < 0.999f || PlayingLike(*this, "stealthinit"))
    {
        SetDirection(normal);
        return;
    }
    if (!floor)
        return;
    CVector3D move = CGameCamera::GetInstance()->RotateByYaw(moveInput);
    const float side = SideOf(move, *pRail);
    move.Normalize();
    if (IsZero(move) || std::fabs(side) <= HIGH_SIDE_DEAD_ZONE ||
        CVector3D::Dot(move, normal) > INTO_WALL)
        return;
    const CVector3D slide = side > 0.0f ? pRail->direction * -1.0f : pRail->direction;
    const CKvoString suffix = heldWeapon ? heldWeapon->stealthSuffix : CKvoString("");
    const float speed = GetActionSpeedFactor() * moveSpeed;
    currentSpeed = speed;
    const CVector3D candidate = position + slide * (speed * animationSpeed * frameTime);

    CVector3D hit, hitNormal;
    CPolygon* pBlock = floor->RayCast(position + normal * 4.0f, candidate + normal * 4.0f, &hit,
                                      &hitNormal, true, CScenario::SURFACE_ALL, pRail->owner);
    if (pBlock && std::fabs(hitNormal.y) <= WALL_NORMAL_Y)
    {
        CDynamicCollisionEntity* pOwner = OwnerOf(pBlock);
        if (!pOwner || CVector3D::Dot(hitNormal, slide) >= ACROSS_THE_SLIDE)
            return;
        CVector3D closest;
        if (CRail* pNext =
                pOwner->FindNearestRail(hit + normal * 3.0f, closest, true, HANDOVER_RAIL_REACH))
        {
            SetCover(pNext);
            closest.y = position.y;
            SetPosition(closest);
        }
        return;
    }

    CVector3D pushed;
    ResolveEntityOverlaps(this, candidate, pushed, nullptr);
    if (actions && actions->GetFrame() < HIGH_STEP_MOVING_FRAMES &&
        (PlayingLike(*this, "stealthleft") || PlayingLike(*this, "stealthright")))
        SetPosition(pushed);
    SetNamedAction(*this, Suffixed(side > 0.0f ? "stealthright" : "stealthleft", suffix));
    if (DistanceToRail(position, *pRail) <= HIGH_RAIL_OVERRUN)
        return;

    // Past the end: the next rail round the corner, else the wall has ended.
    if (HandOverAtRailEnd(pRail, slide, HIGH_RAIL_END))
        return;
    CheckCover();
}

bool CPlayer::HandOverAtRailEnd(CRail* pRail, const CVector3D& slide, const STRailEnd& end)
{
    const CVector3D normal = pRail->normal;
    CVector3D hit, closest;
    // A rail of another owner just round the corner.
    const CVector3D x = position + normal * end.cornerLift + slide * 6.0f;
    CPolygon* pCorner = floor->RayCast(x, x - normal * 10.0f, &hit, nullptr, true,
                                       CScenario::SURFACE_WALLS, pRail->owner);
    if (CDynamicCollisionEntity* pOwner = OwnerOf(pCorner))
        if (CRail* pNext = pOwner->FindNearestRail(hit, closest, true, HANDOVER_RAIL_REACH))
        {
            SetCover(pNext);
            return true;
        }
    // Nothing behind the step ahead: a rail round the outer corner.
    const CVector3D ahead = position + slide * 8.0f;
    const CVector3D behind = ahead - normal * end.roundDepth;
    if (floor->RayCast(ahead, behind, nullptr, nullptr, true, CScenario::SURFACE_WALLS, nullptr))
        return false;
    CPolygon* pRound = floor->RayCast(behind, behind - slide * 32.0f, &hit, nullptr, true,
                                      CScenario::SURFACE_WALLS, nullptr);
    // This ray ignores nothing and can meet the rail in use: that is no hand-over.
    CDynamicCollisionEntity* pOwner = OwnerOf(pRound);
    CRail* pNext =
        pOwner ? pOwner->FindNearestRail(hit, closest, true, HANDOVER_RAIL_REACH) : nullptr;
    if (!pNext || pNext == pRail)
        return false;
    SetCover(pNext);
    SetPosition(position - normal * end.stepBack);
    return true;
}

void CPlayer::MoveInLowCover()
{
    if (!cover || PlayingLike(*this, "lowstealthinit"))
        return;
    CRail* pRail = cover;
    const CVector3D normal = pRail->normal;
    const CKvoString suffix = heldWeapon ? heldWeapon->stealthSuffix : CKvoString("");
    if (!floor)
        return;
    SetDirection(normal);
    const CKvoString relaxLeft = Suffixed("lowstealthrelaxleft", suffix);
    const CKvoString relaxRight = Suffixed("lowstealthrelaxright", suffix);
    const CKvoString stepLeft = Suffixed("lowstealthleft", suffix);
    const CKvoString stepRight = Suffixed("lowstealthright", suffix);
    const CKvoString leftToRight = Suffixed("lowstealthlefttoright", suffix);
    const CKvoString rightToLeft = Suffixed("lowstealthrighttoleft", suffix);
    auto playingAny = [this](std::initializer_list<const CKvoString*> names)
    {
        for (const CKvoString* pName : names)
            if (PlayingExactly(*this, *pName))
                return true;
        return false;
    };

    bool moved = false;
    bool settle = true;
    CVector3D move = CGameCamera::GetInstance()->RotateByYaw(moveInput);
    const float side = SideOf(move, *pRail);
    move.Normalize();
    CVector3D slide(0.0f, 0.0f, 0.0f);
    if (!IsZero(move) && std::fabs(side) > LOW_SIDE_DEAD_ZONE)
    {
        if (CVector3D::Dot(move, normal) > INTO_WALL)
            return;
        if (side > 0.0f)
        {
            slide = pRail->direction * -1.0f;
            if (playingAny({&stepLeft, &relaxLeft}))
                SetNamedAction(*this, leftToRight);
        }
        else
        {
            slide = pRail->direction;
            if (playingAny({&stepRight, &relaxRight}))
                SetNamedAction(*this, rightToLeft);
        }
        const float speed = GetActionSpeedFactor() * moveSpeed;
        currentSpeed = speed;
        const CVector3D candidate = position + slide * (speed * animationSpeed * frameTime);
        CVector3D hit, hitNormal;
        CPolygon* pBlock = floor->RayCast(position + normal * 5.0f, candidate + normal * 5.0f, &hit,
                                          &hitNormal, true, CScenario::SURFACE_ALL, pRail->owner);
        if (pBlock)
        {
            CDynamicCollisionEntity* pOwner = OwnerOf(pBlock);
            if (pOwner && CVector3D::Dot(hitNormal, slide) < ACROSS_THE_SLIDE)
            {
                CVector3D closest;
                CRail* pNext = pOwner->FindNearestRail(hit + normal * 6.0f, closest, true,
                                                       HANDOVER_RAIL_REACH);
                if (pNext && playingAny({&relaxLeft, &relaxRight, &stepLeft, &stepRight}))
                {
                    SetCover(pNext);
                    closest.y = position.y;
                    SetPosition(closest);
                    return;
                }
            }
        }
        else
        {
            CVector3D pushed;
            ResolveEntityOverlaps(this, candidate, pushed, nullptr);
            if (playingAny(
                    {&relaxLeft, &relaxRight, &stepLeft, &stepRight, &leftToRight, &rightToLeft}))
            {
                moved = true;
                SetPosition(pushed);
                if (!PlayingLike(*this, "to"))
                    SetNamedAction(*this, side > 0.0f ? stepRight : stepLeft);
                settle = false;
            }
        }
    }

    if (settle && actions && actions->GetFrame() >= LOW_STEP_SETTLE_FRAME)
    {
        if (PlayingExactly(*this, stepRight))
            actions->PlayAction(relaxRight.GetText(), false);
        else if (PlayingExactly(*this, stepLeft))
            actions->PlayAction(relaxLeft.GetText(), false);
    }

    if (DistanceToRail(position, *pRail) <= LOW_RAIL_OVERRUN)
        return;
    if (HandOverAtRailEnd(pRail, slide, LOW_RAIL_END))
        return;
    if (moved)
    {
        CheckCover();
        heading = slide;
    }
}
