/*
 * The world's population services (see GameWorld.h): groups of office workers and zombies,
 * the zombie and agent top-ups, moving entities between floors, Dick, the first names and the
 * noise agents hear. Every retry loop is bounded by MAX_SPAWN_ATTEMPTS.
 */
#include "ai/core/AIBehaviour.h"
#include "ai/agents/AIAgent.h"
#include "ai/workers/AIPawn.h"
#include "ai/zombies/AIZombie.h"
#include "ai/workers/Pawn.h"
#include "entities/BaseEntity.h"
#include "player/Player.h"
#include "shared/Random.h"
#include "story/GameStateManager.h"
#include "world/GameWorld.h"
#include "world/PopulationRules.h"
#include "floor/Scenario.h"

#include <cmath>
#include <strings.h>

namespace
{
constexpr const char* PAWN_FIRST_NAMES[] = {"Carl",  "Dave",  "Adam",   "Todd",  "Rick",  "Harry",
                                            "Jimmy", "Joey",  "Johnny", "Larry", "Ryan",  "Frankie",
                                            "Nick",  "Andy",  "Louie",  "Gerry", "Terry", "Pete",
                                            "Marty", "Craig", "Eddie",  "Wayne", "Tim"};
constexpr const char* PAWN2_FIRST_NAMES[] = {
    "Wendy", "Anne",  "Carol", "Denise", "Rebecca", "Donna",  "Norma",   "Debbie",
    "Jane",  "Kathy", "Susan", "Amy",    "Debra",   "Jennie", "Shirley", "Jude",
    "Julia", "Rose",  "Irene", "Tina",   "Carmen",  "Alice",  "Diane",   "Ashley"};

// Target totals, not batch sizes: with 3 living zombies a top-up adds at most 2.
constexpr int TOP_UP_ZOMBIES = 5;
constexpr int TOP_UP_AGENTS = 2;
// Workers right of this line fight back in the later story states.
constexpr float FIGHTER_MIN_X = 50.0f;
constexpr const char* ZOMBIE_AGENT_TYPE = "zombie_agent";

float Rand01()
{
    // The mask keeps the low 15 bits, 0 to 32767, so the result is never negative.
    return static_cast<float>(KvoRand() & 0x7fff) * (1.0f / static_cast<float>(KVO_RAND_MAX));
}

// A random facing, z drawn first and slightly biased forward.
CVector3D RandomFacing()
{
    // A draw of 0 gives -0.9 and a draw of 1 gives 1.1. Separate statements fix the order of the
    // two draws.
    const float z = Rand01() * 2.0f - 1.0f + 0.1f;
    const float x = Rand01() * 2.0f - 1.0f;
    CVector3D facing(x, 0.0f, z);
    const float length = std::sqrt(x * x + z * z);
    // A zero vector goes back as it is, since it has no length to divide by.
    if (length > 0.0f)
        facing = facing * (1.0f / length);
    return facing;
}

// The area an attempt spawns in: the areas in turn; null (anywhere) without any.
const STSpawnRect* AreaOfAttempt(const CKvoList<STSpawnRect>* pAreas, int attempt)
{
    if (!pAreas || pAreas->GetCount() == 0)
        return nullptr;
    // With 3 areas, attempts 0, 1, 2 and 3 use areas 0, 1, 2 and 0. A failed attempt moves on too,
    // so one crowded area cannot use up all the tries.
    int index = attempt % static_cast<int>(pAreas->GetCount());
    auto* pNode = pAreas->GetHead();
    while (index-- > 0)
        pNode = pNode->next;
    return &pNode->value;
}

// Puts a new character on its point, on the floor, facing a random way, on its tile.
void PlaceNewCharacter(CBaseEntity* pCharacter, const CVector3D& point)
{
    pCharacter->SetPositionNow(point);
    pCharacter->DropToFloor();
    pCharacter->FaceDirection(RandomFacing());
    pCharacter->Update(0.0f);
    pCharacter->OccupyCurrentTile();
}

// The worker and zombie looks come two to one.
const char* PickTypeName(int type)
{
    // Remainders 1 and 2 pick the first look, 0 the second.
    const bool bFirst = KvoRand() % 3 != 0;
    if (type == CGameWorld::SPAWN_OFFICE_WORKERS)
        return bFirst ? "pawn_final" : "pawn2_final";
    // Any type but office workers ends here, so the caller must have checked the type, as
    // SpawnGroup does.
    return bFirst ? "zombie_final" : "zombie2_final";
}

void RollRunner(CBaseEntity* pZombie)
{
    if (!CGameStateManager::GetInstance()->RollRunnerZombie())
        return;
    // An entity whose AI is not a CAIZombie stays as it was, though the roll has been made.
    if (auto* pAI = dynamic_cast<CAIZombie*>(pZombie->ai))
        pAI->spawned = true;
}

// Stricter than CountUnkilled: a dead body that is neither killed nor expiring fails here but is
// counted there.
bool IsLiving(CBaseEntity* pEntity)
{
    return !pEntity->IsKilledOrExpiring() && pEntity->IsAlive();
}

// Bodies count as well as the living, so corpses still on the floor fill places in SpawnGroup's
// maximum.
int CountUnkilled(const CKvoHash<CBaseEntity*>& hash)
{
    int count = 0;
    for (auto* pEntry = hash.GetHead(); pEntry; pEntry = pEntry->next)
        if (!pEntry->value->IsKilledOrExpiring())
            ++count;
    return count;
}
} // namespace

