/*
 * The sequences that props and characters call by type: their hooks and the phase values they
 * read. Until the story code gives them their steps, each hook records that it was called (the
 * counters below), and the two floor-change sequences already change the floor.
 */
#pragma once

#include "story/TimeLine.h"

#include "shared/KvoString.h"
#include "floor/FloorFiles.h" // FloorFileName

#include <cstdint>

class CBaseEntity;
class CLift;

class CTimeLineConvinceBrad : public CTimeLine
{
  public:
    CTimeLineConvinceBrad() : CTimeLine(ETimeLine::ConvinceBrad) {}
    // The carried zombie was put down for Brad; the sequence goes on.
    virtual void OnZombieDelivered(CBaseEntity* pZombie);

    int32_t zombiesDelivered = 0;
    CKvoString deliveredZombieName;
};

class CTimeLineHelicopterHit : public CTimeLine
{
  public:
    CTimeLineHelicopterHit() : CTimeLine(ETimeLine::HelicopterHit) {}
    // The player's shot hit the helicopter: explosions, then Arnold's fall.
    virtual void OnHelicopterShot() { ++shots; }
    // The falling helicopter reached the ground: Arnold falls, the roof explodes.
    virtual void OnHelicopterCrashed() { ++crashes; }
    // The falling tail landed: the sequence finishes Arnold.
    virtual void OnTailLanded() { ++tailLandings; }

    int32_t shots = 0;
    int32_t crashes = 0;
    int32_t tailLandings = 0;
};

class CTimeLineDickToLift : public CTimeLine
{
  public:
    // Game-clock seconds between two requests that count.
    static constexpr float FOLLOW_INTERVAL_CLOCK = 1.0f;

    CTimeLineDickToLift() : CTimeLine(ETimeLine::DickToLift) {}
    // Sends Dick after the player, at most once a second.
    virtual void FollowPlayer();

    int32_t followRequests = 0; // the ones that counted
    float lastFollowClock = -100.0f;
};

// The stairs: the floor change from one floor number to another.
// Orrin warns Dick; from a late step on the building's doors stay shut.
class CTimeLineOrrinWarnsDick : public CTimeLine
{
  public:
    CTimeLineOrrinWarnsDick() : CTimeLine(ETimeLine::OrrinWarnsDick) {}
    void Start() override;

    int32_t phase = 0; // the step reached
};

// The player's use of a coffee or soda machine: the player's input prepares it with the
// machine and the action to play there, then plays it.
class CTimeLineUseVendingMachine : public CTimeLine
{
  public:
    CTimeLineUseVendingMachine() : CTimeLine(ETimeLine::UseVendingMachine) {}
    virtual void Prepare(CBaseEntity* pMachine, const CKvoString& actionName);

    CBaseEntity* m_machine = nullptr; // not owned
    CKvoString m_actionName;
    int32_t prepareCalls = 0;
};

class CTimeLineChangeLevel : public CTimeLine
{
  public:
    CTimeLineChangeLevel() : CTimeLine(ETimeLine::ChangeLevel) {}
    // Requests the floor change to toFloor; the world performs it at its next update.
    void Start() override;

    int32_t fromFloor = 0;
    int32_t toFloor = 0;
};

class CTimeLineChangeLevelInLift : public CTimeLine
{
  public:
    CTimeLineChangeLevelInLift() : CTimeLine(ETimeLine::ChangeLevelInLift) {}
    // Sets up the ride before the sequence is played.
    virtual void Prepare(CLift* pLift, int nFromFloor, int nToFloor);
    // Requests the floor change by lift to toFloor.
    void Start() override;

    CLift* lift = nullptr; // not owned
    int32_t fromFloor = 0;
    int32_t toFloor = 0;
};

class CTimeLineHelicopterArnold : public CTimeLine
{
  public:
    CTimeLineHelicopterArnold() : CTimeLine(ETimeLine::HelicopterArnold) {}
    // The helicopter finished landing during this sequence: the briefing follows.
    virtual void OnHelicopterLanded() { ++landings; }

    int32_t landings = 0;
};

// Jamming a desk leg into the blockable window; its steps watch the window's shutter.
class CTimeLineBlockWindow : public CTimeLine
{
  public:
    // The shutter swing at or below which the player may start to place the leg, while the
    // shutter is falling and while it is rising.
    static constexpr float PLACE_SWING_FALLING = 0.5f;
    static constexpr float PLACE_SWING_RISING = 0.15f;

    CTimeLineBlockWindow() : CTimeLine(ETimeLine::BlockWindow) {}

    bool legPlacingStarted = false;
};

class CTimeLineBuildingExplodes : public CTimeLine
{
  public:
    // In this phase the helicopter's rotor loop is not started.
    static constexpr int32_t PHASE_SILENT_ROTOR = 1;

    CTimeLineBuildingExplodes() : CTimeLine(ETimeLine::BuildingExplodes) {}
    void Start() override;

    int32_t phase = 0;
    bool exteriorDestroyed = false; // the step that blows the building up has run
};

class CTimeLineFinal : public CTimeLine
{
  public:
    // Below this phase the zombies' typing and growls are silent.
    static constexpr int32_t PHASE_ZOMBIES_HEARD = 2;

    CTimeLineFinal() : CTimeLine(ETimeLine::Final) {}
    void Start() override;

    int32_t phase = 0;
};
