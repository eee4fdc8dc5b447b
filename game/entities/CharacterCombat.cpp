/*
 * The character's melee: whom a swing may hit, the strike of one frame of a hit window with the
 * wear of the held item, the trail of the swung item, and the pull-back of the model from
 * walls. Also what dying, being blown apart, bleeding and extinguisher foam do to a character.
 */
#include "entities/CharacterEntity.h"

#include "V7R/RenderValues.h"
#include "V7R/IModel.h"
#include "V7R/IRenderDevice.h"
#include "ai/core/AIBase.h"
#include "entities/ActionController.h"
#include "entities/CharacterText.h"
#include "entities/DynamicCollisionEntity.h"
#include "entities/FloorQueries.h"
#include "entities/ModelBones.h"
#include "entities/SyncedAction.h"
#include "shared/KvoDList.h"
#include "shared/Random.h"
#include "shared/Timer.h"
#include "shared/maths/MathHelpers.h"
#include "shared/maths/Polygon.h"
#include "world/GameWorld.h"
#include "floor/Quad.h"
#include "floor/Scenario.h"
#include "supply/WeaponDefinition.h"

#include <algorithm>

namespace
{
// Whom a swing may hit: the flagged entities this near to a point in front of the attacker.
constexpr float VICTIM_POINT_AHEAD = 16.0f;
// Compared squared in ChooseMeleeVictims. Because the centre lies ahead, the search reaches
// further forward than back: with a facing of length 1, an entity 60 units ahead is 44 from the
// point and counts, while one 40 units behind is 56 from it and does not.
constexpr float VICTIM_SEARCH_RADIUS = 48.0f;
// Bits of meleeVictimMask.
constexpr int HITS_ZOMBIES = 1;
constexpr int HITS_OFFICE_WORKERS = 2;
constexpr int HITS_PLAYER = 4;

// Bare hands.
constexpr float BARE_REACH = 8.0f;
constexpr float BARE_STRIKE_RADIUS = 2.0f;
constexpr float BARE_DAMAGE = 0.0f;
// The heavy swing doubles the damage and sweeps wide; the zombies' and agents' own attack.
constexpr float HEAVY_DAMAGE_FACTOR = 2.0f;
constexpr float HEAVY_STRIKE_RADIUS = 16.0f;
constexpr float MELEE_ATTACK_DAMAGE = 60.0f;
constexpr float MELEE_ATTACK_RADIUS = 30.0f;
// A small victim is still hit when the tip comes this near.
constexpr float MIN_TIP_REACH = 8.0f;
// The held item wears at most once in this much clock time.
constexpr float WEAR_INTERVAL = 0.25f;
constexpr const char* GRIP_BONE = "tr01";
constexpr const char* TIP_BONE = "tr02";

// The trail: its length with nothing defined, segment life, the moves that add segments.
constexpr float BARE_TRAIL_LENGTH = 16.0f;
constexpr float TRAIL_SEGMENT_LIFE = 0.1f;
// Squared lengths, tested without a square root: the inner end must move more than 2 units, or the
// outer end more than 1, before the trail grows.
constexpr float TRAIL_INNER_MOVE_SQUARED = 4.0f;
constexpr float TRAIL_OUTER_MOVE_SQUARED = 1.0f;
constexpr int TRAIL_STEPS = 10;
constexpr float TRAIL_ALPHA = 0.033f;

// The pull-back of the model from walls.
constexpr float PULL_BACK_RATE_IN = 8.0f;
constexpr float PULL_BACK_RATE_OUT = 4.0f;
constexpr int INTERACT_SETTLED_FRAME = 20;
constexpr float HEAD_PROBE_LENGTH = 8.0f;
constexpr float HEAD_PROBE_RADIUS = 8.0f;
constexpr float HEAD_PULL_FORWARD = 16.0f;

// Being blown apart and bleeding.
constexpr float BLOW_SHAKE_AMPLITUDE = 5.0f;
constexpr float BLOW_SHAKE_SECONDS = 0.25f;
constexpr float BLOOD_SPREAD = 20.0f;
constexpr float BLOOD_PROBE_UP = 10.0f;
constexpr float BLOOD_PROBE_DOWN = 40.0f;
// For a normal of length 1 this allows slopes up to about 26 degrees from level.
constexpr float BLOOD_FLOOR_NORMAL_Y = 0.9f;
constexpr float BLOOD_SPLAT_LIFT = 0.01f;

// Extinguisher foam.
constexpr float FOAM_PUFF_SCALE = 1.5f;
constexpr float FOAM_PUFF_SPREAD = 4.0f;
constexpr float FOAM_PUSH_RATE = 5.0f;
constexpr float FOAM_PUSH_LIMIT = 0.5f;
constexpr float FOAM_PUSH_BACK = 20.0f;

// The wall polygon the segment meets first in the floor's collision tree; walls only.
bool SegmentCrossesWall(CScenario* pFloor, const CVector3D& from, const CVector3D& to)
{
    // The leaf's own segment test comes first, so polygon lists are cast against only in leaves
    // the segment touches. One wall in any leaf settles the answer, so the walk stops there.
    for (auto* pLeaf = pFloor->quadLeaves.GetHead(); pLeaf; pLeaf = pLeaf->next)
        if (pLeaf->value && pLeaf->value->IntersectsSegment(from, to) &&
            CScenario::RayCastPolygonList(pLeaf->value->polygons, from, to, nullptr, false,
                                          CScenario::SURFACE_WALLS, nullptr))
            return true;
    return false;
}

// The "impact" reaction pair the push-backs play, one of two at random.
const char* RandomFrontImpact()
{
    // Both names contain "impact" and "front", which is what UpdateHeldItemPose looks for to keep
    // the head out of walls, and neither contains "foam", which makes OnFoamHit leave the
    // character alone while one plays. A replacement name must keep both properties.
    return (KvoRand() % 2 == 0) ? "impact4front" : "impact3front";
}
} // namespace