bool IsOnLiftTile(CScenario* pFloor, CBaseEntity* pEntity)
{
    const CTile* pTile = pFloor->GetTileAt(pEntity->position);
    // A position without a tile counts as off the lift.
    return pTile && pTile->liftTile;
}

bool IsTeamMateOfPlayer(CGameWorld* pWorld, CBaseEntity* pEntity)
{
    auto* pPawn = dynamic_cast<CPawn*>(pEntity);
    if (!pPawn)
        return false;
    // Membership is kept in two places, the pawn's own flag and the player's list; either one is
    // enough.
    return pPawn->teamMember || (pWorld->player && pWorld->player->teamMates.Contains(pPawn));
}

bool IsPlayerOnLift(CGameWorld* pWorld)
{
    if (!pWorld->player || !pWorld->currentScenario)
        return false;
    const CTile* pTile = pWorld->currentScenario->GetTileAt(pWorld->player->position);
    return pTile && pTile->liftTile;
}

// Works in two steps: it first turns bystanders into corpses until the quota is met, then spawns
// newcomers until the floor holds the maximum. With 4 unkilled entries and a maximum of 10, at
// most 6 are made. A null floor means the current one, and any type but the two named is ignored.
void CGameWorld::SpawnGroup(int type, int minimum, int maximum, CScenario* pFloor,
                            const CKvoList<STSpawnRect>* pExclusions, int corpses,
                            const CKvoList<STSpawnRect>* pAreas)
{
    if (!pFloor)
        pFloor = currentScenario;
    if (!pFloor || (type != SPAWN_OFFICE_WORKERS && type != SPAWN_ZOMBIES))
        return;
    // One or two: the most new office workers this call sets to fight. It is drawn for zombies as
    // well, so both types use up the same random number here.
    const int runnerQuota = KvoRand() % 2 + 1;
    const CKvoHash<CBaseEntity*>& hash =
        type == SPAWN_OFFICE_WORKERS ? pFloor->pawnsByName : pFloor->zombiesByName;
    // Taken before any corpse is made, so bodies from the loop below still fill their places.
    const int existing = CountUnkilled(hash);
    const bool bPlayerOnLift = IsPlayerOnLift(this);

    // The dead count towards the corpses; living bystanders make up the rest.
    int made = 0;
    for (auto* pEntry = hash.GetHead(); pEntry && made < corpses; pEntry = pEntry->next)
    {
        CBaseEntity* pEntity = pEntry->value;
        if (!pEntity->IsAlive())
        {
            ++made;
            continue;
        }
        if (IsStoryCharacter(pEntity))
            continue;
        if (type == SPAWN_OFFICE_WORKERS && IsTeamMateOfPlayer(this, pEntity))
            continue;
        // While the player stands on a lift tile, nobody on one is turned into a corpse.
        if (bPlayerOnLift && IsOnLiftTile(pFloor, pEntity))
            continue;
        MakeCorpse(pEntity);
        ++made;
    }

    // A full floor gets no newcomers, even when the corpse quota is still short.
    if (existing >= maximum)
        return;
    CKvoList<CBaseEntity*> spawned;
    int count = 0, failures = 0, fighters = 0;
    const int state = CGameStateManager::GetInstance()->m_state;
    // Goes on while fewer than maximum draws have failed or the total has not passed minimum. With
    // 4 existing, minimum 5 and maximum 10, ten failures end the loop only once the total is 6.
    // The attempt cap overrides both, so the group may stay short.
    for (int attempt = 0;
         attempt < MAX_SPAWN_ATTEMPTS && (failures < maximum || count + existing <= minimum);
         ++attempt)
    {
        CVector3D point;
        // The list of newcomers is passed in so that this call's characters keep their distance
        // from each other.
        if (!FindRandomSpawnPoint(AreaOfAttempt(pAreas, attempt), point, spawned, pFloor,
                                  pExclusions))
        {
            ++failures;
            continue;
        }
        const CVector3D rotation(0.0f, 0.0f, 0.0f);
        CBaseEntity* pNew = CreateEntity(PickTypeName(type), &point, &rotation, pFloor);
        // A good point without an entity is not counted as a failure; only the attempt is used up.
        if (!pNew)
            continue;
        PlaceNewCharacter(pNew, point);
        spawned.PushBack(pNew);
        ++count;
        if (type == SPAWN_ZOMBIES)
            RollRunner(pNew);
        else if (fighters < runnerQuota && point.x > FIGHTER_MIN_X &&
                 state > STORY_STATE_SERVER_LOCKED)
        {
            if (auto* pAI = dynamic_cast<CAIPawn*>(pNew->ai))
                pAI->attackMode = CAIPawn::ATTACK_MODE_FIGHT;
            // Counted even if the worker has no CAIPawn, so the quota is spent either way.
            ++fighters;
        }
        // Newcomers fill what the bystanders left of the corpse quota, the earliest first, and
        // still count towards the maximum.
        if (made < corpses)
        {
            MakeCorpse(pNew);
            ++made;
        }
        if (count + existing >= maximum)
            break;
    }
}

