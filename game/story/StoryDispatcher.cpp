// The story triggers: each name with its condition and what it does (see StoryDispatcher.h).
#include "story/StoryDispatcher.h"

#include "ai/zombies/AIZombie.h"
#include "ai/zombies/Zombie.h"
#include "app/SteamManager.h"
#include "sound/MusicPlayer.h"
#include "entities/DynamicCollisionEntity.h"
#include "player/Player.h"
#include "story/GameStateManager.h"
#include "story/StoryNames.h"
#include "story/TimeLineManager.h"
#include "world/GameWorld.h"
#include "floor/Trigger.h"
#include "story/kit/SequenceKit.h"
#include "world/GameOverKinds.h"

namespace
{
// The sealed window on the battle floor: the checkpoint and the two burning zombies.
const CVector3D LOCK_WINDOW_CHECKPOINT(-190.0f, 0.0f, -180.0f);
// These coordinates stand a second time in StoryPoint (StoryNames.h), where the lint's table lists
// them. Nothing ties the two copies together, so change both.
const CVector3D LOCK_WINDOW_ZOMBIE(-170.0f, 0.0f, -275.0f);
const CVector3D LOCK_WINDOW_ZOMBIE_AGENT(-94.0f, 0.0f, -277.0f);
const CVector3D TEAM_UP_CHECKPOINT(107.0f, 0.0f, 16.0f);
const CVector3D DICK_ROOM_CHECKPOINT(-77.0f, 0.0f, -13.0f);
// A fire starts small and grows.
constexpr float FIRE_START_LEVEL = 0.0f;
constexpr float WARN_DICK_MUSIC_FADE_RATE = 5.0f;
constexpr float ENTRANCE_GAME_OVER_SECONDS = 5.0f;
constexpr const char* QUIT_JOB_TEXT = "Orrin left his job and lived happily ever after.";
constexpr const char* FIRED_TEXT = "Orrin has been fired.";
constexpr const char* QUIT_JOB_ACHIEVEMENT = "CLEVER_NERD";
// The fire triggers tell the two ways into the fire room apart by the player's facing.
constexpr float FIRE_FACING_Z = 0.5f;

// What every row reads.
struct STEntry
{
    // Whoever entered the trigger. The dispatcher does not check that it is the player; reactions
    // that depend on the player ask Player().
    CBaseEntity* entity;
    CTrigger* trigger;
    IStoryServices& story;
    CGameStateManager& state;
    CTimeLineManager& timeLines;
    CGameWorld& world;

