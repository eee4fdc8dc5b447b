/*
 * The zombie's frame events as table rows (sounds, blows, the finishers' outcomes, the door it
 * breaks, the fall at the end of an impact) and what its action changes do.
 */
#include "ai/zombies/Zombie.h"

#include "V7R/IModel.h"
#include "V7R/IRenderDevice.h"
#include "ai/core/AIBase.h"
#include "entities/ActionController.h"
#include "entities/CharacterText.h"
#include "entities/FloorQueries.h"
#include "entities/FrameEvents.h"
#include "entities/ModelBones.h"
#include "entities/SyncedAction.h"
#include "shared/Random.h"
#include "shared/maths/MathHelpers.h"
#include "sound/SoundGroupManager.h"
#include "sound/SoundGroups.h"
#include "story/GameStateManager.h"
#include "story/StoryStates.h"
#include "story/TimeLine.h"
#include "story/TimeLineManager.h"
#include "world/GameWorld.h"
#include "floor/Scenario.h"
#include "story/kit/StorySettings.h"
#include "story/kit/StorySignals.h"

#include <initializer_list>

namespace
{
using namespace FrameRowWords;
// A foam hit this long ago no longer holds the zombie in its foam reaction.
constexpr float FOAM_RELEASE_SECONDS = 0.25f;
// Counted in animation frames: a catch cries on frames 0, 10, 20 and so on, for as long as the
// action lasts.
constexpr int CATCH_CRY_EVERY = 10;
constexpr int BRAD_GRAB_CRY_EVERY = 14;
constexpr float CARRIED_END_SHAKE = 2.0f;
constexpr float CARRIED_END_SHAKE_SECONDS = 0.25f;
// The fall from the building starts this far off the roof's edge.
const CVector3D FALL_OFF_EDGE(-30.0f, 8.0f, 0.0f);
// The pad's rumble of the stick driven in.
constexpr float RUMBLE_SECONDS = 0.225f;
constexpr int RUMBLE_LEFT = 50000;
constexpr int RUMBLE_RIGHT = 10000;
// The last sequence's first two phases keep the zombies quiet.
constexpr float BLOOD_POOL_PROBE = 10.0f;
// The least upward part of the floor's normal that still takes a pool. For a normal of length 1,
// 0.9 is a slope of about 26 degrees, so steeper ground gets no blood.
constexpr float BLOOD_POOL_FLOOR_Y = 0.9f;
constexpr float BLOOD_POOL_SPREAD = 10.0f;
// Raises the splats slightly above the height the ray hit, so that they do not lie exactly in the
// floor's plane.
constexpr float BLOOD_POOL_LIFT = 0.1f;
constexpr int BLOOD_POOL_SPLATS = 10;

// Asked again at each growl and each typing frame instead of being stored, so a change of the
// story setting takes effect on the next frame event.
bool FinalKeepsQuiet()
{
    return StorySetting(EStorySetting::ZombiesKeepQuiet);
}

// The handlers of the zombie's rows.
struct STZombieFrameEvents
{
    // Runs on every frame of "foamimpact". Each new foam hit renews lastFoamHitTime and so
    // prolongs the reaction: with the last hit at 10.0 seconds, the first frame later than 10.25
    // hands the zombie back to its default action and clears the leftover push.
    static EFrameFlow FoamRelease(CZombie& self, const char*, int)
    {
        if (PlayClock() - self.lastFoamHitTime > FOAM_RELEASE_SECONDS && self.actions)
        {
            self.foamPushTime = 0.0f;
            self.actions->PlayDefaultAction(true);
        }
        return EFrameFlow::Next;
    }

    // Matches every action and every frame; PlayActionFrameSounds picks the frames itself from its
    // own tables. Returning Next lets the later steps see the same frame.
    static EFrameFlow Sounds(CZombie& self, const char* name, int frame)
    {
        self.PlayActionFrameSounds(name, frame);
        return EFrameFlow::Next;
    }

    static EFrameFlow CatchCry(CZombie& self, const char* name, int frame)
    {
        // The outcome actions, such as "zombiecatchfrontfail", also contain "zombiecatch" and
        // would match this row, so they are ruled out by name; the failed ones have their bite
        // sounds instead.
        if (frame % CATCH_CRY_EVERY == 0 && !Contains(name, "win") && !Contains(name, "fail"))
            PlayGroupAt(SOUND_GROUP_ZOMBIE_CATCH, &self);
        return EFrameFlow::Next;
    }

