// The counts the play runner keeps for the probe line (see PlayTally.h).
#include "PlayTally.h"

#include "ai/core/AIBase.h"
#include "ai/core/AIBehaviour.h"
#include "entities/Action.h"
#include "entities/ActionController.h"
#include "entities/CharacterEntity.h"
#include "entities/EntityKind.h"
#include "floor/Scenario.h"
#include "player/Player.h"
#include "props/PooledEffects.h"
#include "supply/EntityPool.h"
#include "world/GameWorld.h"

#include <cmath>
#include <cstring>
#include <map>
#include <set>

namespace
{
// A shot ends this close to a character's edge when it stopped on him.
constexpr float SHOT_HIT_MARGIN = 12.0f;

bool IsChase(EBehaviourType type)
{
    return type == EBehaviourType::ChaseAndAttackEnemy ||
           type == EBehaviourType::AgentChaseAndAttackEnemy ||
           type == EBehaviourType::BradChaseAndAttackEnemy;
}

// Where a shot was last seen on its way.
struct STShotSeen
{
    CVector3D position;
    CVector3D heading;
    CVector3D end;
    std::string shooter;
};

// An action seen on a character: which one, and how far it had played.
struct STActionSeen
{
    const CAction* action = nullptr;
    float elapsed = 0.0f;
};

// What one pass leaves for the next, beside the running counts. Characters are keyed by name and
// shots by address; a shot's address serves only as a key, so an entry may outlive the flight it
// describes.
struct STTally
{
    // Below any real frame count, so a first pass at frame 0 does not count as a restart.
    int lastFrame = -1;
    int chases = 0, catches = 0, blows = 0, agentShots = 0, shotHits = 0;
    std::map<std::string, EBehaviourType> behaviours;
    std::map<std::string, STActionSeen> actions;
    std::map<const CBaseEntity*, STShotSeen> shots;
};

STTally& Tally()
{
    static STTally s_Tally;
    return s_Tally;
}

// The zombie's catch actions, whose steps follow each other within one catch.
bool IsCatch(const CAction* pAction)
{
    const char* pszName = pAction->name.GetText();
    // Compares the 11 letters of the prefix only, so every step's name matches whatever follows
    // it.
    return pszName && std::strncmp(pszName, "zombiecatch", 11) == 0;
}

// Distance on the x/z plane, height ignored. The projection is clamped to the segment, and a
// segment without length counts as its start point. From (0,0) to (10,0), the point (13,4) gives t
// = 1.3, clamped to 1, and a distance of 5.
float FlatDistanceToSegment(const CVector3D& p, const CVector3D& a, const CVector3D& b)
{
    const float abx = b.x - a.x, abz = b.z - a.z;
    const float length2 = abx * abx + abz * abz;
    float t = length2 > 0.0f ? ((p.x - a.x) * abx + (p.z - a.z) * abz) / length2 : 0.0f;
    t = t < 0.0f ? 0.0f : (t > 1.0f ? 1.0f : t);
    const float dx = a.x + abx * t - p.x, dz = a.z + abz * t - p.z;
    return std::sqrt(dx * dx + dz * dz);
}

// A gone shot stopped between where it was last seen and one pass on (or its end): a
// character other than its shooter stands there.
bool EndedOnCharacter(CScenario* pFloor, const STShotSeen& shot)
{
    const float step = CShot::SPEED / 15.0f; // two passes at 30 frames a second
    CVector3D stop = shot.position + shot.heading * step;
    const CVector3D toEnd = shot.end - shot.position;
    // A shot nearer its end than one step cannot have flown past it, so the search stops there and
    // not beyond.
    if (toEnd.GetSqrMagnitude() < step * step)
        stop = shot.end;
    for (auto* p = pFloor->entitiesByName.GetHead(); p; p = p->next)
    {
        CBaseEntity* pEntity = p->value;
        // The shooter is left out because a shot seen just after firing starts beside him.
        if (!pEntity || pEntity->hidden || !dynamic_cast<CCharacterEntity*>(pEntity) ||
            pEntity->name == shot.shooter.c_str())
            continue;
        // With a radius of 5, a character counts when the path passes less than 17 units from his
        // centre.
        if (FlatDistanceToSegment(pEntity->renderedPosition, shot.position, stop) <
            pEntity->radius + SHOT_HIT_MARGIN)
            return true;
    }
    return false;
}

void TallyCharacters(STTally& tally, CScenario* pFloor, CPlayer* pPlayer)
{
    for (auto* p = pFloor->entitiesByName.GetHead(); p; p = p->next)
    {
        CBaseEntity* pEntity = p->value;
        if (!pEntity || pEntity->killed || !dynamic_cast<CCharacterEntity*>(pEntity))
            continue;
        const std::string name = pEntity->name.GetText() ? pEntity->name.GetText() : "";
        if (pEntity->ai)
        {
            const EBehaviourType type = pEntity->ai->currentBehaviour
                                            ? pEntity->ai->currentBehaviour->type
                                            : EBehaviourType::None;
            auto seen = tally.behaviours.find(name);
            // Counts the switch, not the state: a chase lasting fifty passes adds one. A character
            // first seen chasing counts, and so does a change from one chase type to another.
            if (IsChase(type) && (seen == tally.behaviours.end() || seen->second != type))
                ++tally.chases;
            tally.behaviours[name] = type;
        }
        const CAction* pAction = pEntity->actions ? pEntity->actions->current : nullptr;
        // A name not met before gets an empty record, so its first action counts as begun.
        STActionSeen& last = tally.actions[name];
        // A new action, or a one-shot action played again from its start.
        const bool begun = pAction && (pAction != last.action ||
                                       (!pAction->loop && pAction->elapsed < last.elapsed));
        // The player's own actions are not counted, but they are still recorded below.
        if (begun && pEntity != static_cast<CBaseEntity*>(pPlayer))
        {
            const char* pszName = pAction->name.GetText();
            // Read before the record is overwritten below; it keeps a catch of several steps at
            // one count.
            const bool wasCatching = last.action && IsCatch(last.action);
            if (pEntity->kind == EEntityKind::Zombie && IsCatch(pAction) && !wasCatching)
                ++tally.catches;
            if (pszName && std::strstr(pszName, "attack"))
                ++tally.blows;
        }
        last.action = pAction;
        // Kept to notice a replay: the same one-shot action going from 0.8 to 0.1 has begun again,
        // while a looping one merely wrapped.
        last.elapsed = pAction ? pAction->elapsed : 0.0f;
    }
}

// Compares the shots in flight with those of the last pass: a new one may be an agent's, a missing
// one has ended and is tested for a hit.
void TallyShots(STTally& tally, CGameWorld* pWorld, CScenario* pFloor)
{
    std::map<const CBaseEntity*, STShotSeen> flying;
    if (pWorld->shotPool)
        for (auto* p = pWorld->shotPool->inUse.GetHead(); p; p = p->next)
        {
            auto* pShot = dynamic_cast<CShot*>(p->value);
            // A killed shot counts as gone even while the pool still lists it.
            if (!pShot || pShot->killed)
                continue;
            const std::string shooter =
                pShot->shooterName.GetText() ? pShot->shooterName.GetText() : "";
            if (!tally.shots.count(pShot))
            {
                CBaseEntity* pShooter = pWorld->FindEntity(shooter.c_str(), true);
                if (pShooter && pShooter->kind == EEntityKind::Agent)
                    ++tally.agentShots;
            }
            // Copied on every pass, since the hit test needs the last place and heading after the
            // shot has gone.
            flying[pShot] = {pShot->position, pShot->heading, pShot->path.end, shooter};
        }
    for (const auto& [pShot, seen] : tally.shots)
        if (!flying.count(pShot) && EndedOnCharacter(pFloor, seen))
            ++tally.shotHits;
    tally.shots.swap(flying);
}
} // namespace

void TallyPlayPass(int framesDrawn)
{
    STTally& tally = Tally();
    // An equal count also restarts, so call this once per frame count: 120 followed by 120 or 0
    // clears everything.
    if (framesDrawn <= tally.lastFrame)
        tally = STTally();
    tally.lastFrame = framesDrawn;
    CGameWorld* pWorld = CGameWorld::HasInstance() ? CGameWorld::GetInstance() : nullptr;
    CScenario* pFloor = pWorld ? pWorld->currentScenario : nullptr;
    if (!pFloor)
        return;
    TallyCharacters(tally, pFloor, pWorld->player);
    TallyShots(tally, pWorld, pFloor);
}

// Each field starts with a space, which ProbeField needs to find its key. Reading changes no
// count.
std::string PlayTallyFields()
{
    const STTally& tally = Tally();
    return " chases=" + std::to_string(tally.chases) + " catches=" + std::to_string(tally.catches) +
           " blows=" + std::to_string(tally.blows) +
           " agentshots=" + std::to_string(tally.agentShots) +
           " shothits=" + std::to_string(tally.shotHits);
}