// Empty hands give an empty string, not null, so callers may compare the result directly.
const char* CCharacterEntity::GetHeldItemName() const
{
    return heldWeapon ? TextOf(heldWeapon->itemName) : "";
}

// Sets meleeVictimMask, which MeleeStrike reads for its victims. Without a floor the previous mask
// stays in force.
void CCharacterEntity::ChooseMeleeVictims()
{
    if (!floor)
        return;
    const CVector3D point = position + facing * VICTIM_POINT_AHEAD;
    bool bZombie = false;
    bool bOfficeWorker = false;
    for (auto* pEntry = floor->flaggedByName.GetHead(); pEntry; pEntry = pEntry->next)
    {
        CBaseEntity* pEntity = pEntry->value;
        // The dead are passed over, so a corpse neither exposes office workers to a swing nor
        // protects them from it.
        if (!pEntity || pEntity->killed || pEntity == this || pEntity->health <= 0.0f)
            continue;
        if ((pEntity->position - point).GetSqrMagnitude() >=
            VICTIM_SEARCH_RADIUS * VICTIM_SEARCH_RADIUS)
            continue;
        bZombie = bZombie || pEntity->kind == EEntityKind::Zombie;
        bOfficeWorker = bOfficeWorker || pEntity->kind == EEntityKind::OfficeWorker;
    }
    // The player and office workers can hit an office worker only if one is near and no zombie is:
    // the mask is then 1 | 2 = 3. With a zombie among them, or with nobody near, it is 1, so a
    // swing at a zombie spares the colleagues beside it. Every other kind gets 2 | 4 = 6 whatever
    // the search found.
    if (kind == EEntityKind::Player || kind == EEntityKind::OfficeWorker)
        meleeVictimMask =
            (bOfficeWorker && !bZombie) ? (HITS_ZOMBIES | HITS_OFFICE_WORKERS) : HITS_ZOMBIES;
    else
        meleeVictimMask = HITS_OFFICE_WORKERS | HITS_PLAYER;
}

