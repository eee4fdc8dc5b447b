/*
 * The player's frame-event and action-change rows: what he does to the world on given frames of
 * his animations and when his action changes, in the order of their steps. The character's own
 * frame events run first (CharacterFrameEvents.cpp); the rows' handlers are in the player's
 * event files by topic (PlayerBodyEvents, PlayerStoryMoves, PlayerToolEvents,
 * PlayerDickheadEvents, PlayerHandOffEvents).
 */
#include "player/PlayerFrameEventKit.h"

#include "V7R/RenderValues.h"
#include "sound/SoundGroups.h"

namespace
{
constexpr char DETONATOR[] = "detonator";
constexpr char LIGHTER[] = "lighter";

using namespace FrameRowWords;
using P = STPlayerFrameEvents;

// Bodies falling to the floor; a caught player's pad rumbles instead. One sound a frame.
const STFrameEventRow<CPlayer> FALL_ROWS[] = {
    {0, PART, "zombiecatch", 7, 7, -1, nullptr, {}, &P::CatchRumble},
    {0, WHOLE, "impact3front", 8, 8, SOUND_GROUP_BODY_FALL},
    {0, WHOLE, "impact3back", 8, 8, SOUND_GROUP_BODY_FALL},
    {0, WHOLE, "impact4back", 8, 8, SOUND_GROUP_BODY_FALL},
    {0, WHOLE, "impact4front", 10, 10, SOUND_GROUP_BODY_FALL},
    {0, WHOLE, "zombiecatchfloor", 10, 10, SOUND_GROUP_BODY_FALL},
    {0, WHOLE, "zombiecatchdickheadfail", 12, 12, SOUND_GROUP_BODY_FALL},
    {0, WHOLE, "impact1front", 13, 13, SOUND_GROUP_BODY_FALL},
    {0, WHOLE, "impact2front", 13, 13, SOUND_GROUP_BODY_FALL},
    {0, WHOLE, "zombiecatchfrontfail", 50, 50, SOUND_GROUP_BODY_FALL},
    {0, WHOLE, "zombiecatchfront2fail", 58, 58, SOUND_GROUP_BODY_FALL},
    {0, WHOLE, "zombiecatchbackfail", 59, 59, SOUND_GROUP_BODY_FALL},
};

// The player's own frame events, after the character's and the falls.
const STFrameEventRow<CPlayer> PLAYER_FRAME_ROWS[] = {
    // 1. Single sounds of the story moves: at most one a frame.
    {1, WHOLE, "repairinit", 8, 8, -1, "fingercrack"},
    {1, WHOLE, "jumptoroof", 57, 57, -1, "slip"},
    {1, WHOLE, "fencejump", 15, 15, SOUND_GROUP_CLOTHES},
    {1, WHOLE, "fencejump", 40, 40, SOUND_GROUP_BODY_FALL},
    {1, WHOLE, "jumptoroof", 73, 73, SOUND_GROUP_BODY_FALL},
    {1, WHOLE, "pulldickhead", 33, 33, SOUND_GROUP_RUBBER},
    {1, WHOLE, "pulldickhead", 70, 70, SOUND_GROUP_RUBBER},
    {1, WHOLE, "pulldickhead", 127, 127, SOUND_GROUP_RUBBER},
    {1, WHOLE, "pulldickhead2", 25, 25, SOUND_GROUP_RUBBER},
    // 2. Typing at the desk.
    {2, WHOLE, "work", ALL, END, -1, nullptr, {}, &P::Typing},
    {2, WHOLE, "repair", ALL, END, -1, nullptr, {}, &P::Typing},
    // 3. A fatal impact.
    {3, WHOLE, "impact1front", 18, END, -1, nullptr, {}, &P::DieWhenDown},
    {3, WHOLE, "impact2front", 19, END, -1, nullptr, {}, &P::DieWhenDown},
    // 4.
    {4, ANY, nullptr, ALL, END, -1, nullptr, {}, &P::ChainWaiting},
    // 5.-7. The jump to the roof.
    {5, WHOLE, "jumptoroof", ALL, 49, -1, nullptr, {}, &P::RoofRunUp},
    {6, WHOLE, "jumptoroof", 54, 63, -1, nullptr, {EFFECT_BLOOD_SMALL, "left_shoe"}},
    {7, WHOLE, "jumptoroof", 63, END, -1, nullptr, {}, &P::RoofLanding},
    // 8. Over the fence, except while on top of it.
    {8, WHOLE, "fencejump", ALL, 24, -1, nullptr, {}, &P::FenceClimb},
    {8, WHOLE, "fencejump", 33, END, -1, nullptr, {}, &P::FenceClimb},
    // 9.
    {9, ANY, nullptr, ALL, END, -1, nullptr, {}, &P::Extinguisher},
    // 10. The detonator.
    {10, WHOLE, "usedetonatorinit", 24, END, -1, nullptr, {}, &P::TakeDetonator},
    {10, WHOLE, "usedetonatorend", 16, END, -1, nullptr, {}, &P::ShowOwnMesh<DETONATOR, false>},
    // 11. Picking up the lighter.
    {11, WHOLE, "picklighter", 24, 24, -1, nullptr, {}, &P::TakeLighter},
    {11, WHOLE, "picklighter", 81, END, -1, nullptr, {}, &P::ShowOwnMesh<LIGHTER, false>},
    {11, WHOLE, "picklighter", 39, 39, -1, nullptr, {}, &P::PickedLighterFlame},
    // 12.-14. Lighting the dynamite.
    {12, WHOLE, "lightdynamite", 14, END, -1, nullptr, {}, &P::DynamiteInHand},
    {12,
     WHOLE,
     "lightdynamite",
     41,
     87,
     -1,
     nullptr,
     {EFFECT_FUSE_SPARKS, "left_hand", -1.0f, 5.0f, 1.5f, 0.1f}},
    {13, WHOLE, "lightdynamite", 3, END, -1, nullptr, {}, &P::LighterInHand},
    {14, WHOLE, "lightdynamite", 19, 19, -1, nullptr, {}, &P::DynamiteLighterFlame},
    // 15.
    {15, PART, "run", ALL, END, -1, nullptr, {}, &P::CoffeeTrail},
    {15, PART, "walk", ALL, END, -1, nullptr, {}, &P::CoffeeTrail},
    // 16. Hand-offs of held items.
    {16, WHOLE, "jumptoarnoldinit", 6, END, -1, nullptr, {}, &P::Drop},
    {16, WHOLE, "leavegun", 5, END, -1, nullptr, {}, &P::Drop},
    {16, WHOLE, "leavefireext", 5, END, -1, nullptr, {}, &P::Drop},
    {16, WHOLE, "throwgun", 9, END, -1, nullptr, {}, &P::ThrowHeld},
    {16, WHOLE, "throwfireext", 11, END, -1, nullptr, {}, &P::ThrowHeld},
    {16, WHOLE, "attackgun", 9, 11, -1, nullptr, {}, &P::Strike},
    {16, WHOLE, "attackwfireext", 9, 15, -1, nullptr, {}, &P::Strike},
    {16, WHOLE, "attackw2fireext", 2, 5, -1, nullptr, {}, &P::Strike},
    {16, WHOLE, "shoot", 9, 9, -1, nullptr, {}, &P::Shoot},
    // 17.
    {17, WHOLE, "climbladder", ALL, END, -1, nullptr, {}, &P::ClimbLadder},
    // 18. Mr. Dickhead out of the waste bin.
    {18, WHOLE, "pulldickhead3", 3, 3, -1, nullptr, {}, &P::ShowDickheadInBin},
    {18, WHOLE, "pulldickhead3", 51, END, -1, nullptr, {}, &P::DickheadMusic},
    {18, WHOLE, "pulldickhead4", 27, 27, -1, nullptr, {}, &P::ReleaseDickhead},
    // 19. Catching him with the waste bin.
    {19, WHOLE, "catchdickheadwastebin", 24, END, -1, nullptr, {}, &P::CatchDickhead},
    // 20.-24.
    {20, WHOLE, "placeleg", 13, 13, -1, nullptr, {}, &P::PlaceLeg},
    {21, PART, "attack", 1, 1, -1, nullptr, {}, &P::AttackMood},
    {22, PART, "zombiecatch", 1, 1, -1, nullptr, {}, &P::CaughtMood},
    {23, PART, "interact", 7, 7, -1, nullptr, {}, &P::InteractWithTarget},
    {23, WHOLE, "pickdynamite", 7, 7, -1, nullptr, {}, &P::InteractWithTarget},
    {23, WHOLE, "pickdynamite", 25, 25, -1, nullptr, {}, &P::DynamiteFound},
    {23, WHOLE, "pickdynamite", 118, END, -1, nullptr, {}, &P::DynamiteTaken},
    {24, WHOLE, "usedickhead", 15, 15, -1, nullptr, {}, &P::BinOffDickhead},
    {24, WHOLE, "usedickhead", 20, 20, -1, nullptr, {}, &P::InteractWithTarget},
    {24, WHOLE, "endusedickhead", 137, 137, -1, nullptr, {}, &P::ThrowDickhead},
    // 25. Footsteps: one a frame.
    {25, PART, "run", 6, 6, SOUND_GROUP_FOOTSTEPS},
    {25, PART, "run", 18, 18, SOUND_GROUP_FOOTSTEPS},
    {25, PART, "lowstealthleft", 6, 6, SOUND_GROUP_FOOTSTEPS},
    {25, PART, "lowstealthleft", 18, 18, SOUND_GROUP_FOOTSTEPS},
    {25, PART, "lowstealthright", 6, 6, SOUND_GROUP_FOOTSTEPS},
    {25, PART, "lowstealthright", 18, 18, SOUND_GROUP_FOOTSTEPS},
    {25, PART, "walk", 7, 7, SOUND_GROUP_FOOTSTEPS},
    {25, PART, "walk", 21, 21, SOUND_GROUP_FOOTSTEPS},
    // 26. Vending machines.
    {26, WHOLE, "usemachine", ALL, END, -1, nullptr, {}, &P::VendingMachine},
    // 27., 28.
    {27, WHOLE, "place", 6, END, -1, nullptr, {}, &P::PutDown},
    {28, WHOLE, "carryend", 9, END, -1, nullptr, {}, &P::SetDownCarried},
};

// What the start of one action and the end of the last do, after the character's own.
const STActionChangeRow<CPlayer> PLAYER_CHANGE_ROWS[] = {
    // 1.-5. Sounds, and the sources that end with their action.
    {1, NEW, PART, "stealthinit", SOUND_GROUP_STEALTH_ENTER},
    {2, NEW, PART, "stealthright", -1, &P::SlideSound},
    {2, NEW, PART, "stealthleft", -1, &P::SlideSound},
    {3, OLD, WHOLE, "repair", -1, &P::StopTyping},
    {4, NEW, PART, "zombiecatch", -1, &P::CaughtSounds},
    {5, NEW, ANY, nullptr, -1, &P::AttackEffort},
    // 6., 7. Stealth steering, and the facing once the cover entry is over.
    {6, NEW, ANY, nullptr, -1, &P::StealthSteering},
    {7, OLD, PART, "stealthinit", -1, &P::FaceOutOfCover},
    // 8.-13.
    {8, NEW, WHOLE, "jumptoarnoldinit", -1, &P::JumpEffort},
    {9, NEW, WHOLE, "jumptoarnold", -1, &P::JumpCry},
    {10, NEW, PART, "deathpose", -1, &P::DeathPose},
    {11, NEW, PART, "attackw", -1, &P::ArmedAttack},
    {12, NEW, WHOLE, "usemachine", -1, &P::UseMachine},
    {13, NEW, WHOLE, "jumptoarnoldinit", -1, &P::JumpToHelicopter},
    // 14.
    {14, NEW, PART, "zombiecatch", -1, &P::CatchStruggle},
    // 15., 16. Over the fence onto the ledge.
    {15, OLD, WHOLE, "fencejump", -1, &P::FenceLanded},
    {16, NEW, WHOLE, "fencejump", -1, &P::FenceStarted},
    // 17. Pulling Mr. Dickhead out of the waste bin, while that sequence plays.
    {17, NEW, WHOLE, "pulldickhead", -1, &P::PullDickhead},
    {17, OLD, WHOLE, "pulldickhead4", -1, &P::DickheadPulled},
    // 18. The hands for the close work; the carry begins.
    {18, NEW, WHOLE, "repairinit", -1, &P::BareHands},
    {18, NEW, WHOLE, "whyinit", -1, &P::BareHands},
    {18, OLD, WHOLE, "repairend", -1, &P::FistsAgain},
    {18, OLD, WHOLE, "whyend", -1, &P::FistsAgain},
    {18, OLD, WHOLE, "carryinit", -1, &P::CarryPartner},
};
} // namespace

void CPlayer::OnActionChanged(const char* pszOldAction, const char* pszNewAction)
{
    CCharacterEntity::OnActionChanged(pszOldAction, pszNewAction);
    CallActionChangeEvents(PLAYER_CHANGE_ROWS, *this, pszOldAction, pszNewAction);
}

void CPlayer::PlayFallSounds(const char* pszAction, int nFrame)
{
    CallFrameEvents(FALL_ROWS, *this, pszAction, nFrame);
}

void CPlayer::OnActionFrame(const char* pszAction, int nFrame)
{
    CCharacterEntity::OnActionFrame(pszAction, nFrame);
    PlayFallSounds(pszAction, nFrame);
    CallFrameEvents(PLAYER_FRAME_ROWS, *this, pszAction, nFrame);
}
