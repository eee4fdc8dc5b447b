/*
 * What happens on the frames of a character's actions (picks, the bleeding of failed catches,
 * items let go of, struggle decisions, escapes, the melee windows, item releases) and what a
 * change of action starts or ends. The melee timing of the game lives in these frames.
 */
#include "V7R/IModel.h"
#include "V7R/RenderValues.h"
#include "sound/SoundGroupManager.h"
#include "entities/ActionController.h"
#include "entities/CharacterActions.h"
#include "entities/CharacterEntity.h"
#include "entities/CharacterText.h"
#include "entities/FloorQueries.h"
#include "entities/FrameEvents.h"
#include "entities/ModelBones.h"
#include "entities/SyncedAction.h"
#include "shared/maths/MathHelpers.h"
#include "world/GameWorld.h"
#include "floor/Scenario.h"
#include "supply/WeaponDefinition.h"
#include "entities/CatchOutcomes.h"

namespace
{
// Picking up happens from this frame of a pick action on.
constexpr int PICK_FRAME = 5;
// Items in the hands are let go of on this frame of a catch or impact.
constexpr int RELEASE_FRAME = 4;

// A failed catch bleeds on these frames.
constexpr int BLEED_FRAMES[] = {10, 15, 20, 25};
constexpr int FLOOR_BLEED_FRAMES[] = {20, 25, 30, 35};
constexpr float BLOOD_EFFECT_SCALE = 1.0f;
constexpr float BLOOD_SPREAD = 10.0f;
constexpr float FLOOR_BLOOD_SPREAD = 2.0f;
constexpr float BLOOD_HEIGHT = 10.0f;
constexpr int BLOOD_TRAILS = 10;
constexpr int BLOOD_SPILLS = 2;
constexpr float BLEED_THROW_STRENGTH = 0.3f;
constexpr float BLEED_SHAKE_AMPLITUDE = 3.0f;
constexpr float BLEED_SHAKE_SECONDS = 0.15f;

// Frames of the catches' own events.
constexpr int CATCHSTICK2_CONTINUE_FRAME = 18;
constexpr int CATCHWASTEBIN_EMPTY_FRAME = 22;
constexpr int CATCH_TRAIL_FROM = 10;
constexpr int CATCHCHAIR_TRAIL_FROM = 5;

// A death pose spreads blood round the head on the floor.
constexpr int DEATH_SPLATS = 10;
constexpr float DEATH_SPLAT_SPREAD = 10.0f;
constexpr float DEATH_SPLAT_LIFT = 0.1f;
constexpr float FLOOR_PROBE = 10.0f;

// A zombie catch: its decision rows decide the struggle every frame; undecided, the pair loops
// back to the loop frame.
struct STStruggle
{
    const char* action;
    const char* win;
    const char* fail;
    int loopFrame;
};

constexpr STStruggle STRUGGLES[] = {
    {"zombiecatchfloor", "zombiecatchfloorwin", "zombiecatchfloorfail", 19},
    {"zombiecatchfront", "zombiecatchfrontwin", "zombiecatchfrontfail", 15},
    {"zombiecatchfront2", "zombiecatchfront2win", "zombiecatchfront2fail", 15},
    {"zombiecatchback", "zombiecatchbackwin", "zombiecatchbackfail", 12},
    {"zombiecatchbackchair", "zombiecatchbackwin", "zombiecatchbackfail", 12},
    {"zombiecatchdickhead", "zombiecatchdickheadwin", "zombiecatchdickheadfail", 20},
};

constexpr const char* BACK_ESCAPE = "zombiecatchbackwin";
constexpr int BACK_ESCAPE_FRAME = 4;

// Items a zombie's catch from the front (or on the floor) knocks out of the hands.
constexpr const char* FRONT_CATCH_RELEASES[] = {"chair1",  "chair2",   "chair3", "wastebin",
                                                "fireext", "dickhead", "cup",    "can1"};

bool IsOneOf(int n, const int* pFirst, const int* pEnd)
{
    for (const int* p = pFirst; p != pEnd; ++p)
        if (*p == n)
            return true;
    return false;
}
} // namespace

// The handlers of the characters' frame-event rows.
struct STCharacterFrameEvents
{
    static EFrameFlow Pick(CCharacterEntity& self, const char* name, int)
    {
        if (self.useTargetName.GetLength() > 0 && !SameText(name, "pickdynamite") &&
            !SameText(name, "picklighter"))
            self.PickUpTarget();
        return EFrameFlow::Next;
    }

