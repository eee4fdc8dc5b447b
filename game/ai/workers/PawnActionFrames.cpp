// What happens on the frames of an office worker's actions (typing at the desk, the machines,
// using things, the chatter, a fall that ends in death, the footsteps and body falls) and what
// a change of action starts or ends (cries, the hands, the controller's notices). Both are
// tables of rows walked in order; the character's own events run first.
#include "ai/core/AIBase.h"
#include "ai/workers/Pawn.h"

#include "V7R/IModel.h"
#include "entities/Action.h"
#include "entities/ActionController.h"
#include "entities/CharacterText.h"
#include "entities/EntityKind.h"
#include "entities/FrameEvents.h"
#include "entities/SyncedAction.h"
#include "player/Player.h"
#include "shared/Random.h"
#include "sound/SoundGroupManager.h"
#include "sound/SoundGroups.h"
#include "sound/SoundManager.h"
#include "story/TimeLine.h"
#include "story/TimeLineManager.h"
#include "supply/WeaponDefinition.h"
#include "world/GameWorld.h"
#include "story/kit/StorySettings.h"

namespace
{
constexpr int TYPING_EVERY = 10;
constexpr float TYPING_HEARD_WITHIN = 60.0f;
constexpr int MACHINE_SOUND_FRAME = 25;
constexpr int DRINK_IN_HAND_AFTER = 47;
constexpr int USE_FRAME = 6;
constexpr const char* CHATTER = "blablablablabla";
constexpr int ATTACK_CRY_ONE_IN = 5;
using namespace FrameRowWords;

// A pawn without a model counts as out of view, so the sounds that ask this stay silent for it.
bool InView(const CPawn& self)
{
    return self.model && self.model->IsInFrustum();
}

// No weapon definition and a definition with an empty name both count as empty hands.
bool HandsEmpty(const CPawn& self)
{
    return !self.heldWeapon || self.heldWeapon->itemName.GetLength() == 0;
}

void Scream(CPawn& self)
{
    PlayGroupAt(self.female ? SOUND_GROUP_WOMAN_SCREAM : SOUND_GROUP_SCREAM, &self);
}

bool AnyTimeline()
{
    return CTimeLineManager::GetInstance()->GetCurrent() != nullptr;
}
} // namespace

// The handlers of the worker's rows.
struct STPawnFrameEvents
{
    using C = STPawnFrameEvents;

    static EFrameFlow Type(CPawn& self, const char*, int frame)
    {
        // Lets through frame 1 and the multiples of ten, so 1, 10, 20 and 30 sound while 11 does
        // not. Frame 1 is named apart so that typing is heard as soon as he sits.
        if (frame != 1 && frame % TYPING_EVERY != 0)
            return EFrameFlow::Next;
        if (StorySetting(EStorySetting::KeyboardsSilent))
            return EFrameFlow::Next;
        CPlayer* pPlayer = CGameWorld::GetInstance()->player;
        if (!pPlayer)
            return EFrameFlow::Next;
        // Distance on the floor plane, compared squared to spare the root; height plays no part.
        // Offsets of 36 and 48 give 1296 + 2304 = 3600, which equals 60 * 60 and is already too
        // far.
        const float dx = pPlayer->position.x - self.position.x;
        const float dz = pPlayer->position.z - self.position.z;
        if (dx * dx + dz * dz >= TYPING_HEARD_WITHIN * TYPING_HEARD_WITHIN)
            return EFrameFlow::Next;
        // The source is kept so that the typing stops when he stands up.
        CSoundManager* pSound = CSoundManager::GetInstance();
        // The source has to be read straight after the start, before another sound becomes the
        // last one. When nothing started, the old voiceSource stays, so StopVoice is not handed a
        // stranger's sound.
        if (PlayGroupAt(SOUND_GROUP_PAWN_KEYBOARD, &self) && pSound)
            self.voiceSource = pSound->GetLastSource();
        return EFrameFlow::Next;
    }

    static EFrameFlow MachineSound(CPawn& self, const char* name, int)
    {
        // One handler serves both machines: a name other than "usesodamachine" gets the coffee
        // sound, so a row for a third machine would need its own case here.
        if (InView(self))
            CSoundGroupManager::GetInstance()->PlaySound(
                &self, SameText(name, "usesodamachine") ? "sodamachine" : "coffeemachine", false,
                true, nullptr);
        return EFrameFlow::Next;
    }