    // The row covers the whole action, so name and frame are passed on for BreakTargetDoor to work
    // with.
    static EFrameFlow BreakDoor(CZombie& self, const char* name, int frame)
    {
        self.BreakTargetDoor(name, frame);
        return EFrameFlow::Next;
    }

    static EFrameFlow PutDown(CZombie& self, const char*, int)
    {
        self.ShakeCamera(CARRIED_END_SHAKE, CARRIED_END_SHAKE_SECONDS);
        PlayGroupAt(SOUND_GROUP_BODY_FALL, &self);
        // The keep setting wins over everything. Without it the bin comes off half the time, or
        // every time when the lose setting is on. A zombie without a bin is unaffected, as
        // KnockOffWasteBin returns at once.
        if (!StorySetting(EStorySetting::PutDownZombiesKeepTheirBins) &&
            (KvoRand() % 2 == 1 || StorySetting(EStorySetting::PutDownZombiesLoseTheirBins)))
            self.KnockOffWasteBin();
        return EFrameFlow::Next;
    }

    static EFrameFlow Growl(CZombie& self, const char*, int)
    {
        if (!FinalKeepsQuiet())
            PlayGroupAt(self.female ? SOUND_GROUP_WOMAN_ZOMBIE_GROWL : SOUND_GROUP_ZOMBIE_GROWL,
                        &self);
        return EFrameFlow::Next;
    }

    // A jump of the position in the middle of the action: 30 units toward -x and 8 up, fixed in
    // world axes whatever way the zombie faces.
    static EFrameFlow OffTheEdge(CZombie& self, const char*, int)
    {
        self.SetPosition(self.position + FALL_OFF_EDGE);
        return EFrameFlow::Next;
    }

    static EFrameFlow Strike(CZombie& self, const char*, int)
    {
        self.MeleeStrike();
        return EFrameFlow::Next;
    }

    // An even chance between the two endings of a finisher: the head is crushed and the weapon
    // breaks, or the weapon stays lodged and the head bleeds. The halves of each pair belong
    // together, so keep them in the same branch.
    static EFrameFlow RandomOutcome(CZombie& self, const char*, int)
    {
        if (KvoRand() % 2 == 0)
        {
            self.CrushHead();
            self.BreakFinisherWeapon();
        }
        else
        {
            self.LodgeFinisherWeapon();
            self.SpillHeadBlood();
        }
        return EFrameFlow::Next;
    }

    static EFrameFlow CrushAndBreak(CZombie& self, const char*, int)
    {
        self.CrushHead();
        self.BreakFinisherWeapon();
        return EFrameFlow::Next;
    }

    static EFrameFlow SpillBlood(CZombie& self, const char*, int)
    {
        self.SpillHeadBlood();
        return EFrameFlow::Next;
    }

    static EFrameFlow Lodge(CZombie& self, const char*, int)
    {
        self.LodgeFinisherWeapon();
        return EFrameFlow::Next;
    }

    static EFrameFlow LodgeAndSpill(CZombie& self, const char*, int)
    {
        self.LodgeFinisherWeapon();
        self.SpillHeadBlood();
        return EFrameFlow::Next;
    }

    // Sets the trapped state, which also shows the bin's mesh and sends the zombie wandering at a
    // walk. KnockOffWasteBin is the way back out of it.
    static EFrameFlow Trapped(CZombie& self, const char*, int)
    {
        self.SetTrappedInWasteBin(true);
        return EFrameFlow::Next;
    }

    // Typing at a desk, heard only while in view and not in the last sequence's quiet phases.
    static EFrameFlow Typing(CZombie& self, const char*, int)
    {
        // StepDone ends step 7 for this frame, so none of the keyboard and working sounds below
        // the gate are reached. A zombie without a model counts as out of view.
        if (CGameStateManager::GetInstance()->m_state < STORY_STATE_AT_DICKS_OFFICE ||
            !(self.model && self.model->IsInFrustum()) || FinalKeepsQuiet())
            return EFrameFlow::StepDone;
        return EFrameFlow::Next;
    }

