// What each sequence sets on the bodies while it is current (see StorySettings.h).
#include "story/kit/StorySettings.h"

#include "story/TimeLine.h"
#include "story/TimeLineManager.h"

namespace
{
using S = EStorySetting;

// Answers what the current sequence changes for the bodies, from two constant tables.
// SequenceSettingsOf finds by id the settings listed for a sequence, packed one bit each into a
// 64-bit mask. StorySetting asks the current sequence itself, while StoryHeldNeck matches its id
// and state value against the held neck angles. Both get the sequence through Current and answer
// false when there is none.
struct STSequenceSettings
{
    ETimeLine sequence;
    uint64_t settings;
};

// Folds the settings into one mask with bitwise or: StairsLetDickFollow (34) and
// PlayerForcedToWalk (44) give a value with bits 34 and 44 set. Naming a setting twice changes
// nothing, but at least one is needed, since this fold does not compile for an empty list.
template <class... T> constexpr uint64_t Bits(T... settings)
{
    return (StorySettingBit(settings) | ...);
}

// One row a sequence that changes how the bodies behave; the others set nothing.
constexpr STSequenceSettings SEQUENCE_SETTINGS[] = {
    {ETimeLine::Initial, Bits(S::PlayerLooksAtIntroTalk, S::PlayerTypesSilently)},
    {ETimeLine::FirstTalkDick, Bits(S::KeyboardsSilent, S::PlayerLooksAtNobody)},
    {ETimeLine::DickToLift, Bits(S::StairsLetDickFollow, S::PlayerForcedToWalk)},
    {ETimeLine::DickInsideLift, Bits(S::PlayerForcedToWalk)},
    {ETimeLine::Fred, Bits(S::ZombiesIgnoreBlows, S::PlayerForcedToWalk)},
    {ETimeLine::OrrinWarnsDick,
     Bits(S::ZombiesStandIdle, S::ZombiesIgnoreBlows, S::ZombiesSparePlayerAndDick, S::CorpsesStay,
          S::KeyboardsSilent, S::EveryoneUpdatesEveryFrame, S::DickZombieStandsFirm,
          S::ExteriorDoorsOpenFast, S::DoorsCloseFloorByFloor)},
    {ETimeLine::ChangeLevelInLift, Bits(S::TrappedZombiesPickable, S::LiftRideUnderWay)},
    {ETimeLine::CombatTutorial, Bits(S::MachineHintsShow)},
    {ETimeLine::BuildingExplodes, Bits(S::SplatsLastTheBlast, S::HeliTailHeldByBlast)},
    {ETimeLine::TakeDickHeadOut,
     Bits(S::PutDownZombiesKeepTheirBins, S::WorkersAlwaysCaught, S::PlayerPullsDickhead)},
    {ETimeLine::VanAgents, Bits(S::AgentsOffTheTiles, S::AgentsComeInByTheDoor)},
    {ETimeLine::ZombiesAppearInRoof,
     Bits(S::ZombiesIgnoreBlows, S::ShotsAtFullVolume, S::AgentsAlwaysCaught,
          S::ArnoldShootsZombies, S::BlastsMakeNoNoise)},
    {ETimeLine::HelicopterHit,
     Bits(S::HelicopterFallsWhenShot, S::HeliTailBurnsOnLanding, S::FleshBurstsSilently)},
    {ETimeLine::ConvinceBrad, Bits(S::PutDownZombiesLoseTheirBins, S::BradsGrabCries)},
    {ETimeLine::AgentsZombieAmbush, Bits(S::AmbushBlastHarmless)},
    {ETimeLine::DickHeadFoundInFloor, Bits(S::DickheadCatchesNobody)},
    {ETimeLine::FirstAgent,
     Bits(S::AgentsBackAwayShooting, S::AgentsStandIdle, S::AgentsComeInByTheDoor,
          S::ExteriorDoorLeavesStay, S::PlantsStayWhole)},
    {ETimeLine::ZombieFire,
     Bits(S::ZombiesIgnoreBlows, S::PlayerEscapesOverTheTable, S::PlayerAlwaysEscapesCatches)},
    {ETimeLine::FinalStealth, Bits(S::AgentsHeardByListener)},
    {ETimeLine::WhereIsMike, Bits(S::StuckStayPut, S::PlayerLooksAtLookTarget)},
    {ETimeLine::AgentsArrive, Bits(S::AgentsComeInByTheDoor)},
    {ETimeLine::ZombieBlockerInRoof, Bits(S::PlayerAlwaysLosesCatches)},
    // Its later steps let the zombies be heard (CTimeLineFinal::SetPhase).
    {ETimeLine::Final, Bits(S::ZombiesKeepQuiet)},
};

// The neck angle a sequence holds the player's head at, in the step of its state value.
struct STHeldNeck
{
    ETimeLine sequence;
    int32_t stateValue;
    float angle;
    bool stops; // false: the look goes on after easing
};

// Both the id and the state value must match. FirstAgent holds 0.75 in state 1 and eases to 0 in
// state 0, where the look goes on; in its other states it holds nothing.
constexpr STHeldNeck HELD_NECKS[] = {
    {ETimeLine::ZombieFire, 0, -1.25f, true},
    {ETimeLine::DickHeadEscapes, 1, -0.8f, true},
    {ETimeLine::FirstAgent, 1, 0.75f, true},
    {ETimeLine::FirstAgent, 0, 0.0f, false},
};

// Checks that the manager exists before asking it, so a body may read settings when there is no
// story manager and simply gets false.
const CTimeLine* Current()
{
    return CTimeLineManager::HasInstance() ? CTimeLineManager::GetInstance()->GetCurrent()
                                           : nullptr;
}
} // namespace

uint64_t SequenceSettingsOf(ETimeLine id)
{
    for (const STSequenceSettings& row : SEQUENCE_SETTINGS)
        if (row.sequence == id)
            return row.settings;
    // No row means no bit set, which is a valid answer and not an error.
    return 0;
}

bool StorySetting(EStorySetting setting)
{
    const CTimeLine* pCurrent = Current();
    // Reads the sequence and not the table above, so a change made by a step counts:
    // CTimeLineFinal turns ZombiesKeepQuiet off from phase 2 on.
    return pCurrent && pCurrent->HasSetting(setting);
}

bool StoryHeldNeck(float& angle, bool& stops)
{
    const CTimeLine* pCurrent = Current();
    if (!pCurrent)
        return false;
    // The outputs are written only on a match; after a false result the caller's angle and stops
    // are as they were.
    for (const STHeldNeck& held : HELD_NECKS)
        if (pCurrent->m_id == held.sequence && pCurrent->m_stateValue == held.stateValue)
        {
            angle = held.angle;
            stops = held.stops;
            return true;
        }
    return false;
}