    static EFrameFlow TakeDrink(CPawn& self, const char* name, int)
    {
        // The row is open from frame 48 to the end, so this can run many times in one action. The
        // test for empty hands keeps later frames from giving a second drink and leaves an item he
        // already held in place.
        if (HandsEmpty(self))
            self.SetHeldItem(CKvoString(SameText(name, "usesodamachine") ? "can1" : "cup"));
        return EFrameFlow::Next;
    }

    static EFrameFlow Use(CPawn& self, const char*, int)
    {
        if (CBaseEntity* pTarget = self.GetTarget())
            pTarget->InteractBy(&self);
        // Cleared even when the target was not found, so a later use cannot act on a stale name.
        self.targetName = "";
        return EFrameFlow::Next;
    }

    static EFrameFlow Chatter(CPawn& self, const char*, int)
    {
        // Without a controller or a partner the line is still said, only with an empty partner
        // name.
        CBaseEntity* pPartner = self.ai ? self.ai->GetTalkPartner() : nullptr;
        self.Say(CKvoString(CHATTER), pPartner ? pPartner->name : CKvoString(""), nullptr, true,
                 0.0f, 0.0f);
        return EFrameFlow::Next;
    }

    // A fall with no health left ends in death once the body is down.
    static EFrameFlow Fall(CPawn& self, const char*, int)
    {
        // The comparison is exact: the health must have been brought to 0, not below it, for the
        // fall to kill. The row runs on to the last frame, and the deathMode test keeps those
        // frames from calling Die again once a mode is set.
        if (self.health == 0.0f && self.deathMode == 0)
            self.Die(1);
        return EFrameFlow::StepDone;
    }

    static EFrameFlow Chain(CPawn& self, const char*, int)
    {
        // The row matches whatever action plays, because ChainAttack itself turns away empty
        // hands, a target out of reach and frames outside the later half of the combo window. A
        // window of 10 to 20 chains from frame (10 + 20) / 2 = 15 up to 20, with an even chance at
        // each call.
        self.ChainAttack();
        return EFrameFlow::Next;
    }

    static EFrameFlow Footsteps(CPawn& self, const char*, int)
    {
        if (InView(self))
            PlayGroupAt(SOUND_GROUP_FOOTSTEPS, &self);
        return EFrameFlow::StepDone;
    }

    // --- Changes of action.
    static EFrameFlow AttackCry(CPawn& self, const char*, const char* newName)
    {
        // The number is drawn before the name is looked at, so a change that is no attack uses one
        // up too. Reordering these tests would shift the sequence of random numbers.
        if (KvoRand() % ATTACK_CRY_ONE_IN == 0 && Contains(newName, "attack") && !self.female)
            PlayGroupAt(SOUND_GROUP_PAWN_ATTACK, &self);
        return EFrameFlow::Next;
    }

    static EFrameFlow FailScream(CPawn& self, const char*, const char*)
    {
        // Screams only while the synced action is still active, and leaves the sound to the story
        // while a timeline is current.
        if (!AnyTimeline() && self.syncedAction && self.syncedAction->active)
            Scream(self);
        return EFrameFlow::Next;
    }

    // A worker standing still holds his cell; a moving one leaves it.
    static EFrameFlow Cells(CPawn& self, const char*, const char* newName)
    {
        // The speed factor of the new action decides, not the speed he has now. An action the
        // controller does not know counts as moving, so the cell is given up rather than kept
        // blocked.
        const CAction* pNew = self.actions ? self.actions->GetAction(newName) : nullptr;
        if (pNew && pNew->speedFactor == 0.0f)
            self.OccupyCurrentTile();
        else
            self.LeaveTiles();
        return EFrameFlow::Next;
    }

    static EFrameFlow SprintScream(CPawn& self, const char*, const char*)
    {
        // The kind is tested here because a pawn of kind Zombie can come through the same table,
        // and it must not scream in fright.
        if (self.kind != EEntityKind::Zombie && InView(self))
            Scream(self);
        return EFrameFlow::Next;
    }

    static EFrameFlow StopTyping(CPawn& self, const char*, const char*)
    {
        self.StopVoice();
        return EFrameFlow::Next;
    }

