/*
 * The world's corpses and new zombies (see GameWorld.h): a worker, an agent or Dick turned
 * into its zombie, and characters laid down dead for good. The story's own characters are
 * listed here so that the population services leave them alone.
 */
#include "ai/workers/Pawn.h"
#include "V7R/RenderValues.h"
#include "ai/zombies/Zombie.h"
#include "entities/ActionController.h"
#include "entities/BaseEntity.h"
#include "entities/CorpsePose.h"
#include "shared/Random.h"
#include "world/GameWorld.h"
#include "floor/Scenario.h"

#include "V7R/IModel.h"

#include <cstdio>
#include <strings.h>

namespace
{
constexpr float SMOKE_PUFF_SCALE = 1.0f;
// Workers have three death poses, zombies five.
constexpr int WORKER_DEATH_POSES = 3;
constexpr int ZOMBIE_DEATH_POSES = 5;

// A type name and the type its zombie is created as. The lookup ignores case, and a type without a
// row here has no zombie.
struct STZombieOf
{
    const char* characterType;
    const char* zombieType;
};
constexpr STZombieOf ZOMBIE_OF[] = {{"pawn_final", "zombie_final"},
                                    {"pawn2_final", "zombie2_final"},
                                    {"dick_final", "dick_zombie"},
                                    {"agent", "zombie_agent"}};

constexpr const char* STORY_WORKERS[] = {"BRAD", "DICK", "MIKE", "ARNOLD_RIZADI"};
constexpr const char* STORY_ZOMBIES[] = {"FRED", "DICKZOMBIE", "DICKHEAD"};

// GetText may return null, which strcasecmp must not be given, so null becomes an empty string.
const char* TextOf(const CKvoString& text)
{
    return text.GetText() ? text.GetText() : "";
}

template <size_t N> bool IsNamedAmong(const CKvoString& name, const char* const (&names)[N])
{
    for (const char* pszName : names)
        if (strcasecmp(TextOf(name), pszName) == 0)
            return true;
    return false;
}

// Poses are numbered from 1: with 3 poses, a KvoRand of 7 gives 1 + 7 % 3 = 2, so "deathpose2".
// The count is the divisor and must not be zero.
void HoldRandomDeathPose(CBaseEntity* pCharacter, int poses)
{
    char szAction[32];
    std::snprintf(szAction, sizeof(szAction), "deathpose%i", 1 + KvoRand() % poses);
    HoldDeathPose(pCharacter, szAction);
}
} // namespace

// The kind picks the list, so a zombie named BRAD does not count, nor does an office worker named
// FRED. Null and the other kinds give false.
bool IsStoryCharacter(CBaseEntity* pCharacter)
{
    if (!pCharacter)
        return false;
    if (pCharacter->kind == EEntityKind::OfficeWorker)
        return IsNamedAmong(pCharacter->name, STORY_WORKERS);
    if (pCharacter->kind == EEntityKind::Zombie)
        return IsNamedAmong(pCharacter->name, STORY_ZOMBIES);
    return false;
}

// The old character is only read here, not removed or killed; that is left to the caller, as
// MakeCorpse does for an agent. Null means that no zombie was made.
CBaseEntity* CGameWorld::CreateZombieFromCharacter(CBaseEntity* pCharacter)
{
    // A zombie made now would land on the floor being left.
    if (!pCharacter || IsFloorChangePending())
        return nullptr;
    // The puff comes before the type is looked up, so a type without a zombie still smokes.
    SpawnEffect(pCharacter->position, EFFECT_SMOKE_CLOUD_DENSE, SMOKE_PUFF_SCALE, nullptr, nullptr,
                nullptr);
    const char* pszZombieType = nullptr;
    for (const STZombieOf& row : ZOMBIE_OF)
        if (strcasecmp(TextOf(pCharacter->typeName), row.characterType) == 0)
            pszZombieType = row.zombieType;
    if (!pszZombieType)
        return nullptr;
    CBaseEntity* pNew =
        CreateEntity(pszZombieType, &pCharacter->position, &pCharacter->rotation, currentScenario);
    // A cast of null gives null, so a failed creation falls through and null is returned.
    if (auto* pZombie = dynamic_cast<CZombie*>(pNew))
        if (auto* pLooks = dynamic_cast<CCharacterEntity*>(pCharacter))
            pZombie->CopyAppearance(pLooks);
    return pNew;
}

void CGameWorld::MakeCorpse(CBaseEntity* pCharacter)
{
    if (!pCharacter)
        return;
    const EEntityKind kind = pCharacter->kind;
    if (kind == EEntityKind::OfficeWorker)
    {
        // This corpse never rises.
        if (auto* pWorker = dynamic_cast<CPawn*>(pCharacter))
            pWorker->riseCountdown = 0.0f;
        HoldRandomDeathPose(pCharacter, WORKER_DEATH_POSES);
    }
    else if (kind == EEntityKind::Zombie)
        HoldRandomDeathPose(pCharacter, ZOMBIE_DEATH_POSES);
    else if (kind == EEntityKind::Agent)
    {
        // The zombie takes its place, type and looks from the agent, so it is made before Kill.
        // While a floor change is pending none is made, yet the agent is still killed.
        CreateZombieFromCharacter(pCharacter);
        pCharacter->Kill();
    }
    pCharacter->SetPositionNow(
        CVector3D(pCharacter->position.x, pCharacter->heightOffset, pCharacter->position.z));
    if (kind != EEntityKind::Agent && pCharacter->model)
        HideFaceMeshes(pCharacter->model);
    // One already killed or expiring keeps its health value and is not activated again.
    if (!pCharacter->IsKilledOrExpiring())
    {
        pCharacter->SetHealth(0.0f);
        pCharacter->Activate();
    }
}