// One call strikes at most one object but any number of characters, and wears the held item
// afterwards. The mask must have been chosen beforehand: at its initial 0 no zombie, office worker
// or player can be hit.
void CCharacterEntity::MeleeStrike()
{
    if (!floor)
        return;
    float reach = BARE_REACH;
    float strikeRadius = BARE_STRIKE_RADIUS;
    float damage = BARE_DAMAGE;
    if (heldWeapon)
    {
        reach = heldWeapon->reach;
        strikeRadius = heldWeapon->strikeRadius;
        damage = heldWeapon->damage;
    }
    const char* pszAction = (actions && actions->current) ? TextOf(actions->current->name) : "";
    // The action's name decides the kind of swing. The doubling applies to the held item's damage,
    // so bare hands stay at 0. The "meleeattack" test comes second and replaces both values
    // outright, whatever is held.
    if (Contains(pszAction, "attackd"))
    {
        damage *= HEAVY_DAMAGE_FACTOR;
        strikeRadius = HEAVY_STRIKE_RADIUS;
    }
    if (Contains(pszAction, "meleeattack"))
    {
        damage = MELEE_ATTACK_DAMAGE;
        strikeRadius = MELEE_ATTACK_RADIUS;
    }

    const CVector3D grip = BoneWorldPoint(model, GRIP_BONE, position);
    CVector3D along = BoneWorldPoint(model, TIP_BONE, position) - grip;
    along.Normalize();
    // The bones give only the direction; the length is the weapon's reach measured from the grip.
    // With a reach of 24 the tip lies 24 units from the grip, however far apart the two bones are.
    const CVector3D tip = grip + along * reach;

    // Objects that take melee hits.
    bool bObjectHit = false;
    // The sweep starts at the body, not at the hand, so an object standing between the two is
    // struck as well.
    if (CPolygon* pPolygon = floor->SweepSphere(position, tip, strikeRadius, nullptr, nullptr, true,
                                                CScenario::SURFACE_ALL, nullptr))
    {
        // A polygon without an owner, or one owned by another kind of entity, ends up as null here
        // and takes no hit.
        auto* pOwner =
            dynamic_cast<CDynamicCollisionEntity*>(static_cast<CBaseEntity*>(pPolygon->GetOwner()));
        if (pOwner && pOwner->IsMeleeTarget())
        {
            pOwner->TakeHit(damage, this, renderedPosition);
            bObjectHit = true;
        }
    }

    // Characters and the flagged objects in reach and not behind a wall.
    bool bCharacterHit = false;
    CVector3D wallHit;
    // Cast once for the whole swing; each victim's distance is then compared with this single wall
    // hit.
    CPolygon* pWall =
        floor->RayCast(position, tip, &wallHit, nullptr, true, CScenario::SURFACE_WALLS, nullptr);
    auto* pWallOwner =
        pWall ? dynamic_cast<CDynamicCollisionEntity*>(static_cast<CBaseEntity*>(pWall->GetOwner()))
              : nullptr;
    // Reach is judged on the ground plane, so a difference in height between attacker and victim
    // does not save the victim.
    const CVector3D flatFrom = position.CutY();
    const CVector3D flatTip = tip.CutY();
    for (auto* pEntry = floor->flaggedByName.GetHead(); pEntry; pEntry = pEntry->next)
    {
        CBaseEntity* pVictim = pEntry->value;
        if (!pVictim || pVictim->killed || pVictim == this)
            continue;
        // The mask filters only these three kinds. An entity of any other kind in the list passes
        // on to the reach test.
        if ((pVictim->kind == EEntityKind::Zombie && !(meleeVictimMask & HITS_ZOMBIES)) ||
            (pVictim->kind == EEntityKind::OfficeWorker &&
             !(meleeVictimMask & HITS_OFFICE_WORKERS)) ||
            (pVictim->kind == EEntityKind::Player && !(meleeVictimMask & HITS_PLAYER)))
            continue;
        if (pVictim->IgnoresCollisionWith(nullptr) && !pVictim->passThrough)
            continue;
        const float victimRadius = pVictim->GetRadius();
        const CVector3D flatVictim = pVictim->position.CutY();
        // The minimum helps victims of small radius: with radius 5 and strike radius 2 the tip may
        // be up to 8 + 2 = 10 away, while the swing's line must pass within 5 + 2 = 7.
        const float tipReach = std::max(victimRadius, MIN_TIP_REACH) + strikeRadius;
        const bool bInReach = SegmentSphereIntersect(flatFrom, flatTip, flatVictim,
                                                     victimRadius + strikeRadius, nullptr) ||
                              FlatSquaredDistance(tip, pVictim->position) < tipReach * tipReach;
        if (!bInReach)
            continue;
        // A victim is clear if the wall was hit beyond it: a wall at 20 units and a victim at 15
        // compare as 400 > 225. A wall whose owner lists the victim among its attached names does
        // not shield it, since the victim would otherwise be covered by what it is attached to.
        const bool bClear = !pWall ||
                            FlatSquaredDistance(wallHit, position) >
                                FlatSquaredDistance(pVictim->position, position) ||
                            (pWallOwner && pWallOwner->attachedNames.Contains(pVictim->name));
        if (!bClear)
            continue;
        // Kept because TakeHit may leave the health as it was; OnDealtHit is reported only for the
        // player and only if health was really lost.
        const float healthBefore = pVictim->health;
        pVictim->TakeHit(damage, this, renderedPosition);
        bCharacterHit = true;
        if (kind == EEntityKind::Player && pVictim->health < healthBefore)
            OnDealtHit(pVictim, damage);
    }

    // The held item wears at most once per interval, half as much on objects alone.
    if (!heldWeapon || !(bObjectHit || bCharacterHit))
        return;
    const double now = PlayClock();
    // A hit window can strike on several frames, and without this pause each of them would wear
    // the item. Hits inside the interval still do their damage.
    if (now - lastWearTime <= WEAR_INTERVAL)
        return;
    lastWearTime = now;
    // An agent's item never wears here, though the time of the hit is still recorded.
    if (kind == EEntityKind::Agent)
        return;
    // A strike that hits both an object and a character counts as a character hit. With a wear of
    // 4 per hit that costs 4, and an object alone costs 2.
    heldCondition -= bCharacterHit ? heldWeapon->wearPerHit : heldWeapon->wearPerHit * 0.5f;
    if (heldCondition <= 0.0f)
        BreakHeldItem();
}