    static EFrameFlow UseEnded(CPawn& self, const char*, const char*)
    {
        if (self.ai)
            self.ai->OnUseActionEnd();
        return EFrameFlow::Next;
    }

    static EFrameFlow PeeEnded(CPawn& self, const char* oldName, const char* newName)
    {
        // Gives the controller the same notice as the machines do, but answers Stop instead of
        // Next, so the change is finished with here.
        UseEnded(self, oldName, newName);
        return EFrameFlow::Stop;
    }

    static EFrameFlow DeathPose(CPawn& self, const char*, const char*)
    {
        // Unlike Fall this asks for no health: starting a death pose is itself the death.
        self.Die(1);
        return EFrameFlow::Stop;
    }

    static EFrameFlow Hands(CPawn& self, const char*, const char* newName)
    {
        // Names are matched in part, so "sitinit", "sitend", "sprintinit" and "talkdrink" open the
        // hands as well. Any other new action clenches them, which is how they close again after
        // sitting or talking.
        const bool open =
            Contains(newName, "sit") || Contains(newName, "sprint") || Contains(newName, "talk");
        self.SetFists(!open);
        return EFrameFlow::Next;
    }

    static EFrameFlow AttackEnded(CPawn& self, const char* oldName, const char* newName)
    {
        // "attackw2fireext" counts as such an attack, "attackgun" does not. Going over into a
        // throw is no end, so the controller hears nothing then.
        if ((Contains(oldName, "attackw") || Contains(oldName, "attackd")) &&
            !Contains(newName, "throw") && self.ai)
            self.ai->OnAttackActionEnd();
        return EFrameFlow::Next;
    }

    static EFrameFlow TalkEnded(CPawn& self, const char*, const char*)
    {
        self.speech.Reset();
        return EFrameFlow::StepDone;
    }

    static EFrameFlow Recovered(CPawn& self, const char*, const char* newName)
    {
        // One impact running into another is no recovery: "impact1front" to "impact3back" stays
        // quiet, and the later change to "relax" gives the notice.
        if (self.ai && !Contains(newName, "impact"))
            self.ai->OnHitRecovered();
        return EFrameFlow::Next;
    }
};