    int State() const { return state.m_state; }
    bool NoSequence() const { return timeLines.GetCurrent() == nullptr; }
    bool Playing(ETimeLine id) const { return timeLines.IsPlaying(id); }
    // May be null, so reactions test it before reading anything from the player.
    CPlayer* Player() const { return world.player; }
};

// Changes no state or flag itself, so a later entry can start the sequence again while the roof
// battle state lasts.
void BlockerRoofBattle(STEntry& e)
{
    if (e.State() == STORY_STATE_ROOF_BATTLE && e.NoSequence() && e.Player() &&
        e.Player()->IsAlive())
        e.story.Play(ETimeLine::ZombieBlockerInRoof);
}

// Only a running PowerOff holds this back; another sequence being played does not.
void PowerOffStart(STEntry& e)
{
    if (e.State() == STORY_STATE_FIRE_OUT && !e.Playing(ETimeLine::PowerOff))
        e.story.Play(ETimeLine::PowerOff);
}

// The flag is only read here, unlike in FindDickZombie, which sets its own flag before playing.
void DickheadBattle(STEntry& e)
{
    if (e.State() == STORY_STATE_DICKHEAD_ESCAPED && !e.state.m_dickheadFound)
        e.story.Play(ETimeLine::DickHeadFoundInFloor);
}

void WhereIsMike(STEntry& e)
{
    // Only on arrival by lift.
    if (e.world.floorChangeByLift && e.State() == STORY_STATE_SENT_TO_DICK &&
        !e.state.m_whereIsMikeDone)
        e.story.Play(ETimeLine::WhereIsMike);
}

// Gives null when the entity could not be created. Otherwise the zombie is activated before it is
// set on fire.
CBaseEntity* SpawnBurning(STEntry& e, const char* pszType, const CVector3D& position)
{
    const CVector3D rotation(0.0f, 0.0f, 0.0f);
    CBaseEntity* pZombie = e.world.CreateEntity(pszType, &position, &rotation, nullptr);
    if (!pZombie)
        return nullptr;
    pZombie->Activate();
    pZombie->SetOnFire(true, FIRE_START_LEVEL);
    return pZombie;
}

// The state moves first, so the checkpoint is asked for in the lock-down state and a second entry
// finds the condition gone. An entity that is already burning does not start the scene, which
// stays available for a later entry.
void LockWindow(STEntry& e)
{
    if (e.State() != STORY_STATE_FLOOR6_BY_STAIRS || e.entity->burning)
        return;
    e.story.SetState(STORY_STATE_WINDOW_LOCKDOWN);
    e.story.SaveCheckpoint(&LOCK_WINDOW_CHECKPOINT);
    if (CBaseEntity* pRunner = SpawnBurning(e, "zombie_final", LOCK_WINDOW_ZOMBIE))
    {
        // A dynamic_cast of a null ai gives null, so this also covers a zombie without one. The
        // chase below needs its own test because it accepts any kind of ai.
        if (auto* pAI = dynamic_cast<CAIZombie*>(pRunner->ai))
            pAI->spawned = true;
        if (pRunner->ai)
            pRunner->ai->ChaseAndAttack(e.entity->name.GetText());
    }
    // This one is given no target, and if it cannot be created the scene goes on without it.
    SpawnBurning(e, "zombie_agent", LOCK_WINDOW_ZOMBIE_AGENT);
}

// The state changes before the save, so the checkpoint is asked for with the emergency already
// over. The null position means the player's own.
void EndEmergency(STEntry& e)
{
    if (e.State() != STORY_STATE_EMERGENCY_LIGHTING)
        return;
    e.story.SetState(STORY_STATE_FIND_ROOFTOP);
    e.story.SaveCheckpoint(nullptr);
}

// Entering before Dick was seen on the camera does nothing and uses nothing up; a later entry can
// still play the scene. The flag is set before Play, so the scene starts from here once.
void FindDickZombie(STEntry& e)
{
    if (e.State() == STORY_STATE_ZOMBIE_DICK_LOCATED && !e.state.m_dickZombieFound &&
        e.state.m_dickSeenOnCamera)
    {
        e.state.m_dickZombieFound = true;
        e.story.Play(ETimeLine::DickFoundInFloor);
    }
}

// One trigger serves two story moments; the state picks the sequence, and each is held back only
// while it is itself playing.
void FindDickhead(STEntry& e)
{
    if (e.State() == STORY_STATE_DICKS_HEAD_OFF && !e.Playing(ETimeLine::DickHeadEscapes))
        e.story.Play(ETimeLine::DickHeadEscapes);
    else if (e.State() == STORY_STATE_AGENTS_ARRIVE && !e.Playing(ETimeLine::FirstAgent))
        e.story.Play(ETimeLine::FirstAgent);
}

// With a non-zero m_mikeCount the meeting waits until the building is sealed; with zero it can
// come earlier. The < and >= tests rely on the state numbers following the story's order, so a new
// state must be numbered in its place.
void MeetMike(STEntry& e)
{
    if (e.State() < STORY_STATE_BRAD_ZOMBIE_DEAD && !e.state.m_mikeMet &&
        (e.state.m_mikeCount == 0 || e.State() >= STORY_STATE_BUILDING_SEALED))
        e.story.Play(ETimeLine::Mike);
}

// Once Brad has been met, carrying any character selects ConvinceBrad; who is carried is not
// checked here.
void TalkToBrad(STEntry& e)
{
    if (e.State() < STORY_STATE_BRAD_MET)
        e.story.Play(ETimeLine::TalkBrad);
    else if (e.State() == STORY_STATE_BRAD_MET && e.Player())
        e.story.Play(e.Player()->carriedCharacter ? ETimeLine::ConvinceBrad : ETimeLine::TalkBrad);
}

// Splits STORY_STATE_BRAD_ZOMBIE between two triggers: ZombieBrad reacts while Mike or the
// dynamite is missing, KillZombieBrad once both are there. Sharing the test keeps the two from
// overlapping.
bool BothFoundForBrad(const STEntry& e)
{
    return e.state.m_mikeMet && e.state.m_dynamitePicked;
}

void ZombieBrad(STEntry& e)
{
    if (e.NoSequence() && e.State() == STORY_STATE_BRAD_ZOMBIE && !BothFoundForBrad(e))
        e.story.Play(ETimeLine::BradZombie);
}

// Compares by identity, not by name. The static_cast is unchecked, so the list must hold
// CBaseEntity objects. Without a player nobody is a team mate.
bool IsTeamMate(CPlayer* pPlayer, CBaseEntity* pEntity)
{
    if (!pPlayer)
        return false;
    for (auto* p = pPlayer->teamMates.GetHead(); p; p = p->next)
        if (static_cast<CBaseEntity*>(p->value) == pEntity)
            return true;
    return false;
}

// Serves two states: the end of zombie Brad, and later the team-up with Lucy once the server is
// locked. Any running sequence blocks both.
void KillZombieBrad(STEntry& e)
{
    if (!e.NoSequence())
        return;
    if (e.State() == STORY_STATE_BRAD_ZOMBIE && BothFoundForBrad(e))
    {
        e.story.Play(ETimeLine::KillBradZombie);
        return;
    }
    if (e.State() != STORY_STATE_SERVER_LOCKED)
        return;
    CBaseEntity* pLucy = e.world.FindEntity(StoryName::PAWN_TUTORIAL_TEAMUP, false);
    if (!pLucy)
        return;
    // Lucy is asked to join only if she is on the trigger's floor and not yet in the team. If she
    // already follows the player, or stands on another floor, the story moves on without the
    // scene.
    if (!IsTeamMate(e.Player(), pLucy) && pLucy->floor == e.trigger->floor)
    {
        e.story.Play(ETimeLine::TeamWithLucy);
        return;
    }
    e.story.SetState(STORY_STATE_LOCATE_ZOMBIE_DICK);
    e.story.SaveCheckpoint(&TEAM_UP_CHECKPOINT);
}

// Here the checkpoint is asked for before the state changes, so it belongs to
// STORY_STATE_SENT_TO_DICK. A game continued from it can enter this trigger again and get the
// first talk; saving after SetState would lose that.
void DickRoom(STEntry& e)
{
    if (e.State() != STORY_STATE_SENT_TO_DICK)
        return;
    e.story.SaveCheckpoint(&DICK_ROOM_CHECKPOINT);
    e.story.SetState(STORY_STATE_AT_DICKS_OFFICE);
    e.story.Play(ETimeLine::FirstTalkDick);
}

void WarnDick(STEntry& e)
{
    if (e.State() != STORY_STATE_OUTBREAK)
        return;
    CMusicPlayer* pMusic = CMusicPlayer::GetInstance();
    pMusic->FadeOut(WARN_DICK_MUSIC_FADE_RATE);
    pMusic->m_bPlaylistActive = false;
    e.story.Play(ETimeLine::OrrinWarnsDick);
}

// The cast gives null both for empty hands and for a carried character that is not a zombie. The
// Dick zombie must also be trapped in the waste bin; otherwise nothing happens and the player can
// come back.
void ServerRoom(STEntry& e)
{
    if (e.State() != STORY_STATE_ZOMBIE_DICK_LOCATED || !e.Player())
        return;
    auto* pCarried = dynamic_cast<CZombie*>(e.Player()->carriedCharacter);
    if (pCarried && pCarried->name == "DICKZOMBIE" && pCarried->trappedInWasteBin)
        e.story.Play(ETimeLine::TakeDickHeadOut);
}

// Moving the state before Play makes this a single event: the next entry no longer finds
// STORY_STATE_ON_THE_ROOF.
void ZombiesRoof(STEntry& e)
{
    if (e.State() != STORY_STATE_ON_THE_ROOF)
        return;
    e.story.SetState(STORY_STATE_ZOMBIES_ON_ROOF);
    e.story.Play(ETimeLine::ZombiesAppearInRoof);
}

void LeaveByEntrance(STEntry& e, const char* pszText)
{
    // A door that is not found is skipped; the ending still comes.
    if (auto* pDoor = SequenceKit::Find<CDynamicCollisionEntity>(StoryName::ENTRANCEDOOR))
        pDoor->SetCollisionEnabled(false);
    e.world.SetGameOver(pszText, ENTRANCE_GAME_OVER_SECONDS, GAME_OVER_THE_END);
    CSteamManager::GetInstance()->SetAchievement(QUIT_JOB_ACHIEVEMENT);
}

// The early ending is given once, and its flag is among the fields a checkpoint keeps. After that,
// and in the states between the two ranges, the door does nothing until STORY_STATE_AFTER_FINALE.
void EntranceDoor(STEntry& e)
{
    if (e.State() <= STORY_STATE_WARNING_DICK && !e.state.m_quitJobEndingSeen)
    {
        e.state.m_quitJobEndingSeen = true;
        LeaveByEntrance(e, QUIT_JOB_TEXT);
    }
    else if (e.State() >= STORY_STATE_AFTER_FINALE)
        LeaveByEntrance(e, FIRED_TEXT);
}

// Each fire trigger fires once; story code may enable it again.
void ZombieFire(STEntry& e)
{
    // Story code that wants another burning zombie from this trigger must set enabled again.
    e.trigger->enabled = false;
    e.story.SpawnBurningZombie();
}

void ZombieFire1(STEntry& e)
{
    // Its twin tests for the player too; without one there is no facing to read.
    if (e.State() == STORY_STATE_WHISKY_FIRE && e.Player() && e.Player()->facing.z > FIRE_FACING_Z)
        ZombieFire(e);
}

// The mirror of ZombieFire1: a facing z of 0.8 fires the first trigger, -0.2 this one, and exactly
// 0.5 neither.
void ZombieFire2(STEntry& e)
{
    if (e.State() == STORY_STATE_WHISKY_FIRE && e.Player() && e.Player()->facing.z < FIRE_FACING_Z)
        ZombieFire(e);
}

// Tests the player's fire, not that of the entity that entered. While the player still burns the
// fire goes on, and a later entry can end it.
void EndOfFire(STEntry& e)
{
    if (e.State() == STORY_STATE_WHISKY_FIRE && e.Player() && !e.Player()->burning)
        e.story.EndWhiskyFire();
}

struct STStoryTrigger
{
    const char* name;
    void (*react)(STEntry&);
};

// In this order; the first name equal to the trigger's decides.
const STStoryTrigger STORY_TRIGGERS[] = {
    {"trgBLOCKERROOFBATTLE", BlockerRoofBattle},
    {"trg_POWEROFFSTART", PowerOffStart},
    {"trg_DICKHEADBATTLE", DickheadBattle},
    {"trgWHEREISMIKE", WhereIsMike},
    {"TRGLOCKWINDOW", LockWindow},
    {"TRGENDEMERGENCY", EndEmergency},
    {"trgFINDDICKZ", FindDickZombie},
    {"trgFINDDICKHEAD", FindDickhead},
    {"trgMIKE", MeetMike},
    {"trgBRAD", TalkToBrad},
    {"trgZOMBIEBRAD", ZombieBrad},
    {"trgKILLZOMBIEBRAD", KillZombieBrad},
    {"TRIGGERDICKROOM", DickRoom},
    {"trgWARNDICKF4", WarnDick},
    {"trg_SERVERROOMF0", ServerRoom},
    {"TRGZOMBIESROOF", ZombiesRoof},
    {"trg_ENTRANCEDOOR", EntranceDoor},
    {"TRGZOMBIEFIRE1", ZombieFire1},
    {"TRGZOMBIEFIRE2", ZombieFire2},
    {"TRGENDOFFIRE", EndOfFire},
};
} // namespace

