/*
 * CTimeLine: one scripted sequence, and ETimeLine, the ids of the 48 sequences. While a
 * sequence is current its permission flags tell the player which buttons do nothing, whether
 * the HUD hides and whether use highlights show, its settings tell the bodies how to behave
 * (story/kit/StorySettings.h), and it hears the bodies' signals (story/kit/StorySignals.h).
 * The sequences' own steps come with the story code; a plain CTimeLine plays nothing and
 * finishes at once.
 */
#pragma once

#include "story/kit/StorySettings.h"
#include "story/kit/StorySignals.h"

#include <cstdint>

class CBaseEntity;

enum class ETimeLine : int32_t
{
    Intro = 0,
    Initial = 1,
    UseVendingMachine = 2,
    FirstTalkDick = 3,
    DickToLift = 4,
    DickInsideLift = 5,
    Fred = 6,
    OrrinWarnsDick = 7,
    ChangeLevel = 8,
    ChangeLevelInLift = 9,
    HelicopterArnold = 10,
    CannotOpenServer = 11,
    TeamUpTutorial = 12,
    TeamWithLucy = 13,
    BuildingExplodes = 14,
    TakeDickHeadOut = 15,
    VanAgents = 16,
    ZombiesAppearInRoof = 17,
    HelicopterHit = 18,
    JumpToHelicopter = 19,
    TryToEscapeBuilding = 20,
    CombatTutorial = 21,
    TalkBrad = 22,
    ConvinceBrad = 23,
    ZombiesKillBrad = 24,
    BradZombie = 25,
    KillBradZombie = 26,
    AgentsZombieAmbush = 27,
    Mike = 28,
    DickFoundInFloor = 29,
    DickHeadFoundInFloor = 30,
    DickHeadEscapes = 31,
    OpenServer = 32,
    PickDynamite = 33,
    ExitEntranceDoor = 34,
    FirstAgent = 35,
    StealthTuto = 36,
    ZombieFire = 37,
    PowerOff = 38,
    SwitchEmergency = 39,
    ArnoldGetsOrrin = 40,
    ArnoldKillsOrrin = 41,
    BlockWindow = 42,
    FinalStealth = 43,
    WhereIsMike = 44,
    AgentsArrive = 45,
    ZombieBlockerInRoof = 46,
    Final = 47,
};

// Number of sequences; their ids are 0 .. TIMELINE_COUNT - 1.
constexpr int TIMELINE_COUNT = 48;

// The settings a sequence of that id sets when it starts (story/kit/StorySettings.cpp).
uint64_t SequenceSettingsOf(ETimeLine id);

class CTimeLine
{
  public:
    // Made with the settings of its id, as if started, so that a sequence made current without
    // a start (as the tests do) behaves as it plays.
    explicit CTimeLine(ETimeLine id) : m_id(id), m_settings(SequenceSettingsOf(id)) {}
    virtual ~CTimeLine() = default;
    CTimeLine(const CTimeLine&) = delete;
    CTimeLine& operator=(const CTimeLine&) = delete;

    // (Re)starts the sequence from its beginning, with the settings of its id.
    virtual void Start();
    // The pause menu is being opened over the sequence.
    virtual void OnPause() {}
    // Drops the remaining steps and clears its settings; the clock goes back to 0.
    virtual void Stop();
    // One frame of the sequence while it is current.
    virtual void Update(float dt);
    // Schedules the sequence's steps; none here.
    virtual void BuildEvents() {}
    // A body's signal while this sequence is current, or the signal that starts it (heard
    // before it plays); nothing here.
    virtual void OnSignal(EStorySignal signal, CBaseEntity* pSource) {}

    bool HasSetting(EStorySetting setting) const
    {
        return (m_settings & StorySettingBit(setting)) != 0;
    }
    // A step turns one of its settings on or off.
    void SetSetting(EStorySetting setting, bool on)
    {
        m_settings =
            on ? m_settings | StorySettingBit(setting) : m_settings & ~StorySettingBit(setting);
    }

    bool IsFinished() const { return m_finished; }
    ETimeLine GetId() const { return m_id; }

    ETimeLine m_id;
    float m_time = 0.0f; // the sequence's clock, seconds
    bool m_paused = false;
    bool m_finishWhenEmpty = true;
    bool m_hideHud = true;         // the player's HUD fades out
    bool m_blockPick = true;       // A: pick up, put down, throw
    bool m_blockInteract = true;   // B: interact
    bool m_blockItemAttack = true; // X: attack or use with the held item
    bool m_blockAttack = true;     // Y: bare-hand attack, spraying
    bool m_hideHighlights = false; // usable objects do not pulse
    bool m_canPause = true;
    bool m_finished = false;
    uint64_t m_settings = 0; // the settings it sets on the bodies while it is current

    // What the game camera and the player read of some sequences, set by those sequences'
    // own steps: the shot being framed, a camera and a helicopter flag, a state value, and the
    // zombie one sequence makes from Dick.
    int32_t m_shotNumber = 0;
    bool m_cameraFlag = false;
    bool m_helicopterFlag = false;
    int32_t m_stateValue = 0;
    CBaseEntity* m_zombie = nullptr;
};
