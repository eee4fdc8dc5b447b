/*
 * Mr. Dickhead and the waste bin on given frames and changes of the player's animations: caught
 * in the bin, pulled out of it, let go, and his dummy head thrown.
 */
#include "player/PlayerFrameEventKit.h"

#include "V7R/RenderValues.h"
#include "sound/SoundGroups.h"
#include "sound/MusicPlayer.h"
#include "entities/ActionController.h"
#include "ai/core/AIBase.h"
#include "entities/SyncedAction.h"
#include "player/GameCamera.h"
#include "shared/Random.h"
#include "shared/maths/MathHelpers.h"
#include "story/TimeLine.h"
#include "world/GameWorld.h"
#include "floor/Scenario.h"
#include "supply/WeaponDefinition.h"
#include "story/kit/StorySettings.h"
#include "sound/SoundGroupManager.h"

using namespace PlayerEventKit;

namespace
{
// Squared because it is compared with SqrDist: 1000 units.
constexpr float DICKHEAD_PULL_RANGE_SQUARED = 1000000.0f;
constexpr float DICKHEAD_PULL_DISTANCE = 14.0f;
constexpr float ONE_FRAME = 1.0f / 30.0f;
constexpr float DICKHEAD_IGNORE_SECONDS = 10.0f;
constexpr float MUSIC_FADE_RATE = 5.0f;
// A zero frame time (one-off Update(0) calls) counts as one frame at 30 per second.
constexpr float FALLBACK_FRAME_TIME = 1.0f / 30.0f;
} // namespace

EFrameFlow STPlayerFrameEvents::ShowDickheadInBin(CPlayer& self, const char*, int)
{
    ShowMesh(self.model, "wastebindick", true);
    return EFrameFlow::Stop;
}

// Returning Next keeps the walk through the rows going, so starting the track does not shut out
// another handler on the same frame.
EFrameFlow STPlayerFrameEvents::DickheadMusic(CPlayer&, const char*, int)
{
    if (CMusicPlayer::HasInstance())
        CMusicPlayer::GetInstance()->RequestTrack("music/16.ogg", MUSIC_FADE_RATE);
    return EFrameFlow::Next;
}

EFrameFlow STPlayerFrameEvents::ReleaseDickhead(CPlayer& self, const char*, int)
{
    self.ReleaseDickhead();
    return EFrameFlow::Stop;
}

// Safe to call on several frames: the held item is set on each call, while the sound belongs to
// frame 58 and the camera shake to frame 24 alone.
EFrameFlow STPlayerFrameEvents::CatchDickhead(CPlayer& self, const char*, int frame)
{
    if (frame == 58)
        PlayGroupAt(SOUND_GROUP_WASTE_BIN, &self);
    else if (frame == 24)
        self.ShakeCamera(2.0f, 0.1f);
    self.SetHeldItem(CKvoString("dickhead"));
    // Past frame 30 the shared animation is ended and the player is turned to face -z. A call at
    // frame 24 therefore leaves his facing alone, and one at frame 58 plays the sound and turns
    // him.
    if (frame > 30)
    {
        if (self.syncedAction)
            self.syncedAction->SetActive(false, false);
        self.heading = CVector3D(0.0f, 0.0f, -1.0f);
        self.SetDirection(self.heading);
    }
    return EFrameFlow::Stop;
}

EFrameFlow STPlayerFrameEvents::BinOffDickhead(CPlayer& self, const char*, int)
{
    ShowMesh(self.model, "wastebin", false);
    return EFrameFlow::Stop;
}

// The hands are emptied last, so ThrowDummyHead still runs with the head as the held item.
EFrameFlow STPlayerFrameEvents::ThrowDickhead(CPlayer& self, const char*, int)
{
    ShowMesh(self.model, "dickhead", false);
    self.ThrowDummyHead();
    self.SetHeldItem(CKvoString(""));
    return EFrameFlow::Stop;
}

