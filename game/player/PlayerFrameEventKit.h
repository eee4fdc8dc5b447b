/*
 * What the files of the player's frame events share: the handlers of his frame-event and
 * action-change rows (a struct, so that they may use his private parts), and the small helpers
 * they call. The rows themselves are in PlayerAnimationEvents.cpp.
 *
 * Names are compared two ways: Is (the whole name) and Has (the text anywhere in the name);
 * "lowstealthinitleft" has "stealthinit".
 */
#pragma once

#include "player/Player.h"

#include "entities/FrameEvents.h"
#include "story/TimeLine.h"

class IModel;

namespace PlayerEventKit
{
bool Is(const char* name, const char* text);
bool Has(const char* name, const char* text);
const char* TextOf(const char* text);
void ShowMesh(IModel* pModel, const char* mesh, bool visible);
void ShowFists(IModel* pModel, bool fists);
CVector3D BoneTranslation(IModel* pModel, const char* bone);
CBaseEntity* Find(const char* name);
void Effect(const CVector3D& at, int effect, float scale, const CVector3D* pExtra = nullptr);
void SetActionUnlessCurrent(CBaseEntity* pEntity, const char* name);
} // namespace PlayerEventKit

// The handlers of the player's frame-event rows.
struct STPlayerFrameEvents
{
    static EFrameFlow CatchRumble(CPlayer&, const char* name, int);
    static EFrameFlow Typing(CPlayer& self, const char*, int frame);
    // The player dies once the fall of a fatal impact is far enough.
    static EFrameFlow DieWhenDown(CPlayer& self, const char*, int);
    // A chained attack waiting for its window.
    static EFrameFlow ChainWaiting(CPlayer& self, const char*, int);
    // The run-up of the roof jump: held on its line, sinking to the ledge.
    static EFrameFlow RoofRunUp(CPlayer& self, const char*, int frame);
    static EFrameFlow RoofLanding(CPlayer& self, const char*, int frame);
    // Over the fence: up, then down on the far side.
    static EFrameFlow FenceClimb(CPlayer& self, const char*, int frame);
    static EFrameFlow Extinguisher(CPlayer& self, const char*, int frame);
    static EFrameFlow TakeDetonator(CPlayer& self, const char*, int);
    template <const char* MESH, bool VISIBLE>
    static EFrameFlow ShowOwnMesh(CPlayer& self, const char*, int)
    {
        PlayerEventKit::ShowMesh(self.model, MESH, VISIBLE);
        return EFrameFlow::Next;
    }
    static EFrameFlow TakeLighter(CPlayer& self, const char*, int);
    static void LighterFlame(CPlayer& self, const CVector3D& offset, float scale);
    static EFrameFlow PickedLighterFlame(CPlayer& self, const char*, int);
    static EFrameFlow DynamiteLighterFlame(CPlayer& self, const char*, int);
    static EFrameFlow DynamiteInHand(CPlayer& self, const char*, int frame);
    static EFrameFlow LighterInHand(CPlayer& self, const char*, int frame);
    // The trail of the coffee boost, once per frame whatever the gait.
    static EFrameFlow CoffeeTrail(CPlayer& self, const char*, int frame);
    // Hand-offs of held items; these never stop the walk.
    static EFrameFlow Drop(CPlayer& self, const char*, int);
    static EFrameFlow ThrowHeld(CPlayer& self, const char*, int);
    static EFrameFlow Strike(CPlayer& self, const char*, int);
    static EFrameFlow Shoot(CPlayer& self, const char*, int);
    static EFrameFlow ClimbLadder(CPlayer& self, const char*, int frame);
    static EFrameFlow ShowDickheadInBin(CPlayer& self, const char*, int);
    static EFrameFlow DickheadMusic(CPlayer&, const char*, int);
    static EFrameFlow ReleaseDickhead(CPlayer& self, const char*, int);
    static EFrameFlow CatchDickhead(CPlayer& self, const char*, int frame);
    static EFrameFlow PlaceLeg(CPlayer& self, const char*, int);
    static EFrameFlow AttackMood(CPlayer& self, const char*, int);
    static EFrameFlow CaughtMood(CPlayer& self, const char*, int);
    static EFrameFlow InteractWithTarget(CPlayer& self, const char*, int);
    static EFrameFlow DynamiteFound(CPlayer& self, const char*, int);
    static EFrameFlow DynamiteTaken(CPlayer& self, const char*, int);
    static EFrameFlow BinOffDickhead(CPlayer& self, const char*, int);
    static EFrameFlow ThrowDickhead(CPlayer& self, const char*, int);
    static EFrameFlow VendingMachine(CPlayer& self, const char*, int frame);
    static EFrameFlow PutDown(CPlayer& self, const char*, int);
    // The carried character stands on the floor again once the arm has come down.
    static EFrameFlow SetDownCarried(CPlayer& self, const char*, int);
    static EFrameFlow SlideSound(CPlayer& self, const char*, const char* pszNew);
    // The typing of "work" ends by itself.
    static EFrameFlow StopTyping(CPlayer& self, const char*, const char*);
    static EFrameFlow CaughtSounds(CPlayer& self, const char*, const char*);
    // One attack in four grunts; the die is cast on every change.
    static EFrameFlow AttackEffort(CPlayer& self, const char*, const char* pszNew);
    static EFrameFlow StealthSteering(CPlayer& self, const char* pszOld, const char* pszNew);
    // The facing once the cover entry is over.
    static EFrameFlow FaceOutOfCover(CPlayer& self, const char*, const char*);
    static EFrameFlow JumpEffort(CPlayer& self, const char*, const char*);
    static EFrameFlow JumpCry(CPlayer& self, const char*, const char*);
    static EFrameFlow DeathPose(CPlayer& self, const char*, const char*);
    static EFrameFlow ArmedAttack(CPlayer& self, const char*, const char*);
    static EFrameFlow UseMachine(CPlayer& self, const char*, const char*);
    static EFrameFlow JumpToHelicopter(CPlayer&, const char*, const char*);
    // The catch struggle begins or is over.
    static EFrameFlow CatchStruggle(CPlayer& self, const char*, const char* pszNew);
    // Over the fence onto the ledge: the player stands where his feet came down.
    static EFrameFlow FenceLanded(CPlayer& self, const char*, const char*);
    static EFrameFlow FenceStarted(CPlayer& self, const char*, const char*);
    // Pulling Mr. Dickhead out of the waste bin: the nearest living zombie is put in the hands.
    static EFrameFlow PullDickhead(CPlayer& self, const char*, const char*);
    static EFrameFlow DickheadPulled(CPlayer& self, const char*, const char*);
    // Bare hands for the close work, fists again after it.
    static EFrameFlow BareHands(CPlayer& self, const char*, const char*);
    static EFrameFlow FistsAgain(CPlayer& self, const char*, const char*);
    // The carry begins once its set-up is over.
    static EFrameFlow CarryPartner(CPlayer& self, const char*, const char*);
};