    // A failed catch bleeds on some of its frames; from the back the item is thrown off too.
    static EFrameFlow Bleed(CCharacterEntity& self, const char* name, int frame)
    {
        const bool bFloorFail = SameText(name, "zombiecatchfloorfail");
        const bool bBleeds =
            bFloorFail
                ? IsOneOf(frame, std::begin(FLOOR_BLEED_FRAMES), std::end(FLOOR_BLEED_FRAMES))
                : IsOneOf(frame, std::begin(BLEED_FRAMES), std::end(BLEED_FRAMES));
        if (!bBleeds)
            return EFrameFlow::Next;
        if (SameText(name, "zombiecatchbackfail"))
            self.ThrowHeldItem(BLEED_THROW_STRENGTH);
        CVector3D vBlood;
        if (bFloorFail)
            vBlood = BoneWorldPoint(self.model, "head", CVector3D(0.0f, 0.0f, 0.0f)) +
                     CVector3D(RandomFloat(0.0f, FLOOR_BLOOD_SPREAD), BLOOD_HEIGHT,
                               RandomFloat(0.0f, FLOOR_BLOOD_SPREAD));
        else
            vBlood = self.position + CVector3D(RandomFloat(0.0f, BLOOD_SPREAD), BLOOD_HEIGHT,
                                               RandomFloat(0.0f, BLOOD_SPREAD));
        CGameWorld* pWorld = CGameWorld::GetInstance();
        pWorld->SpawnEffect(vBlood, EFFECT_BLOOD, BLOOD_EFFECT_SCALE, nullptr, nullptr, nullptr);
        pWorld->SpawnBloodTrails(self.position, BLOOD_TRAILS);
        self.SpillBlood(BLOOD_SPILLS);
        if (self.kind == EEntityKind::Player)
            self.ShakeCamera(BLEED_SHAKE_AMPLITUDE, BLEED_SHAKE_SECONDS);
        return EFrameFlow::Next;
    }

    // A zombie's catch from the front (or on the floor) knocks some items out of the hands.
    static EFrameFlow FrontCatchRelease(CCharacterEntity& self, const char*, int)
    {
        const char* pszHeld = self.heldWeapon ? TextOf(self.heldWeapon->itemName) : "";
        bool bLetGo = Contains(pszHeld, "computer") || Contains(pszHeld, "picture");
        for (const char* pszItem : FRONT_CATCH_RELEASES)
            bLetGo = bLetGo || SameText(pszHeld, pszItem);
        if (pszHeld[0] != '\0' && bLetGo)
            self.ReleaseHeldItem(CVector3D(0.0f, 0.0f, 0.0f));
        return EFrameFlow::Next;
    }

    // Impacts knock anything out of the hands.
    static EFrameFlow ImpactRelease(CCharacterEntity& self, const char*, int)
    {
        if (self.heldWeapon && TextOf(self.heldWeapon->itemName)[0] != '\0')
            self.ReleaseHeldItem(CVector3D(0.0f, 0.0f, 0.0f));
        return EFrameFlow::Next;
    }

    static EFrameFlow ThrowOffCatchers(CCharacterEntity& self, const char*, int)
    {
        self.KnockBackPartners();
        return EFrameFlow::Stop;
    }

    // From its decision frame the struggle is decided every frame; undecided, the pair loops.
    static EFrameFlow Struggle(CCharacterEntity& self, const char* name, int)
    {
        self.DecideCatchStruggle(name);
        return EFrameFlow::Stop;
    }

    static EFrameFlow BackEscape(CCharacterEntity& self, const char*, int frame)
    {
        self.canSteer = false;
        if (frame == BACK_ESCAPE_FRAME)
            self.KnockBackPartners();
        return EFrameFlow::Stop;
    }

    static EFrameFlow MeleeWindows(CCharacterEntity& self, const char* name, int frame)
    {
        const STMeleeWindows* pWindows = FindMeleeWindows(name);
        if (!pWindows)
            return EFrameFlow::Next;
        if (pWindows->strike.Holds(frame))
            self.MeleeStrike();
        if (pWindows->trail.Holds(frame))
            self.trailActive = true;
        if (pWindows->noMove.Holds(frame) || pWindows->noMoveLate.Holds(frame))
            self.canMove = false;
        if (pWindows->noSteer.Holds(frame))
            self.canSteer = false;
        if (pWindows->finisher.Holds(frame))
            self.TryFinisher();
        return EFrameFlow::Next;
    }

    static EFrameFlow Trail(CCharacterEntity& self, const char*, int)
    {
        self.trailActive = true;
        return EFrameFlow::Next;
    }

    static EFrameFlow ContinueCatchStick2(CCharacterEntity& self, const char*, int)
    {
        self.ContinueCatchStick2();
        return EFrameFlow::Next;
    }