// Each update appends the swing's new position if it moved enough, draws the strip between
// neighbouring entries, then drops what has expired. Switching trailActive off removes the whole
// trail at once, without a fade.
void CCharacterEntity::UpdateWeaponTrail()
{
    const float length = heldWeapon ? heldWeapon->reach : BARE_TRAIL_LENGTH;
    if (!trailActive)
    {
        weaponTrail.Clear();
        return;
    }

    const CVector3D grip = BoneWorldPoint(model, GRIP_BONE, position);
    const CVector3D tipBone = BoneWorldPoint(model, TIP_BONE, position);
    CVector3D along = tipBone - grip;
    along.Normalize();
    CWeaponTrail newest;
    // The two ends are measured from different bones: with a length of 24 the inner end lies 12
    // units beyond the grip bone and the outer end 24 units beyond the tip bone.
    newest.inner = grip + along * (length * 0.5f);
    newest.outer = tipBone + along * length;
    newest.life = TRAIL_SEGMENT_LIFE;
    if (weaponTrail.GetCount() == 0)
        weaponTrail.PushBack(newest);
    else
    {
        CKvoListNode<CWeaponTrail>* pLast = weaponTrail.GetHead();
        while (pLast->next)
            pLast = pLast->next;
        const CWeaponTrail last = pLast->value;
        if ((newest.inner - last.inner).GetSqrMagnitude() > TRAIL_INNER_MOVE_SQUARED ||
            (newest.outer - last.outer).GetSqrMagnitude() > TRAIL_OUTER_MOVE_SQUARED)
            for (int i = 1; i <= TRAIL_STEPS; ++i)
            {
                // A fast swing covers much ground in one update, so the gap is filled with ten
                // even steps, from t = 0.1 to t = 1. The last step lands on the newest position,
                // which makes it the start of the next gap.
                const float t = float(i) / float(TRAIL_STEPS);
                CWeaponTrail step;
                step.inner = last.inner + (newest.inner - last.inner) * t;
                step.outer = last.outer + (newest.outer - last.outer) * t;
                step.life = TRAIL_SEGMENT_LIFE;
                weaponTrail.PushBack(step);
            }
    }

    // Older segments fade first: the newest pair is drawn most opaque.
    const int count = weaponTrail.GetCount();
    int index = 0;
    // The loop stops before the last entry, which therefore does not age. It stays as the
    // reference for the next movement test, even when the item is held still and all the others
    // have expired.
    for (auto* pNode = weaponTrail.GetHead(); pNode && pNode->next; pNode = pNode->next, ++index)
    {
        CWeaponTrail& segment = pNode->value;
        segment.life -= frameTime;
        if (segment.life <= 0.0f || !device)
            continue;
        const CWeaponTrail& next = pNode->next->value;
        // With 11 entries the index runs from 0 to 9, so the oldest pair is fully transparent and
        // the newest gets 9/11 of TRAIL_ALPHA.
        const float colour[4] = {1.0f, 1.0f, 1.0f, TRAIL_ALPHA * float(index) / float(count)};
        // Two triangles sharing the diagonal from this inner end to the next outer end fill the
        // four-cornered piece between neighbours.
        device->AddFilledTriangle(&segment.inner, &segment.outer, &next.outer, colour);
        device->AddFilledTriangle(&next.inner, &segment.inner, &next.outer, colour);
    }
    // Erasing waits for a second pass because the drawing pass still needs each entry's successor.
    // Erase returns the node to go on with.
    for (auto* pNode = weaponTrail.GetHead(); pNode;)
        pNode = pNode->value.life <= 0.0f ? weaponTrail.Erase(pNode) : pNode->next;
}

