/*
 * The player's own body on given frames and changes of action: the pad's rumble while caught,
 * typing at the desk, death after a fatal fall, chained attacks, moods, the coffee trail, the
 * stealth slides and steering, the catch struggle and the hands' meshes for close work.
 */
#include "player/PlayerFrameEventKit.h"

#include "V7R/RenderValues.h"
#include "sound/SoundGroups.h"
#include "V7R/IModel.h"
#include "sound/SoundGroupManager.h"
#include "sound/SoundManager.h"
#include "entities/Rail.h"
#include "shared/Random.h"
#include "shared/maths/MathHelpers.h"
#include "story/TimeLine.h"
#include "world/GameWorld.h"
#include "story/kit/StorySettings.h"

using namespace PlayerEventKit;

namespace
{
constexpr float ATTACK_INVULNERABILITY = 0.5f;
} // namespace

EFrameFlow STPlayerFrameEvents::CatchRumble(CPlayer&, const char* name, int)
{
    if (Has(name, "win") || Has(name, "fail"))
        return EFrameFlow::Next;
    CGameWorld::GetInstance()->VibratePad(RandomFloat(0.15f, 0.25f));
    return EFrameFlow::StepDone;
}

EFrameFlow STPlayerFrameEvents::Typing(CPlayer& self, const char*, int frame)
{
    if (!StorySetting(EStorySetting::PlayerTypesSilently) && (frame == 1 || frame % 10 == 0) &&
        CSoundGroupManager::HasInstance() &&
        CSoundGroupManager::GetInstance()->PlayGroupSound(SOUND_GROUP_PAWN_KEYBOARD, &self, false,
                                                          true, nullptr) &&
        CSoundManager::HasInstance())
        self.typingSource = static_cast<int32_t>(CSoundManager::GetInstance()->GetLastSource());
    return EFrameFlow::Next;
}

// The player dies once the fall of a fatal impact is far enough.
EFrameFlow STPlayerFrameEvents::DieWhenDown(CPlayer& self, const char*, int)
{
    if (self.health != 0.0f)
        return EFrameFlow::Next;
    self.Die(1);
    return EFrameFlow::Stop;
}

// A chained attack waiting for its window.
EFrameFlow STPlayerFrameEvents::ChainWaiting(CPlayer& self, const char*, int)
{
    if (self.chainRetries <= 0)
        return EFrameFlow::Next;
    --self.chainRetries;
    return self.ChainAttack() ? EFrameFlow::Stop : EFrameFlow::Next;
}

// The trail of the coffee boost, once per frame whatever the gait.
EFrameFlow STPlayerFrameEvents::CoffeeTrail(CPlayer& self, const char*, int frame)
{
    if (self.coffeeBoostTime <= 0.0f || frame % 10 != 0)
        return EFrameFlow::Next;
    Effect(self.renderedPosition - CVector3D(0.0f, 10.0f, 0.0f), EFFECT_SMOKE_TRAIL, 0.25f);
    return EFrameFlow::StepDone;
}

EFrameFlow STPlayerFrameEvents::AttackMood(CPlayer& self, const char*, int)
{
    self.SetMood(1, RandomFloat(0.25f, 0.4f));
    return EFrameFlow::Stop;
}

EFrameFlow STPlayerFrameEvents::CaughtMood(CPlayer& self, const char*, int)
{
    self.SetMood(3, RandomFloat(0.35f, 0.7f));
    return EFrameFlow::Stop;
}

EFrameFlow STPlayerFrameEvents::SlideSound(CPlayer& self, const char*, const char* pszNew)
{
    if (Has(pszNew, "low"))
        return EFrameFlow::Next;
    PlayGroupAt(SOUND_GROUP_STEALTH_SLIDE, &self);
    return EFrameFlow::StepDone;
}

// The typing of "work" ends by itself.
EFrameFlow STPlayerFrameEvents::StopTyping(CPlayer& self, const char*, const char*)
{
    if (self.typingSource != -1)
        StopLoopingSound(self.typingSource);
    return EFrameFlow::Next;
}

EFrameFlow STPlayerFrameEvents::CaughtSounds(CPlayer& self, const char*, const char*)
{
    PlayGroupAt(SOUND_GROUP_CLOTHES, &self);
    StopLoopingSound(self.extinguisherSource);
    return EFrameFlow::Next;
}

// One attack in four grunts; the die is cast on every change.
EFrameFlow STPlayerFrameEvents::AttackEffort(CPlayer& self, const char*, const char* pszNew)
{
    if (KvoRand() % 4 == 0 && Has(pszNew, "attack"))
        PlayGroupAt(SOUND_GROUP_ORRIN_EFFORT, &self);
    return EFrameFlow::Next;
}

EFrameFlow STPlayerFrameEvents::StealthSteering(CPlayer& self, const char* pszOld,
                                                const char* pszNew)
{
    if (Has(pszNew, "stealthend"))
        self.canSteer = false;
    else if (Has(pszOld, "stealthend"))
        self.canSteer = true;
    return EFrameFlow::Next;
}

// The facing once the cover entry is over.
EFrameFlow STPlayerFrameEvents::FaceOutOfCover(CPlayer& self, const char*, const char*)
{
    if (self.cover)
        self.SetDirection(self.cover->normal);
    return EFrameFlow::Next;
}

EFrameFlow STPlayerFrameEvents::DeathPose(CPlayer& self, const char*, const char*)
{
    self.Die(1);
    return EFrameFlow::Stop;
}

EFrameFlow STPlayerFrameEvents::ArmedAttack(CPlayer& self, const char*, const char*)
{
    self.invulnerableTime = ATTACK_INVULNERABILITY;
    return EFrameFlow::Next;
}

// The catch struggle begins or is over.
EFrameFlow STPlayerFrameEvents::CatchStruggle(CPlayer& self, const char*, const char* pszNew)
{
    if (!Has(pszNew, "win") && !Has(pszNew, "fail"))
    {
        self.catchActive = 1;
        self.catchTime = 0.0f;
        self.catchPresses = 0;
        self.catchResult = 0;
        self.catchHealth = self.health;
    }
    else
    {
        self.catchTime = 0.0f;
        self.catchActive = 0;
        self.catchResult = 0;
    }
    return EFrameFlow::Stop;
}

// Bare hands for the close work, fists again after it.
EFrameFlow STPlayerFrameEvents::BareHands(CPlayer& self, const char*, const char*)
{
    if (self.model)
        self.model->SetReceiveShadowFactor(0.95f);
    ShowFists(self.model, false);
    return EFrameFlow::StepDone;
}

EFrameFlow STPlayerFrameEvents::FistsAgain(CPlayer& self, const char*, const char*)
{
    if (self.model)
        self.model->SetReceiveShadowFactor(0.7f);
    ShowFists(self.model, true);
    return EFrameFlow::StepDone;
}