// Fills the current floor up to five living zombies; bodies do not count, unlike in SpawnGroup. A
// null area means anywhere.
void CGameWorld::TopUpZombies(const STSpawnRect* pArea)
{
    CScenario* pFloor = currentScenario;
    if (!pFloor)
        return;
    int living = 0;
    for (auto* pEntry = pFloor->zombiesByName.GetHead(); pEntry; pEntry = pEntry->next)
        if (IsLiving(pEntry->value))
            ++living;
    if (living >= TOP_UP_ZOMBIES)
        return;
    CKvoList<CBaseEntity*> spawned;
    // The living count stays fixed while the list grows, so their sum is the present total. If the
    // attempts run out first, the floor stays short.
    for (int attempt = 0;
         attempt < MAX_SPAWN_ATTEMPTS && living + spawned.GetCount() < TOP_UP_ZOMBIES; ++attempt)
    {
        CVector3D point;
        if (!FindRandomSpawnPoint(pArea, point, spawned, pFloor, nullptr))
            continue;
        const CVector3D rotation(0.0f, 0.0f, 0.0f);
        CBaseEntity* pNew = CreateEntity(PickTypeName(SPAWN_ZOMBIES), &point, &rotation, pFloor);
        if (!pNew)
            continue;
        PlaceNewCharacter(pNew, point);
        spawned.PushBack(pNew);
        RollRunner(pNew);
    }
}

void CGameWorld::TopUpZombieAgents(CScenario* pFloor)
{
    if (!pFloor)
        pFloor = currentScenario;
    if (!pFloor)
        return;
    int living = 0;
    for (auto* pEntry = pFloor->agentsByName.GetHead(); pEntry; pEntry = pEntry->next)
        if (pEntry->value->IsAlive())
            ++living;
        else
            pEntry->value->Kill(); // the dead are cleared away
    // Registration files an entity by its kind, so a zombie agent may be listed here instead of
    // among the agents. With one kind each, nobody is counted twice.
    for (auto* pEntry = pFloor->zombiesByName.GetHead(); pEntry; pEntry = pEntry->next)
        if (pEntry->value->IsAlive() && pEntry->value->typeName == ZOMBIE_AGENT_TYPE)
            ++living;
    CKvoList<CBaseEntity*> spawned;
    for (int attempt = 0;
         attempt < MAX_SPAWN_ATTEMPTS && living + spawned.GetCount() < TOP_UP_AGENTS; ++attempt)
    {
        CVector3D point;
        if (!FindRandomSpawnPoint(nullptr, point, spawned, pFloor, nullptr))
            continue;
        const CVector3D rotation(0.0f, 0.0f, 0.0f);
        CBaseEntity* pNew = CreateEntity(ZOMBIE_AGENT_TYPE, &point, &rotation, pFloor);
        if (!pNew)
            continue;
        PlaceNewCharacter(pNew, point);
        pNew->Activate();
        spawned.PushBack(pNew);
    }
}