void CCharacterEntity::UpdateHeldItemPose()
{
    if (!floor)
        return;
    const float dt = CTimer::GetInstance().m_fDelta.load();
    const char* pszAction = (actions && actions->current) ? TextOf(actions->current->name) : "";
    const int frame = actions ? actions->GetFrame() : 0;
    // Placing an item and the first 20 frames of an interaction bring the hands up to walls on
    // purpose, so the item is not tested then. While this is true the head test further down is
    // not reached.
    const bool bItemCheck = heldWeapon && heldWeapon->itemName.GetLength() > 0 &&
                            !SameText(pszAction, "place") &&
                            !(Contains(pszAction, "interact") && frame < INTERACT_SETTLED_FRAME);
    CVector3D target(0.0f, 0.0f, 0.0f);
    float rate = PULL_BACK_RATE_OUT * dt;
    if (bItemCheck)
    {
        // An item that needs no pull-back resets the offset at once instead of easing it, so an
        // offset left by an earlier item vanishes in this update.
        if (heldWeapon->pullBackLength <= 0.0f)
        {
            rootOffset = CVector3D(0.0f, 0.0f, 0.0f);
            if (model)
                model->SetRootTranslation(&rootOffset);
            return;
        }
        // The item would poke through a wall: the model steps back from it.
        CVector3D probe;
        LocalToWorld(probe, heldWeapon->pullBackProbePoint);
        // A wall between the item's probe point and the body means that the item reaches through
        // it.
        if (SegmentCrossesWall(floor, probe, position))
        {
            target = CVector3D(0.0f, 0.0f, -heldWeapon->pullBackLength);
            rate = PULL_BACK_RATE_IN * dt;
        }
    }
    else if ((Contains(pszAction, "impact") && Contains(pszAction, "front")) ||
             (health == 0.0f && (Contains(pszAction, "catchagentfallfront") ||
                                 Contains(pszAction, "catchagentfallleft"))))
    {
        // Falling backward against a wall: the model comes forward so the head stays out.
        const CVector3D neck = BoneWorldPoint(model, "neck", position);
        const CVector3D head = BoneWorldPoint(model, "head", position);
        // The probe follows the line from neck to head, so it points where the head is going even
        // when the body is lying down.
        CVector3D up = head - neck;
        up.Normalize();
        if (SweepWalls(floor, neck, head + up * HEAD_PROBE_LENGTH, HEAD_PROBE_RADIUS, nullptr,
                       nullptr))
        {
            target = CVector3D(0.0f, 0.0f, HEAD_PULL_FORWARD);
            rate = PULL_BACK_RATE_IN * dt;
        }
    }
    // Only a part of the remaining gap is closed per update. With a delta of 0.025 s and a target
    // of -10, the first step is 0.2 of the gap, or -2; the way back to 0 uses 0.1, so the model
    // returns more slowly than it retreats.
    rootOffset = LerpVector(rootOffset, target, rate);
    if (model)
        model->SetRootTranslation(&rootOffset);
}

// The character stays in the world as a body; unlike BlowToPieces, this does not call Kill. A
// non-zero mode makes Update run only the burning and UpdateCorpse, while mode 0 leaves the normal
// update going. The mode is stored in 8 bits, so it must lie between 0 and 255.
void CCharacterEntity::Die(int nMode)
{
    deathMode = static_cast<uint8_t>(nMode);
    health = 0.0f;
    if (ai)
        ai->SetBehaviour(EBehaviourType::None);
    // A non-zero mode freezes the animation.
    if (actions)
        actions->paused = nMode != 0;
    noCollision = true;
}

void CCharacterEntity::BlowToPieces(const CVector3D& vPosition, CBaseEntity* pKiller)
{
    if (invulnerableTime > 0.0f)
        return;
    ShakeCamera(BLOW_SHAKE_AMPLITUDE, BLOW_SHAKE_SECONDS);
    // An active scene is ended before the body goes, so it does not go on with a partner that has
    // been killed.
    if (syncedAction && syncedAction->active)
        syncedAction->SetActive(false, true);
    BreakIntoPieces();
    // The character's own Kill also stops the line being said.
    Kill();
}