void CStoryServices::SetState(int state)
{
    CGameStateManager::GetInstance()->SetState(state);
}

void CStoryServices::SaveCheckpoint(const CVector3D* pPosition)
{
    CGameStateManager::GetInstance()->SaveCheckpoint(pPosition, nullptr);
}

void CStoryServices::Play(ETimeLine id)
{
    CTimeLineManager::GetInstance()->Play(id);
}

void CStoryServices::SpawnBurningZombie()
{
    CGameStateManager::GetInstance()->SpawnBurningZombie();
}

void CStoryServices::EndWhiskyFire()
{
    CGameStateManager::GetInstance()->EndWhiskyFire();
}

void CStoryDispatcher::SetServices(IStoryServices* pServices)
{
    // The caller keeps ownership, so a replacement must stay alive until another one or null is
    // set here.
    m_pServices = pServices ? pServices : &m_GameServices;
}

void CStoryDispatcher::OnTriggerEnter(CBaseEntity* pEntity, CTrigger* pTrigger)
{
    if (!pEntity || !pTrigger)
        return;
    CGameWorld* pWorld = CGameWorld::GetInstance();
    CGameStateManager* pState = CGameStateManager::GetInstance();
    // A negative gameOverDuration means that no game over is running; zero already counts as one.
    if (pWorld->gameOverDuration >= 0.0f || pState->IsGameOverCountdownRunning())
        return;
    // Holds pointers and references and lives only for this call, so a reaction must not keep it.
    STEntry entry{pEntity, pTrigger, *m_pServices, *pState, *CTimeLineManager::GetInstance(),
                  *pWorld};
    // A name that is not in the table falls through without any effect.
    for (const STStoryTrigger& row : STORY_TRIGGERS)
        if (pTrigger->name == row.name)
        {
            row.react(entry);
            return;
        }
}