// Pulling Mr. Dickhead out of the waste bin: the nearest living zombie is put in the hands.
EFrameFlow STPlayerFrameEvents::PullDickhead(CPlayer& self, const char*, const char*)
{
    // With the setting off the walk goes on and nothing is touched; DickheadPulled tests the same
    // setting, so the fists are swapped back under the same condition.
    if (!StorySetting(EStorySetting::PlayerPullsDickhead))
        return EFrameFlow::Next;
    // The zombies of the floor being played, wherever the player's own floor is.
    CBaseEntity* pZombie = nullptr;
    // The loop ends at the first entry, in the list's order, that is visible, has health left and
    // is within range. Distances are not compared between candidates.
    if (CScenario* pCurrent = CGameWorld::GetInstance()->currentScenario)
        for (auto* pEntry = pCurrent->zombiesByName.GetHead(); pEntry && !pZombie;
             pEntry = pEntry->next)
        {
            CBaseEntity* pCandidate = pEntry->value;
            if (pCandidate && !pCandidate->hidden && pCandidate->health > 0.0f &&
                CVector3D::SqrDist(pCandidate->renderedPosition, self.position) <
                    DICKHEAD_PULL_RANGE_SQUARED)
                pZombie = pCandidate;
        }
    if (!pZombie)
        return EFrameFlow::Stop;
    // Placed in front of the player and turned the same way as he is: with the player at the
    // origin heading (0, 0, -1), the zombie stands at (0, 0, -14).
    pZombie->SetPosition(self.position + self.heading * DICKHEAD_PULL_DISTANCE);
    pZombie->SetDirection(self.heading);
    SetActionUnlessCurrent(pZombie, "pulldickhead");
    // Puts the action one frame in. If "pulldickhead" was already current, the call above left it
    // running and this moves it back to 1/30 s.
    if (pZombie->actions && pZombie->actions->current)
        pZombie->actions->current->elapsed = ONE_FRAME;
    self.lookAtFlag = true;
    self.lookAtName = "";
    ShowFists(self.model, false);
    return EFrameFlow::StepDone;
}

EFrameFlow STPlayerFrameEvents::DickheadPulled(CPlayer& self, const char*, const char*)
{
    if (StorySetting(EStorySetting::PlayerPullsDickhead))
        ShowFists(self.model, true);
    return EFrameFlow::Next;
}

// Swaps the bin mesh on the player's model for two entities of the world on his floor: a bin flung
// from the left hand and the character who was in it. Each is set up only if its creation
// succeeds.
void CPlayer::ReleaseDickhead()
{
    ShowMesh(model, "wastebindick", false);
    CGameWorld* pWorld = CGameWorld::GetInstance();
    const CVector3D hand = BonePoint("left_hand", CVector3D(0.0f, 0.0f, 0.0f));
    if (CBaseEntity* pBin = pWorld->CreateEntity("wastebin", nullptr, nullptr, floor))
    {
        pBin->SetPositionNow(hand);
        pBin->LoadWeaponDefinition("wastebin");
        pBin->SetPhysicsEnabled(true);
        pBin->throwerName = name;
        // The y part is fixed at 1.5, so the bin flies upward and the vector never has zero length
        // to normalize. The axes are the world's, not the player's: x = 2 and z = 0 give (0.8,
        // 0.6, 0).
        CVector3D d(RandomFloat(0.0f, 2.0f), 1.5f, RandomFloat(0.0f, 1.0f));
        d.Normalize();
        // The speed is that of the item in the player's hands, not of the bin definition just
        // loaded; with empty hands the force is zero.
        const float throwSpeed = heldWeapon ? heldWeapon->throwSpeed : 0.0f;
        const float dt = frameTime > 0.0f ? frameTime : FALLBACK_FRAME_TIME;
        // The shorter the frame, the larger the force: a throw speed of 10 gives 300 at 1/30 s and
        // 600 at 1/60 s.
        pBin->SetForce(d * (throwSpeed / dt));
        pBin->Update(0.0f);
    }
    const CVector3D head = BonePoint("left_hand", CVector3D(-5.0f, 0.0f, 10.0f));
    if (CBaseEntity* pDickhead = pWorld->CreateEntity("dickhead", nullptr, nullptr, floor))
    {
        // The camera focus and the player's look-at below refer to him by this name, so the three
        // strings must stay the same.
        pDickhead->name = "DICKHEAD";
        pDickhead->SetPositionNow(head);
        Effect(head, EFFECT_SMOKE_PUFF_FAINT, 1.0f);
        pDickhead->Activate();
        if (pDickhead->ai)
            pDickhead->ai->IgnoreEntity(name.GetText(), DICKHEAD_IGNORE_SECONDS);
        SetActionUnlessCurrent(pDickhead, "impactsoft");
    }
    if (CGameCamera::HasInstance())
        CGameCamera::GetInstance()->focusName = "DICKHEAD";
    lookAtFlag = true;
    lookAtName = "DICKHEAD";
}
