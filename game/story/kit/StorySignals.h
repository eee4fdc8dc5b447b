/*
 * Signals up: a body tells the story what just happened to it with RaiseStorySignal, and the
 * current sequence hears it in its OnSignal; a sequence whose row in the sequence table says
 * that the signal starts it hears it first and is then played. Bodies never ask which
 * sequence plays, nor cast it to its class.
 */
#pragma once

#include <cstdint>

class CBaseEntity;

enum class EStorySignal : int32_t
{
    HelicopterLanded = 0,     // the helicopter's landing ended (source: the helicopter)
    HelicopterShot = 1,       // the player's shot set the helicopter burning (the helicopter)
    HelicopterCrashed = 2,    // the falling helicopter reached the ground (the helicopter)
    HeliTailLanded = 3,       // its falling tail reached the ground (the tail)
    CarriedZombiePutDown = 4, // a carried zombie was put down (the zombie)
    DickFollowRequested = 5,  // the player took the stairs while Dick follows him (the stairs)
    StairsClimbedUp = 6,      // the player climbed the stairs up (the stairs)
    StairsClimbedDown = 7,    // and down (the stairs)
    LiftRideChosen = 8,       // the player chose a floor in the closed cabin (the lift)
    VendingMachineUsed = 9,   // the player used a coffee or soda machine (the machine)
};

// Number of signals; each has a bit in a sequence row's mask of the signals that start it.
constexpr int STORY_SIGNAL_COUNT = 10;

constexpr uint32_t StorySignalBit(EStorySignal signal)
{
    return 1u << static_cast<int32_t>(signal);
}

// The current sequence hears the signal; a sequence the signal starts hears it and plays.
void RaiseStorySignal(EStorySignal signal, CBaseEntity* pSource);