    static EFrameFlow EmptyHands(CCharacterEntity& self, const char*, int)
    {
        self.SetHeldItem(CKvoString(""));
        return EFrameFlow::Next;
    }

    // Throws and leaves let the item go; once the hands are empty later frames do nothing.
    static EFrameFlow ThrowItem(CCharacterEntity& self, const char*, int)
    {
        if (self.heldWeapon && TextOf(self.heldWeapon->itemName)[0] != '\0')
            self.ThrowHeldItem(0.0f);
        return EFrameFlow::StepDone;
    }

    static EFrameFlow LeaveItem(CCharacterEntity& self, const char*, int)
    {
        if (self.heldWeapon && TextOf(self.heldWeapon->itemName)[0] != '\0')
            self.DropHeldItem();
        return EFrameFlow::StepDone;
    }
};

namespace
{
using namespace FrameRowWords;
using C = STCharacterFrameEvents;
using Row = STFrameEventRow<CCharacterEntity>;

// Every character's frame events, before those of its own class.
const Row CHARACTER_FRAME_ROWS[] = {
    // 1. Picking up.
    {1, PART, "pick", PICK_FRAME, END, -1, nullptr, {}, &C::Pick},
    // 2. The bleeding of a failed catch.
    {2, WHOLE, "zombiecatchfrontfail", ALL, END, -1, nullptr, {}, &C::Bleed},
    {2, WHOLE, "zombiecatchfront2fail", ALL, END, -1, nullptr, {}, &C::Bleed},
    {2, WHOLE, "zombiecatchbackfail", ALL, END, -1, nullptr, {}, &C::Bleed},
    {2, WHOLE, "zombiecatchfloorfail", ALL, END, -1, nullptr, {}, &C::Bleed},
    // 3. Catches and impacts knock items out of the hands.
    {3,
     PART,
     "zombiecatchfront",
     RELEASE_FRAME,
     RELEASE_FRAME,
     -1,
     nullptr,
     {},
     &C::FrontCatchRelease},
    {3,
     WHOLE,
     "zombiecatchfloor",
     RELEASE_FRAME,
     RELEASE_FRAME,
     -1,
     nullptr,
     {},
     &C::FrontCatchRelease},
    {3, PART, "impact", RELEASE_FRAME, RELEASE_FRAME, -1, nullptr, {}, &C::ImpactRelease},
    {3,
     WHOLE,
     "zombiecatchdickhead",
     RELEASE_FRAME,
     RELEASE_FRAME,
     -1,
     nullptr,
     {},
     &C::ImpactRelease},
    {3,
     WHOLE,
     "zombiecatchfront2win",
     RELEASE_FRAME,
     RELEASE_FRAME,
     -1,
     nullptr,
     {},
     &C::ThrowOffCatchers},
    // 4. Struggle decisions (never on the release frame).
    {4, WHOLE, "zombiecatchfloor", 44, END, -1, nullptr, {}, &C::Struggle},
    {4, WHOLE, "zombiecatchfront", 44, END, -1, nullptr, {}, &C::Struggle},
    {4, WHOLE, "zombiecatchfront2", 51, END, -1, nullptr, {}, &C::Struggle},
    {4, WHOLE, "zombiecatchback", 51, END, -1, nullptr, {}, &C::Struggle},
    {4, WHOLE, "zombiecatchbackchair", 51, END, -1, nullptr, {}, &C::Struggle},
    {4, WHOLE, "zombiecatchdickhead", 44, END, -1, nullptr, {}, &C::Struggle},
    // 5. Escapes throw the catchers off.
    {5, WHOLE, "zombiecatchfloorwin", 11, 11, -1, nullptr, {}, &C::ThrowOffCatchers},
    {5, WHOLE, "zombiecatchfrontwin", 5, 5, -1, nullptr, {}, &C::ThrowOffCatchers},
    {5, WHOLE, "zombiecatchdickheadwin", 13, 13, -1, nullptr, {}, &C::ThrowOffCatchers},
    {5, WHOLE, BACK_ESCAPE, ALL, END, -1, nullptr, {}, &C::BackEscape},
    // 6. Melee windows and the finishers' trails.
    {6, ANY, nullptr, ALL, END, -1, nullptr, {}, &C::MeleeWindows},
    {6, PART, "catchstick", CATCH_TRAIL_FROM, END, -1, nullptr, {}, &C::Trail},
    {6, PART, "catchplank", CATCH_TRAIL_FROM, END, -1, nullptr, {}, &C::Trail},
    {6, PART, "catchwastebin", CATCH_TRAIL_FROM, END, -1, nullptr, {}, &C::Trail},
    {6, WHOLE, "catchchair", CATCHCHAIR_TRAIL_FROM, END, -1, nullptr, {}, &C::Trail},
    // 7. The finishers' own steps.
    {7,
     WHOLE,
     "catchstick2",
     CATCHSTICK2_CONTINUE_FRAME,
     CATCHSTICK2_CONTINUE_FRAME,
     -1,
     nullptr,
     {},
     &C::ContinueCatchStick2},
    {7,
     WHOLE,
     "catchwastebin",
     CATCHWASTEBIN_EMPTY_FRAME,
     CATCHWASTEBIN_EMPTY_FRAME,
     -1,
     nullptr,
     {},
     &C::EmptyHands},
    // 8. Throws and leaves.
    {8, WHOLE, "throwstick", 7, END, -1, nullptr, {}, &C::ThrowItem},
    {8, WHOLE, "throwplank", 8, END, -1, nullptr, {}, &C::ThrowItem},
    {8, WHOLE, "throwchair", 8, END, -1, nullptr, {}, &C::ThrowItem},
    {8, WHOLE, "throwwastebin", 8, END, -1, nullptr, {}, &C::ThrowItem},
    {8, WHOLE, "throwpicture", 8, END, -1, nullptr, {}, &C::ThrowItem},
    {8, WHOLE, "throwdrink", 7, END, -1, nullptr, {}, &C::ThrowItem},
    {8, WHOLE, "leavestick", 4, END, -1, nullptr, {}, &C::LeaveItem},
    {8, WHOLE, "leaveplank", 7, END, -1, nullptr, {}, &C::LeaveItem},
    {8, WHOLE, "leavechair", 7, END, -1, nullptr, {}, &C::LeaveItem},
    {8, WHOLE, "leavedrink", 7, END, -1, nullptr, {}, &C::LeaveItem},
    {8, WHOLE, "leavewastebin", 7, END, -1, nullptr, {}, &C::LeaveItem},
    {8, WHOLE, "leavepicture", 7, END, -1, nullptr, {}, &C::LeaveItem},
};
} // namespace