namespace
{
using C = STPawnFrameEvents;

// The chain row stands last because ChainAttack may start another action, while the rows before it
// deal with the one still playing.
const STFrameEventRow<CPawn> PAWN_FRAME_ROWS[] = {
    {1, WHOLE, "sit", ALL, END, -1, nullptr, {}, &C::Type},
    {2,
     WHOLE,
     "usesodamachine",
     MACHINE_SOUND_FRAME,
     MACHINE_SOUND_FRAME,
     -1,
     nullptr,
     {},
     &C::MachineSound},
    {2,
     WHOLE,
     "usecoffeemachine",
     MACHINE_SOUND_FRAME,
     MACHINE_SOUND_FRAME,
     -1,
     nullptr,
     {},
     &C::MachineSound},
    {3, WHOLE, "usesodamachine", DRINK_IN_HAND_AFTER + 1, END, -1, nullptr, {}, &C::TakeDrink},
    {3, WHOLE, "usecoffeemachine", DRINK_IN_HAND_AFTER + 1, END, -1, nullptr, {}, &C::TakeDrink},
    {4, PART, "interact", USE_FRAME, USE_FRAME, -1, nullptr, {}, &C::Use},
    {5, WHOLE, "talk", 1, 1, -1, nullptr, {}, &C::Chatter},
    {5, WHOLE, "talkdrink", 1, 1, -1, nullptr, {}, &C::Chatter},
    // The frame each fall is down by.
    {6, WHOLE, "impact3front", 16, END, -1, nullptr, {}, &C::Fall},
    {6, WHOLE, "impact3back", 10, END, -1, nullptr, {}, &C::Fall},
    {6, WHOLE, "impact4front", 20, END, -1, nullptr, {}, &C::Fall},
    {6, WHOLE, "impact4back", 10, END, -1, nullptr, {}, &C::Fall},
    {6, WHOLE, "impactbreakfront", 16, END, -1, nullptr, {}, &C::Fall},
    {6, WHOLE, "dyncolbreakend", 7, END, -1, nullptr, {}, &C::Fall},
    {6, WHOLE, "impactbreakback", 12, END, -1, nullptr, {}, &C::Fall},
    {7, ANY, nullptr, ALL, END, -1, nullptr, {}, &C::Chain},
};

// A row carries either a sound group or, with -1 in its place, a handler; the footsteps need one
// for their view test. The thud comes before the death of the same fall: "impact3front" sounds at
// frame 8 and can kill from 16. Matching "run" in part also covers gaits with an item, such as
// "rungun".
const STFrameEventRow<CPawn> PAWN_SOUND_ROWS[] = {
    {1, WHOLE, "impact3front", 8, 8, SOUND_GROUP_BODY_FALL},
    {1, WHOLE, "impact3back", 8, 8, SOUND_GROUP_BODY_FALL},
    {1, WHOLE, "impact4back", 8, 8, SOUND_GROUP_BODY_FALL},
    {1, WHOLE, "impact4front", 10, 10, SOUND_GROUP_BODY_FALL},
    {1, WHOLE, "zombiecatchfloor", 10, 10, SOUND_GROUP_BODY_FALL},
    {1, WHOLE, "zombiecatchdickheadfail", 12, 12, SOUND_GROUP_BODY_FALL},
    {1, WHOLE, "zombiecatchfrontfail", 50, 50, SOUND_GROUP_BODY_FALL},
    {1, WHOLE, "zombiecatchfront2fail", 58, 58, SOUND_GROUP_BODY_FALL},
    {1, WHOLE, "zombiecatchbackfail", 59, 59, SOUND_GROUP_BODY_FALL},
    {2, PART, "run", 6, 6, -1, nullptr, {}, &C::Footsteps},
    {2, PART, "run", 18, 18, -1, nullptr, {}, &C::Footsteps},
    {2, PART, "sprint", 5, 5, -1, nullptr, {}, &C::Footsteps},
    {2, PART, "sprint", 16, 16, -1, nullptr, {}, &C::Footsteps},
};

// NEW rows look at the action that starts, OLD rows at the one that ends, so one change can meet
// several. From "talk" to "impact1front" the fists clench and the speech is reset; from there to
// "relax" the controller is told of the recovery.
const STActionChangeRow<CPawn> PAWN_CHANGE_ROWS[] = {
    {1, NEW, ANY, nullptr, -1, &C::AttackCry},
    {2, NEW, PART, "fail", -1, &C::FailScream},
    {3, NEW, ANY, nullptr, -1, &C::Cells},
    {4, NEW, WHOLE, "sprint", -1, &C::SprintScream},
    {5, OLD, WHOLE, "sit", -1, &C::StopTyping},
    {6, OLD, WHOLE, "pee", -1, &C::PeeEnded},
    {7, NEW, PART, "deathpose", -1, &C::DeathPose},
    {8, NEW, ANY, nullptr, -1, &C::Hands},
    {9, OLD, ANY, nullptr, -1, &C::AttackEnded},
    {10, OLD, WHOLE, "usesodamachine", -1, &C::UseEnded},
    {10, OLD, WHOLE, "usecoffeemachine", -1, &C::UseEnded},
    {11, OLD, WHOLE, "talk", -1, &C::TalkEnded},
    {11, OLD, WHOLE, "talkdrink", -1, &C::TalkEnded},
    {12, OLD, PART, "impact", -1, &C::Recovered},
};
} // namespace

// The sounds go before the event rows, since those may kill the pawn or start another action. All
// four steps get the name passed in, even if a handler has changed the action meanwhile.
void CPawn::OnActionFrame(const char* pszAction, int nFrame)
{
    CCharacterEntity::OnActionFrame(pszAction, nFrame);
    PlayActionFrameSounds(pszAction, nFrame);
    CallFrameEvents(PAWN_FRAME_ROWS, *this, pszAction, nFrame);
    PutBackOnPlaceFrame(pszAction, nFrame);
}

// Kept apart and virtual, so a class built on the worker can replace the sounds without losing the
// event rows.
void CPawn::PlayActionFrameSounds(const char* pszAction, int nFrame)
{
    CallFrameEvents(PAWN_SOUND_ROWS, *this, pszAction, nFrame);
}

void CPawn::OnActionChanged(const char* pszOldAction, const char* pszNewAction)
{
    CCharacterEntity::OnActionChanged(pszOldAction, pszNewAction);
    CallActionChangeEvents(PAWN_CHANGE_ROWS, *this, pszOldAction, pszNewAction);
}
