/*
 * Settings down: what a sequence changes in how the bodies behave while it is current. Each
 * setting is named for what the bodies do; a body reads it with StorySetting and never asks
 * which sequence plays. A sequence sets its settings when it starts (those of its id, listed in
 * StorySettings.cpp), its steps may change them, and it clears them when it stops.
 */
#pragma once

#include <cstdint>

enum class EStorySetting : int32_t
{
    // --- The zombies.
    ZombiesStandIdle = 0,            // one activated on the floor stands idle
    ZombiesIgnoreBlows = 1,          // blows do nothing to them
    ZombiesSparePlayerAndDick = 2,   // they grab neither the player nor Dick
    ZombiesKeepQuiet = 3,            // their typing and growls are silent
    PutDownZombiesKeepTheirBins = 4, // a carried zombie put down keeps the bin over its head
    PutDownZombiesLoseTheirBins = 5, // and always loses it
    BradsGrabCries = 6,              // the zombie Brad holds cries now and then
    TrappedZombiesPickable = 7,      // the player may still pick a trapped zombie up
                                     // --- The office workers.
    CorpsesStay = 8,                // a dead worker neither vanishes from a crowded floor nor rises
    KeyboardsSilent = 9,            // the workers type without a sound
    WorkersAlwaysCaught = 10,       // a zombie's catch always gets a worker
                                    // --- The agents and Arnold.
    AgentsHeardByListener = 11,     // an agent's footsteps sound only near the sequence's listener
    AgentsBackAwayShooting = 12,    // an agent that won a catch backs away shooting
    AgentsOffTheTiles = 13,         // agents walk off the tile grid (their scripted paths)
    AgentsStandIdle = 14,           // an agent activated on the floor stands idle
    ShotsAtFullVolume = 15,         // the agents' shots are heard at full volume
    AgentsAlwaysCaught = 16,        // a zombie's catch always gets an agent
    ArnoldShootsZombies = 17,       // Arnold's revolver shots hit the roof's zombies
                                    // --- Everyone.
    StuckStayPut = 18,              // whoever gets stuck stays where he is
    EveryoneUpdatesEveryFrame = 19, // no character's update is thinned out
    DickheadCatchesNobody = 20,     // Mr. Dickhead leaps at nobody
    DickZombieStandsFirm = 21,      // nobody pushes the zombie Dick
                                    // --- The building and its props.
    AgentsComeInByTheDoor = 22,     // the exterior door's leaves stay while the agents come in
    ExteriorDoorLeavesStay = 23,    // an exterior door activated now keeps its leaves shown
    ExteriorDoorsOpenFast = 24,     // the exterior doors open in the warning's shorter time
    DoorsCloseFloorByFloor = 25,    // the closable walls close one floor after another
    SplatsLastTheBlast = 26,        // floor splats keep the explosion's lifetime
    LiftRideUnderWay = 27,          // the lift's doors and the effects keep to the ride
    HelicopterFallsWhenShot = 28,   // the player's explosive shot brings the helicopter down
    HelicopterRotorSilent = 29,     // the helicopter's rotor loop does not start
    AmbushBlastHarmless = 30,       // an explosive shot's blast hurts nothing around it
    BlastsMakeNoNoise = 31,         // a blast neither makes a noise nor shakes the camera
    HeliTailHeldByBlast = 32,       // the helicopter's tail hangs in the blast, then falls
    HeliTailBurnsOnLanding = 33,    // the tail burns where it lands and the sequence hears it
    StairsLetDickFollow = 34,       // the stairs send Dick after the player instead of a change
    PlantsStayWhole = 35,           // a broken plant leaves no pieces
    FleshBurstsSilently = 36,       // a burst body makes no explosion sound
                                    // --- The player.
    PlayerEscapesOverTheTable = 37, // an escape from a catch throws the zombie over the table
    PlayerAlwaysLosesCatches = 38,  // a zombie's catch kills him
    PlayerAlwaysEscapesCatches = 39, // he escapes every catch
    MachineHintsShow = 40,           // the machines ahead still give their hints
    PlayerLooksAtIntroTalk = 41,     // his head follows the intro's talk
    PlayerLooksAtNobody = 42,        // his head follows nobody
    PlayerLooksAtLookTarget = 43,    // his head follows the target the sequence names
    PlayerForcedToWalk = 44,         // he walks, never runs
    PlayerPullsDickhead = 45,        // his pull frames take Mr. Dickhead out of the waste bin
    PlayerTypesSilently = 46,        // his typing makes no sound
};

// Number of settings; each is one bit of a sequence's settings.
constexpr int STORY_SETTING_COUNT = 47;

constexpr uint64_t StorySettingBit(EStorySetting setting)
{
    return uint64_t{1} << static_cast<int32_t>(setting);
}

// The current sequence has the setting on (false without a current sequence).
bool StorySetting(EStorySetting setting);
// The neck angle at which the current sequence holds the player's head in its present step;
// false when it holds none. `stops`: nothing else turns the head meanwhile.
bool StoryHeldNeck(float& angle, bool& stops);
