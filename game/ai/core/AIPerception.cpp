// Perception and alerting (see AIBase.h): five passes a second, hearing first (at once, for a
// close and loud enough enemy), then sight inside the current behaviour's view cone. The player
// counts as seen only after the alert meter reached the threshold, which is what lets him
// sneak past.
#include "ai/core/AIBase.h"

#include "ai/core/AIBehaviour.h"
#include "entities/CharacterEntity.h"
#include "entities/EntityKind.h"
#include "entities/Rail.h"
#include "player/Player.h"
#include "shared/maths/MathHelpers.h"
#include "story/GameStateManager.h"
#include "world/GameWorld.h"
#include "floor/Quad.h"
#include "floor/Scenario.h"

#include <cstring>

namespace
{
// Limits only the search for others. The player is judged by his noise level alone: at 100 units
// with noise 120 he is heard, while another character that far off is not.
constexpr float HEARING_RADIUS = 80.0f;
// Lines of sight run between points this far above both feet.
constexpr float EYE_HEIGHT = 8.0f;
// A player in cover is looked for this far out from the wall; behind low cover this high
// above his feet.
constexpr float COVER_OFFSET = 8.0f;
constexpr float LOW_COVER_HEIGHT = 4.0f;
// Filters that take in office workers, and so the player.
bool FilterHoldsPlayer(int filter)
{
    return filter == CScenario::FILTER_PAWNS || filter == CScenario::FILTER_PAWNS_AGENTS ||
           filter == CScenario::FILTER_ZOMBIES_PAWNS;
}
// Never seen, only heard.
const char* const UNSEEN_TYPES[] = {"dick_zombie", "dickhead"};

// Asked only in the sight part of Perceive, so hearing still finds these types.
bool IsUnseenType(const CBaseEntity* pEntity)
{
    for (const char* pszType : UNSEEN_TYPES)
        if (pEntity->typeName == pszType)
            return true;
    return false;
}

CVector3D Raised(const CVector3D& point)
{
    return CVector3D(point.x, point.y + EYE_HEIGHT, point.z);
}

// Alert thresholds for observers other than agents, by difficulty, cover and spawned flag.
struct STThresholdRow
{
    // All four are compared with alertMeter, which gains one frame's time per pass with the player
    // in view, not the whole interval. At 0.016 s a frame, 0.15 takes ten passes.
    float covered;
    float coveredSpawned;
    float open;
    float openSpawned;
};
constexpr STThresholdRow THRESHOLDS[] = {
    {1.0f, 0.5f, 0.25f, 0.5f},   // easy
    {0.5f, 0.5f, 0.15f, 0.25f},  // normal
    {0.25f, 0.5f, 0.15f, 0.15f}, // hard
};
constexpr float AGENT_COVERED_THRESHOLD = 0.25f;
} // namespace

// A threshold of 0 means seen on the first pass with a free line, since the meter never drops
// below 0. Agents get that for a player in the open, at every difficulty.
float CAIBase::GetAlertThreshold() const
{
    CPlayer* pPlayer = CGameWorld::GetInstance()->player;
    if (!pPlayer)
        return 0.0f;
    const bool covered = pPlayer->cover != nullptr;
    if (owner && owner->kind == EEntityKind::Agent)
        return covered ? AGENT_COVERED_THRESHOLD : 0.0f;
    int difficulty = CGameWorld::GetInstance()->options.difficulty;
    // An out-of-range difficulty counts as normal, which also keeps the table index valid.
    if (difficulty < 0 || difficulty > 2)
        difficulty = 1;
    const STThresholdRow& row = THRESHOLDS[difficulty];
    const bool spawnedZombie = IsOwnerZombie() && spawned;
    if (covered)
        return spawnedZombie ? row.coveredSpawned : row.covered;
    return spawnedZombie ? row.openSpawned : row.open;
}

