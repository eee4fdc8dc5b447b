/*
 * The world's floor wrecking for the later chapters (see GameWorld.h): characters cleared
 * away, doors and glass walls broken, desks and chairs smashed. Story characters being
 * carried, team-mates and, while the player rides a lift, those on its tiles are spared.
 */
#include "entities/BaseEntity.h"
#include "entities/CharacterEntity.h"
#include "entities/Debris.h"
#include "entities/DebrisSpawner.h"
#include "entities/DynamicCollisionEntity.h"
#include "shared/Random.h"
#include "world/GameWorld.h"
#include "world/PopulationRules.h"
#include "floor/Scenario.h"

#include <cstring>
#include <strings.h>

namespace
{
// Works from 15 random bits: the mask keeps 0 to 32767, which is then scaled by KVO_RAND_MAX. No
// negative number can come out.
float Rand01()
{
    return static_cast<float>(KvoRand() & 0x7fff) * (1.0f / static_cast<float>(KVO_RAND_MAX));
}

// A chance of 0 draws no number.
bool Roll(float chance)
{
    // The first test also decides the result: a draw of exactly 0 would satisfy 0 >= 0, so without
    // it a chance of 0 could succeed now and then.
    return chance > 0.0f && chance >= Rand01();
}

bool Contains(const CKvoString& text, const char* pszPart)
{
    // A null text holds no part, and strstr must not be given one. The search minds letter case:
    // "Chair" does not contain "chair".
    return text.GetText() && std::strstr(text.GetText(), pszPart);
}
} // namespace

// Unlike the two wrecking methods below, a null floor means nothing to do here, not the current
// floor. The three flags are independent, so one call can clear several groups.
void CGameWorld::KillCharactersOnFloor(CScenario* pFloor, bool zombies, bool agents, bool workers)
{
    if (!pFloor)
        return;
    // Asked once before the first kill, so one answer holds for the whole call.
    const bool bPlayerOnLift = IsPlayerOnLift(this);
    // The tile of an entity is looked up only while the player rides a lift; otherwise nobody is
    // spared on this ground.
    const auto spared = [&](CBaseEntity* pEntity)
    { return bPlayerOnLift && IsOnLiftTile(pFloor, pEntity); };
    if (zombies)
        for (auto* pEntry = pFloor->zombiesByName.GetHead(); pEntry; pEntry = pEntry->next)
        {
            CBaseEntity* pZombie = pEntry->value;
            auto* pCharacter = dynamic_cast<CCharacterEntity*>(pZombie);
            // A zombie that is not a CCharacterEntity gives a null cast and counts as not carried.
            // The type name is compared ignoring case, with "" in place of a null text because
            // strcasecmp needs a string.
            if (pZombie->IsAlive() && !(pCharacter && pCharacter->isCarried) &&
                strcasecmp(pZombie->typeName.GetText() ? pZombie->typeName.GetText() : "",
                           "dickhead") != 0 &&
                !spared(pZombie))
                pZombie->Kill();
        }
    // Agents get neither the alive test nor the lift test of the other two groups.
    if (agents)
        for (auto* pEntry = pFloor->agentsByName.GetHead(); pEntry; pEntry = pEntry->next)
            pEntry->value->Kill();
    if (workers)
        for (auto* pEntry = pFloor->pawnsByName.GetHead(); pEntry; pEntry = pEntry->next)
        {
            CBaseEntity* pWorker = pEntry->value;
            if (pWorker->IsAlive() && !IsTeamMateOfPlayer(this, pWorker) && !spared(pWorker))
                pWorker->Kill();
        }
}

void CGameWorld::BreakDoorsAndCrystals(CScenario* pFloor, float doorChance, float glassChance)
{
    if (!pFloor)
        pFloor = currentScenario;
    if (!pFloor)
        return;
    for (auto* pEntry = pFloor->entitiesByName.GetHead(); pEntry; pEntry = pEntry->next)
    {
        CBaseEntity* pEntity = pEntry->value;
        // The kind is tested before the roll, so entities other than doors use up no random
        // number.
        if (pEntity->kind == EEntityKind::Door && Roll(doorChance))
        {
            SpawnDoorPieces(DebrisSpawner::GetInstance(), pEntity->position);
            pEntity->Kill();
        }
        if (pEntity->kind == EEntityKind::Wall && Contains(pEntity->typeName, "crystal") &&
            Roll(glassChance))
            pEntity->Kill();
    }
}

// The shares are quotas filled in table order, without any random choice. With 10 desks, a share
// of 0.5 and 2 already hidden, the quota is 5 and the first 3 visible desks are broken.
void CGameWorld::WreckFurniture(float deskShare, float chairShare, CScenario* pFloor)
{
    if (!pFloor)
        pFloor = currentScenario;
    if (!pFloor)
        return;

    // Desks already broken (hidden) count towards the share.
    const int deskQuota = static_cast<int>(deskShare * pFloor->desksByName.GetCount());
    int broken = 0;
    // Counting stops at the quota; if the hidden desks alone reach it, the next loop breaks
    // nothing.
    for (auto* pEntry = pFloor->desksByName.GetHead(); pEntry && broken < deskQuota;
         pEntry = pEntry->next)
        if (pEntry->value->hidden)
            ++broken;
    // Each desk also takes down the entities named in its attached list; a name that finds no
    // entity is skipped.
    for (auto* pEntry = pFloor->desksByName.GetHead(); pEntry && broken < deskQuota;
         pEntry = pEntry->next)
    {
        CBaseEntity* pDesk = pEntry->value;
        if (pDesk->hidden)
            continue;
        // What stood on the desk goes with it.
        if (auto* pObject = dynamic_cast<CDynamicCollisionEntity*>(pDesk))
            for (auto* pNode = pObject->attachedNames.GetHead(); pNode; pNode = pNode->next)
                if (CBaseEntity* pOn = FindEntity(pNode->value.GetText(), false))
                    pOn->Kill();
        pDesk->Kill();
        SpawnTableDebris(DebrisSpawner::GetInstance(), pDesk->typeName, pDesk->position);
        ++broken;
    }

    // Chairs share their table with other things, so they are picked out by type name and counted
    // before a quota can be worked out.
    int chairs = 0, hiddenChairs = 0;
    for (auto* pEntry = pFloor->flaggedByName.GetHead(); pEntry; pEntry = pEntry->next)
        if (Contains(pEntry->value->typeName, "chair"))
        {
            ++chairs;
            if (pEntry->value->hidden)
                ++hiddenChairs;
        }
    // The fraction is cut off: 5 chairs at a share of 0.5 give 2, so with one hidden already a
    // single chair is smashed.
    const int chairQuota = static_cast<int>(chairShare * chairs);
    for (auto* pEntry = pFloor->flaggedByName.GetHead(); pEntry && hiddenChairs < chairQuota;
         pEntry = pEntry->next)
    {
        CBaseEntity* pChair = pEntry->value;
        if (pChair->hidden || !Contains(pChair->typeName, "chair"))
            continue;
        pChair->Kill();
        SpawnChairPieces(DebrisSpawner::GetInstance(), pChair->typeName, pChair->position);
        ++hiddenChairs;
    }
}