    // Its rows run from a given frame to the end of the action, so health that reaches 0 late is
    // still noticed: in "impact3front" every frame from 16 on is tested. A zombie with health left
    // simply plays the impact out.
    static EFrameFlow Falls(CZombie& self, const char*, int)
    {
        if (self.health == 0.0f)
        {
            self.KnockOffWasteBin();
            self.Die(1);
        }
        return EFrameFlow::Next;
    }
};

using Z = STZombieFrameEvents;
using Row = STFrameEventRow<CZombie>;
// For rows that act only through their handler. Rows with a sound group may leave the handler out,
// or have both, as "catchwastebin" does.
constexpr int NO_SOUND = -1;

// The leading number is the step, and order within a step matters: the Typing rows must stay ahead
// of the key sounds they hold back. WHOLE keeps "catchstick2" apart from "catchstick2_2", while
// PART lets "run" also take in "attackrun1", which therefore cries on frame 11 and strikes on
// frame 14.
const Row ZOMBIE_FRAME_ROWS[] = {
    // 1. Foam.
    {1, WHOLE, "foamimpact", ALL, END, NO_SOUND, nullptr, {}, &Z::FoamRelease},
    // 2. Frame sounds.
    {2, ANY, nullptr, ALL, END, NO_SOUND, nullptr, {}, &Z::Sounds},
    // 3. The cries of a catch.
    {3, PART, "zombiecatch", ALL, END, NO_SOUND, nullptr, {}, &Z::CatchCry},
    // 4. Breaking a door.
    {4, WHOLE, "breakdoor", ALL, END, NO_SOUND, nullptr, {}, &Z::BreakDoor},
    // 5. By frame.
    {5, WHOLE, "carriedend", 9, 9, NO_SOUND, nullptr, {}, &Z::PutDown},
    {5, PART, "walk", 11, 11, NO_SOUND, nullptr, {}, &Z::Growl},
    {5, PART, "run", 11, 11, SOUND_GROUP_ZOMBIE_CATCH_RUNNING},
    {6, WHOLE, "fallfrombuilding", 11, 11, NO_SOUND, nullptr, {}, &Z::OffTheEdge},
    {6, WHOLE, "attack1", 12, 12, NO_SOUND, nullptr, {}, &Z::Strike},
    {6, WHOLE, "attack3", 14, 14, NO_SOUND, nullptr, {}, &Z::Strike},
    {6, WHOLE, "attackrun1", 14, 14, NO_SOUND, nullptr, {}, &Z::Strike},
    {6, WHOLE, "attack2", 15, 15, NO_SOUND, nullptr, {}, &Z::Strike},
    {6, WHOLE, "attackrun2", 15, 15, NO_SOUND, nullptr, {}, &Z::Strike},
    {6, WHOLE, "catchstick3", 15, 15, NO_SOUND, nullptr, {}, &Z::RandomOutcome},
    {6, WHOLE, "catchstick4", 15, 15, NO_SOUND, nullptr, {}, &Z::RandomOutcome},
    {6, WHOLE, "catchchair", 15, 15, NO_SOUND, nullptr, {}, &Z::CrushAndBreak},
    {6, WHOLE, "catchplank1", 17, 17, NO_SOUND, nullptr, {}, &Z::RandomOutcome},
    {6, WHOLE, "catchplank2", 17, 17, NO_SOUND, nullptr, {}, &Z::CrushAndBreak},
    {6, WHOLE, "catchplank2_2", 17, 17, NO_SOUND, nullptr, {}, &Z::CrushAndBreak},
    {6, WHOLE, "catchstick1", 18, 18, NO_SOUND, nullptr, {}, &Z::RandomOutcome},
    {6, WHOLE, "catchstick2", 18, 18, NO_SOUND, nullptr, {}, &Z::SpillBlood},
    {6, WHOLE, "catchstick2", 19, 19, NO_SOUND, nullptr, {}, &Z::Lodge},
    {6, WHOLE, "catchwastebin", 22, 22, SOUND_GROUP_WASTE_BIN, nullptr, {}, &Z::Trapped},
    {6, WHOLE, "catchstick2_2", 30, 30, NO_SOUND, nullptr, {}, &Z::LodgeAndSpill},
    // 7. Typing at a desk: the gate, then the keys.
    {7, WHOLE, "fakework", ALL, END, NO_SOUND, nullptr, {}, &Z::Typing},
    {7, WHOLE, "talkfakework", ALL, END, NO_SOUND, nullptr, {}, &Z::Typing},
    {7, WHOLE, "fakework", 2, 2, SOUND_GROUP_ZOMBIE_KEYBOARD},
    {7, WHOLE, "fakework", 20, 20, SOUND_GROUP_ZOMBIE_KEYBOARD},
    {7, WHOLE, "fakework", 49, 49, SOUND_GROUP_ZOMBIE_KEYBOARD},
    {7, WHOLE, "fakework", 67, 67, SOUND_GROUP_ZOMBIE_KEYBOARD},
    {7, WHOLE, "talkfakework", 2, 2, SOUND_GROUP_ZOMBIE_KEYBOARD},
    {7, WHOLE, "talkfakework", 20, 20, SOUND_GROUP_ZOMBIE_KEYBOARD},
    {7, WHOLE, "fakework", 30, 30, SOUND_GROUP_ZOMBIE_WORKING},
    {7, WHOLE, "fakework", 70, 70, SOUND_GROUP_ZOMBIE_WORKING},
    // 8. Falling dead at the end of an impact.
    {8, WHOLE, "impact3front", 16, END, NO_SOUND, nullptr, {}, &Z::Falls},
    {8, WHOLE, "impact3back", 10, END, NO_SOUND, nullptr, {}, &Z::Falls},
    {8, WHOLE, "impact4front", 20, END, NO_SOUND, nullptr, {}, &Z::Falls},
    {8, WHOLE, "impact4back", 10, END, NO_SOUND, nullptr, {}, &Z::Falls},
    {8, WHOLE, "impactbreakfront", 16, END, NO_SOUND, nullptr, {}, &Z::Falls},
    {8, WHOLE, "dyncolbreakend", 7, END, NO_SOUND, nullptr, {}, &Z::Falls},
    {8, WHOLE, "impactbreakback", 12, END, NO_SOUND, nullptr, {}, &Z::Falls},
};

// The body-fall, bite and step frames of the zombie's actions.
struct STFrameSound
{
    const char* action;
    // The sound plays on either frame. An action with a single sound repeats its number, as in
    // {29, 29}, because 0 would count as a real frame.
    int frames[2];
};
constexpr STFrameSound BODY_FALLS[] = {
    {"catchstick1", {29, 29}},  {"catchstick1_2", {28, 28}}, {"catchstick3", {35, 35}},
    {"catchstick2", {35, 35}},  {"catchplank2", {54, 54}},   {"catchstick2_2", {54, 54}},
    {"catchstick4", {24, 24}},  {"catchchair", {19, 19}},    {"catchplank2_2", {25, 25}},
    {"impact3front", {11, 11}}, {"impact3back", {8, 8}},     {"impact4front", {10, 10}},
    {"impact4back", {10, 10}}};
constexpr STFrameSound BITES[] = {{"zombiecatchfrontfail", {20, 30}},
                                  {"zombiecatchfront2fail", {10, 28}},
                                  {"zombiecatchbackfail", {8, 23}},
                                  {"zombiecatchfloorfail", {18, 28}}};
constexpr int STEP_FRAMES[] = {6, 17};

// N is deduced from the table, so rows can be added without keeping a count. At most one sound is
// played per call, since the search ends at the first row that fits.
template <size_t N>
bool PlayOnFrame(const STFrameSound (&rows)[N], const char* pszAction, int nFrame, int group,
                 CBaseEntity* pAt)
{
    for (const STFrameSound& row : rows)
        if (SameText(pszAction, row.action) && (nFrame == row.frames[0] || nFrame == row.frames[1]))
        {
            PlayGroupAt(group, pAt);
            return true;
        }
    return false;
}

// Takes the height from the floor under the zombie's position but x and z from the head bone, so
// the blood lies around the head of the fallen body. The ray spans 10 units above to 10 below the
// position; without a floor, a hit or level enough ground nothing is spilled.
void BloodPool(CZombie& self)
{
    if (!self.floor)
        return;
    CVector3D hit, normal;
    CPolygon* pPolygon =
        self.floor->RayCast(self.position + CVector3D(0.0f, BLOOD_POOL_PROBE, 0.0f),
                            self.position - CVector3D(0.0f, BLOOD_POOL_PROBE, 0.0f), &hit, &normal,
                            true, CScenario::SURFACE_FLOORS, nullptr);
    if (!pPolygon || normal.y <= BLOOD_POOL_FLOOR_Y)
        return;
    const CVector3D head = BoneWorldPoint(self.model, "head", self.position);
    // Ten separate splats, each moved by up to 10 units either way in x and z but not in y, make
    // one irregular pool.
    for (int i = 0; i < BLOOD_POOL_SPLATS; ++i)
        CGameWorld::GetInstance()->SpawnFloorSplat(
            CVector3D(head.x, hit.y + BLOOD_POOL_LIFT, head.z) +
            RandomVector(CVector3D(-BLOOD_POOL_SPREAD, 0.0f, -BLOOD_POOL_SPREAD),
                         CVector3D(BLOOD_POOL_SPREAD, 0.0f, BLOOD_POOL_SPREAD)));
}
} // namespace