// Called with each frame's time: the ignore timers run down on every call that gets that far,
// while hearing and sight wait for the interval. At most one enemy is reported per pass.
void CAIBase::Perceive()
{
    if (!owner)
        return;
    // From this story state on, zombies perceive nothing until provoked, as AlertZombiesAround
    // does.
    if (IsOwnerZombie() &&
        CGameStateManager::GetInstance()->m_state >= STORY_STATE_BUILDING_EXPLODES && !provoked)
        return;
    const auto* pCharacter = dynamic_cast<const CCharacterEntity*>(owner);
    if ((pCharacter && pCharacter->IsTrappedInWasteBin()) || !currentBehaviour ||
        !currentBehaviour->CanPerceive())
    {
        // Emptied so that the player has to be noticed afresh afterwards. Returning here also
        // halts the ignore timers.
        alertMeter = 0.0f;
        return;
    }

    const float dt = GetOwnerFrameTime();
    // Expired entries are gathered first and removed afterwards, because removing one inside the
    // loop would break the walk over the list.
    CKvoList<CKvoHashEntry<float>*> expired;
    for (auto* pEntry = ignoredNames.GetHead(); pEntry; pEntry = pEntry->next)
    {
        pEntry->value -= dt;
        if (pEntry->value <= 0.0f)
            expired.PushBack(pEntry);
    }
    for (auto* pNode = expired.GetHead(); pNode; pNode = pNode->next)
        ignoredNames.Remove(pNode->value->key);

    perceptionTimer += dt;
    if (perceptionTimer < perceptionInterval)
        return;
    perceptionTimer = 0.0f;

    CScenario* pFloor = GetFloor();
    if (!pFloor)
        return;
    float angle = 0.0f, range = 0.0f;
    currentBehaviour->GetVisionCone(angle, range);
    CPlayer* pPlayer = CGameWorld::GetInstance()->player;
    // Includes the null check, so the code below may use pPlayer wherever this is true.
    const bool playerHostile = FilterHoldsPlayer(hostileFilter) && pPlayer;

    // Hearing: the player first; only when he is not the candidate, the nearest other one.
    CBaseEntity* pResult = nullptr;
    CBaseEntity* pCandidate = nullptr;
    if (playerHostile && pPlayer->health > 0.0f && !IsIgnored(pPlayer->name.GetText()) &&
        FlatSquaredDistance(owner->position, pPlayer->position) <=
            pPlayer->noiseLevel * pPlayer->noiseLevel)
        pCandidate = pPlayer;
    if (!pCandidate)
    {
        // Only the nearest one is tried: if it is too quiet or ignored, a louder one farther off
        // goes unheard in this pass.
        CBaseEntity* pNearest = pFloor->FindNearestEntity(owner->position, HEARING_RADIUS, true,
                                                          hostileFilter, owner, true);
        if (pNearest && !IsIgnored(pNearest->name.GetText()) &&
            FlatSquaredDistance(owner->position, pNearest->position) <=
                pNearest->noiseLevel * pNearest->noiseLevel)
            pCandidate = pNearest;
    }
    if (pCandidate)
    {
        // Walls stop sound as well. A player heard here is reported without regard to the alert
        // meter; behind a wall, he is left to the sight part.
        if (IsWallFree(pFloor, Raised(owner->position), Raised(pCandidate->position)))
            pResult = pCandidate;
    }

    // Sight.
    auto* pViewer = dynamic_cast<CCharacterEntity*>(owner);
    if (!pResult && pViewer)
    {
        CKvoDList<CBaseEntity*> seen;
        pFloor->CollectEntitiesInView(pViewer, hostileFilter, seen, true, true, angle, range);
        if (playerHostile && !IsIgnored(pPlayer->name.GetText()))
        {
            // Taken out and put back in front only if his rendered position is in the cone, so he
            // is listed once and tried before the others.
            seen.Remove(pPlayer);
            if (pViewer->CanSee(pPlayer->renderedPosition, angle, range))
            {
                alertMeter += dt;
                seen.PushFront(pPlayer);
            }
            else if ((alertMeter -= dt) < 0.0f)
                alertMeter = 0.0f;
        }
        for (auto* pNode = seen.GetHead(); pNode; pNode = pNode->next)
        {
            CBaseEntity* pEntity = pNode->value;
            const auto* pCharacter = dynamic_cast<const CCharacterEntity*>(pEntity);
            if ((pCharacter && pCharacter->invulnerableTime > 0.0f) ||
                IsIgnored(pEntity->name.GetText()) || IsUnseenType(pEntity))
                continue;
            CVector3D target = Raised(pEntity->position);
            const bool isPlayer = pEntity == pPlayer;
            if (isPlayer && pPlayer->cover)
            {
                // Looks at a point 8 units out from the wall, as the covering wall itself would
                // block the line. Behind low cover the height becomes 4 above his feet instead of
                // 8.
                target = target + pPlayer->cover->normal * COVER_OFFSET;
                if (pPlayer->cover->lowCover)
                    target.y = pPlayer->position.y + LOW_COVER_HEIGHT;
            }
            if (!IsWallFree(pFloor, Raised(owner->position), target))
            {
                // Takes back the gain made above: in the cone but behind a wall, the meter stands
                // still.
                if (isPlayer && (alertMeter -= dt) < 0.0f)
                    alertMeter = 0.0f;
                continue;
            }
            // Others count at once. A player still below the threshold is passed over, and the
            // next in the list gets its turn.
            if (!isPlayer || alertMeter >= GetAlertThreshold())
            {
                pResult = pEntity;
                break;
            }
        }
    }
    if (pResult)
        currentBehaviour->OnEnemySeen(pResult);
}

// Needs no sight or hearing: every living zombie with a controller within the radius is sent after
// the player, through walls too.
void CAIBase::AlertZombiesAround(const CVector3D& position, float fRadius)
{
    CGameWorld* pWorld = CGameWorld::GetInstance();
    CScenario* pFloor = pWorld->currentScenario;
    if (!pWorld->player || !pFloor)
        return;
    for (auto* pEntry = pFloor->zombiesByName.GetHead(); pEntry; pEntry = pEntry->next)
    {
        CBaseEntity* pZombie = pEntry->value;
        if (!pZombie || pZombie->killed || pZombie->health <= 0.0f || !pZombie->ai ||
            FlatSquaredDistance(pZombie->position, position) > fRadius * fRadius)
            continue;
        // Set before the chase and not reset here, so these zombies go on perceiving in the late
        // story state that Perceive checks.
        pZombie->ai->provoked = true;
        pZombie->ai->ChaseAndAttack(pWorld->player->name.GetText());
    }
}

// Without a floor nothing can block, so the line counts as free. The first wall hit ends the
// search.
bool CAIBase::IsWallFree(CScenario* pFloor, const CVector3D& from, const CVector3D& to)
{
    if (!pFloor)
        return true;
    for (auto* pNode = pFloor->quadLeaves.GetHead(); pNode; pNode = pNode->next)
    {
        CQuad* pQuad = pNode->value;
        // The quad test comes first to spare the polygon ray cast for leaves the segment does not
        // touch.
        if (pQuad->IntersectsSegment(from, to) &&
            CScenario::RayCastPolygonList(pQuad->polygons, from, to, nullptr, false,
                                          CScenario::SURFACE_WALLS, nullptr))
            return false;
    }
    return true;
}