// The count is an upper limit: a spot behind a wall, or without level floor beneath it, is dropped
// and not tried again.
void CCharacterEntity::SpillBlood(int nCount)
{
    if (!floor)
        return;
    for (int i = 0; i < nCount; ++i)
    {
        const CVector3D p = position + CVector3D(RandomFloat(-BLOOD_SPREAD, BLOOD_SPREAD), 0.0f,
                                                 RandomFloat(-BLOOD_SPREAD, BLOOD_SPREAD));
        if (floor->RayCast(position, p, nullptr, nullptr, false, CScenario::SURFACE_WALLS, nullptr))
            continue;
        CVector3D hit;
        CVector3D normal;
        // The ray starts above the character's height and runs well below it, so the floor is
        // found even where it is slightly higher or lower at that spot.
        CPolygon* pPolygon = floor->RayCast(p + CVector3D(0.0f, BLOOD_PROBE_UP, 0.0f),
                                            p - CVector3D(0.0f, BLOOD_PROBE_DOWN, 0.0f), &hit,
                                            &normal, true, CScenario::SURFACE_FLOORS, nullptr);
        const auto* pOwner = pPolygon ? static_cast<CBaseEntity*>(pPolygon->GetOwner()) : nullptr;
        // The owner is checked first, because the normal means something only after a hit. The
        // small lift keeps the splat from lying in the same plane as the floor, where the two
        // would flicker.
        if (pOwner && pOwner->kind == EEntityKind::Floor && normal.y > BLOOD_FLOOR_NORMAL_Y)
            CGameWorld::GetInstance()->SpawnFloorSplat(hit +
                                                       CVector3D(0.0f, BLOOD_SPLAT_LIFT, 0.0f));
    }
}

void CCharacterEntity::OnFoamHit(CBaseEntity* pSprayer, const CVector3D& point,
                                 const CVector3D& direction)
{
    lastFoamHitTime = PlayClock();
    // The fire goes out even in flight.
    burnLevel = 0.0f;
    burning = false;
    StopEffects();

    const char* pszAction = (actions && actions->current) ? TextOf(actions->current->name) : "";
    // "foamimpact" itself contains "impact", so it is excluded here; otherwise the first foam hit
    // would block the following ones until its animation ended.
    if (knockBack.active || (Contains(pszAction, "impact") && !Contains(pszAction, "foam")))
        return;
    if (syncedAction && syncedAction->active)
        syncedAction->SetActive(false, false);
    const CVector3D puff = CVector3D(renderedPosition.x, point.y, renderedPosition.z) +
                           CVector3D(RandomFloat(-FOAM_PUFF_SPREAD, FOAM_PUFF_SPREAD), 0.0f,
                                     RandomFloat(-FOAM_PUFF_SPREAD, FOAM_PUFF_SPREAD));
    CGameWorld* pWorld = CGameWorld::GetInstance();
    pWorld->SpawnEffect(puff, EFFECT_SMOKE_PUFF, FOAM_PUFF_SCALE, nullptr, nullptr, nullptr);
    // This point lies one radius toward the side the foam comes from, so being pushed from it
    // sends the character along the spray.
    const CVector3D pushedFrom = position - direction * GetRadius();
    Push(pSprayer, pushedFrom);
    if (actions)
        actions->PlayAction("foamimpact", false);
    // Foam without a sprayer ends with the push and the animation: no turning, no build-up toward
    // a knock-back and no reaction from the AI.
    if (!pSprayer)
        return;

    // Against the spray, so the character faces the one spraying.
    const CVector3D away = direction * -1.0f;
    heading = away;
    SetDirection(away);
    // Builds up over successive hits. With a frame time of 0.04 s each hit adds 0.2, so the totals
    // are 0.2, 0.4 and 0.6, and the third hit passes the limit of 0.5. Only a knock-back resets it
    // here.
    foamPushTime += FOAM_PUSH_RATE * frameTime;
    if (foamPushTime <= FOAM_PUSH_LIMIT)
        return;
    // Sprayed long enough: knocked back.
    FaceDirection(away);
    foamPushTime = 0.0f;
    CVector3D target = renderedPosition;
    // The search receives the target to write to, so on failure it is set again and the character
    // stays where it is drawn.
    if (!floor || !floor->FindPushBackPosition(this, pushedFrom, FOAM_PUSH_BACK, target))
        target = renderedPosition;
    SetPosition(target);
    if (actions)
        actions->PlayAction(RandomFrontImpact(), false);
    // The AI hears of the foam only at a knock-back, not at every hit of the spray.
    if (ai)
        ai->OnHit(pSprayer);
}