// The entry point for the zombie's frame events. New reactions to a frame belong in the table as
// rows, not here.
void CZombie::OnActionFrame(const char* pszAction, int nFrame)
{
    CallFrameEvents(ZOMBIE_FRAME_ROWS, *this, pszAction, nFrame);
}

void CZombie::PlayActionFrameSounds(const char* pszAction, int nFrame)
{
    const char* pszName = TextOf(pszAction);
    // The blow of this finisher, two frames before the table spills the blood and three before it
    // lodges the stick. Returning early loses nothing, as the body fall of "catchstick2" comes
    // only at frame 35.
    if (SameText(pszName, "catchstick2") && nFrame == 16)
    {
        if (device)
            device->SetVibration(0, RUMBLE_SECONDS, RUMBLE_LEFT, RUMBLE_RIGHT);
        PlayGroupAt(SOUND_GROUP_GENERIC_HIT, this);
        return;
    }
    // Two chances in three on frames 0, 14, 28 and so on. The roll stands first, so a random
    // number is drawn on every call that gets this far, whatever the action; reordering the tests
    // would change how many numbers are used up.
    if (KvoRand() % 3 != 0 && StorySetting(EStorySetting::BradsGrabCries) &&
        nFrame % BRAD_GRAB_CRY_EVERY == 0 && Contains(pszName, "bradgrabzombie") && model &&
        model->IsInFrustum())
        PlayGroupAt(SOUND_GROUP_ZOMBIE_CATCH, this);
    PlayOnFrame(BODY_FALLS, pszName, nFrame, SOUND_GROUP_BODY_FALL, this);
    PlayOnFrame(BITES, pszName, nFrame, SOUND_GROUP_BITE, this);
    // A part match, so the running attacks have footsteps too.
    if (Contains(pszName, "run") && (nFrame == STEP_FRAMES[0] || nFrame == STEP_FRAMES[1]))
        PlayGroupAt(SOUND_GROUP_FOOTSTEPS, this);
}