// Sends an entity to a floor other than the current one; a request for the current floor, or for
// the floor it is already on, does nothing.
void CGameWorld::MoveEntityToScenario(CBaseEntity* pEntity, CScenario* pFloor)
{
    if (!pEntity || !pFloor || pFloor == currentScenario || pEntity->floor == pFloor)
        return;
    // Only an entity leaving the current floor is deactivated; a move between two other floors
    // leaves its state alone.
    if (pEntity->floor && pEntity->floor == currentScenario)
        pEntity->Deactivate();
    // The cells it holds belong to the floor it leaves.
    pEntity->LeaveTiles();
    if (pEntity->floor)
        pEntity->floor->RemoveEntity(pEntity);
    pFloor->AddEntity(pEntity);
    // Set last, because the steps above read this pointer as the floor being left.
    pEntity->floor = pFloor;
}

CBaseEntity* CGameWorld::GetOrCreateDick()
{
    if (CBaseEntity* pDick = FindEntity("DICK", false))
        return pDick;
    const CVector3D origin(0.0f, 0.0f, 0.0f);
    CBaseEntity* pDick = CreateEntity("dick_final", &origin, &origin, currentScenario);
    if (!pDick)
        return nullptr;
    // Must match the name searched for above, or a later call would not find him and would make
    // another.
    pDick->name = "DICK";
    pDick->FaceDirection(CVector3D(0.0f, 0.0f, -1.0f));
    return pDick;
}

void CGameWorld::LoadFirstNames()
{
    // Emptied first, so that loading again does not double the names.
    pawnFirstNames.SetSize(0);
    pawn2FirstNames.SetSize(0);
    // Relies on At growing the array when the index equals the count.
    for (const char* pszName : PAWN_FIRST_NAMES)
        pawnFirstNames.At(pawnFirstNames.GetCount()) = pszName;
    for (const char* pszName : PAWN2_FIRST_NAMES)
        pawn2FirstNames.At(pawn2FirstNames.GetCount()) = pszName;
}

// Reaches agents on the current floor only, and noise made by an agent is ignored. A null source
// is allowed and is passed on to the hearers.
void CGameWorld::MakeNoise(const CVector3D& position, float radius, CBaseEntity* pSource)
{
    if (!currentScenario || (pSource && pSource->kind == EEntityKind::Agent))
        return;
    // Hearers are collected before any is alerted, so whatever an alert sets off cannot upset the
    // walk over the agent table.
    CKvoList<CBaseEntity*> hearers;
    for (auto* pEntry = currentScenario->agentsByName.GetHead(); pEntry; pEntry = pEntry->next)
    {
        CBaseEntity* pAgent = pEntry->value;
        const CVector3D d = pAgent->renderedPosition - position;
        // Squared values avoid a square root. The edge is out of range: with radius 10, a distance
        // of 9.9 hears and exactly 10 does not.
        if (!pAgent->hidden && pAgent->IsAlive() && d * d < radius * radius)
            hearers.PushBack(pAgent);
    }
    for (auto* pNode = hearers.GetHead(); pNode; pNode = pNode->next)
    {
        CBaseEntity* pAgent = pNode->value;
        auto* pAI = dynamic_cast<CAIAgent*>(pAgent->ai);
        // Life is tested again because an earlier alert in this loop may have changed it.
        if (pAI && pAgent->IsAlive() && pAI->currentBehaviour &&
            pAI->currentBehaviour->CanPerceive())
            pAI->GetAlerted(position, pSource);
    }
}