void CCharacterEntity::OnActionFrame(const char* pszAction, int nFrame)
{
    // The windows set these for this frame only.
    trailActive = false;
    canMove = true;
    canSteer = true;
    CallFrameEvents(CHARACTER_FRAME_ROWS, *this, pszAction, nFrame);
}

void CCharacterEntity::OnActionChanged(const char* pszOldAction, const char* pszNewAction)
{
    const char* pszOld = TextOf(pszOldAction);
    const char* pszNew = TextOf(pszNewAction);
    canMove = true;
    canSteer = true;

    if (Contains(pszNew, "attack"))
        CSoundGroupManager::GetInstance()->PlayGroupSound(SOUND_GROUP_SWING, this, false, true,
                                                          nullptr);

    if (floor && Contains(pszNew, "deathpose"))
    {
        CVector3D vHit;
        float fFloorHeight = 0.0f;
        if (RayFloors(floor, position + CVector3D(0.0f, FLOOR_PROBE, 0.0f),
                      position - CVector3D(0.0f, FLOOR_PROBE, 0.0f), &vHit))
            fFloorHeight = vHit.y;
        const CVector3D vHead = BoneWorldPoint(model, "head", CVector3D(0.0f, 0.0f, 0.0f));
        CGameWorld* pWorld = CGameWorld::GetInstance();
        for (int i = 0; i < DEATH_SPLATS; ++i)
        {
            const float dx = RandomFloat(-DEATH_SPLAT_SPREAD, DEATH_SPLAT_SPREAD);
            const float dz = RandomFloat(-DEATH_SPLAT_SPREAD, DEATH_SPLAT_SPREAD);
            pWorld->SpawnFloorSplat(
                CVector3D(vHead.x + dx, fFloorHeight + DEATH_SPLAT_LIFT, vHead.z + dz));
        }
    }

    // Leaving a catch ends its scene.
    if (Contains(pszOld, "catch") && !Contains(pszNew, "catch") && syncedAction)
    {
        syncedAction->SetActive(false, false);
        syncedAction->partnerName = "";
        syncedAction->linkedNames.Clear();
    }

    if (Contains(pszNew, "attack"))
        ChooseMeleeVictims();
}

void CCharacterEntity::DecideCatchStruggle(const char* pszAction)
{
    for (const STStruggle& struggle : STRUGGLES)
    {
        if (!SameText(pszAction, struggle.action))
            continue;
        const int outcome = ResolveCatchStruggle();
        if (outcome == CATCH_ESCAPED)
            SwitchSyncedAction(struggle.win);
        else if (outcome == CATCH_LOST)
            SwitchSyncedActionAll(struggle.fail);
        else if (syncedAction && syncedAction->active)
            syncedAction->SetFrame(struggle.loopFrame);
        return;
    }
}