void CZombie::OnActionChanged(const char* pszOldAction, const char* pszNewAction)
{
    const char* pszOld = TextOf(pszOldAction);
    const char* pszNew = TextOf(pszNewAction);
    // Raised when the action is left, not at its frame 9 where the body lands, so the story hears
    // of it once the zombie is done being put down.
    if (SameText(pszOld, "carriedend"))
        RaiseStorySignal(EStorySignal::CarriedZombiePutDown, this);
    if (SameText(pszNew, "rage") && CSoundGroupManager::HasInstance())
        CSoundGroupManager::GetInstance()->PlaySound(this, "fredrage", false, true, nullptr);
    // Fists are off for any name with "work" in it, which covers "fakework", "talkfakework" and
    // "fakeworkend", and while investigating.
    SetFists(!(Contains(pszNew, "work") || SameText(pszNew, "investigate")));
    headLookOff = SameText(pszOld, "talkfakework");
    // Leaving a running attack can take away the spawned mark that CZombieGenerator sets.
    // Difficulty 0 clears it every time, 1 clears it about half the time, and higher ones keep it.
    if (ai && ai->spawned && Contains(pszOld, "attackrun"))
    {
        switch (CGameWorld::GetInstance()->options.difficulty)
        {
        case 0:
            ai->spawned = false;
            break;
        case 1:
            ai->spawned = KvoRand() % 2 == 0;
            return;
        default:
            break;
        }
    }
    if (SameText(pszNew, "relax"))
        PickWalkVariant();
    // Death is settled on entering the pose, for zombies that did not already fall through the
    // Falls rows. The bin goes first here as it does there, and a second call finds no bin to
    // drop. This is where the blood pool is made.
    if (Contains(pszNew, "deathpose"))
    {
        KnockOffWasteBin();
        Die(1);
        BloodPool(*this);
    }
    else if (Contains(pszOld, "impact") && !Contains(pszNew, "impact") && ai)
        ai->OnHitRecovered();
}
