/*
 * What happens on the frames of a character's actions (picks, the bleeding of
 * failed catches, items let go of, struggle decisions, escapes, the melee
 * windows, item releases) and what a change of action starts or ends. The melee
 * timing of the game lives in these frames.
 */
#include "V7R/IModel.h"
#include "V7R/RenderValues.h"
#include "app/sound/SoundGroupManager.h"
#include "entities/ActionController.h"
#include "entities/CharacterActions.h"
#include "entities/CharacterEntity.h"
#include "entities/CharacterText.h"
#include "entities/FloorQueries.h"
#include "entities/SyncedAction.h"
#include "shared/maths/MathHelpers.h"
#include "shared/maths/Matrix4x4.h"
#include "world/GameWorld.h"
#include "world/Scenario.h"
#include "world/WeaponDefinition.h"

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

// The results of a struggle.
constexpr int STRUGGLE_ESCAPE = 1;
constexpr int STRUGGLE_FAIL = 2;

// A zombie catch: from its decision frame the struggle is decided every frame;
// undecided, the pair loops back to the loop frame.
struct STStruggle
{
    const char* action;
    int decisionFrame;
    const char* win;
    const char* fail;
    int loopFrame;
};

constexpr STStruggle STRUGGLES[] = {
    {"zombiecatchfloor", 44, "zombiecatchfloorwin", "zombiecatchfloorfail", 19},
    {"zombiecatchfront", 44, "zombiecatchfrontwin", "zombiecatchfrontfail", 15},
    {"zombiecatchfront2", 51, "zombiecatchfront2win", "zombiecatchfront2fail", 15},
    {"zombiecatchback", 51, "zombiecatchbackwin", "zombiecatchbackfail", 12},
    {"zombiecatchbackchair", 51, "zombiecatchbackwin", "zombiecatchbackfail", 12},
    {"zombiecatchdickhead", 44, "zombiecatchdickheadwin", "zombiecatchdickheadfail", 20},
};

// The frame on which an escape throws the catchers off.
struct STEscape
{
    const char* action;
    int frame;
};

constexpr STEscape ESCAPES[] = {
    {"zombiecatchfloorwin", 11},
    {"zombiecatchfrontwin", 5},
    {"zombiecatchdickheadwin", 13},
};
constexpr const char* BACK_ESCAPE = "zombiecatchbackwin";
constexpr int BACK_ESCAPE_FRAME = 4;

// The frame from which a throw or leave action lets the item go.
struct STRelease
{
    const char* action;
    int fromFrame;
    bool throws; // false: put down
};

constexpr STRelease RELEASES[] = {
    {"throwstick", 7, true},    {"throwplank", 8, true},     {"throwchair", 8, true},
    {"throwwastebin", 8, true}, {"throwpicture", 8, true},   {"throwdrink", 7, true},
    {"leavestick", 4, false},   {"leaveplank", 7, false},    {"leavechair", 7, false},
    {"leavedrink", 7, false},   {"leavewastebin", 7, false}, {"leavepicture", 7, false},
};

// Items a zombie's catch from the front (or on the floor) knocks out of the
// hands.
constexpr const char* FRONT_CATCH_RELEASES[] = {"chair1",  "chair2",   "chair3", "wastebin",
                                                "fireext", "dickhead", "cup",    "can1"};

bool IsOneOf(int n, const int* pFirst, const int* pEnd)
{
    for (const int* p = pFirst; p != pEnd; ++p)
        if (*p == n)
            return true;
    return false;
}

CVector3D BoneWorldPosition(IModel* pModel, const char* pszBone)
{
    if (!pModel)
        return CVector3D(0.0f, 0.0f, 0.0f);
    CMatrix4x4 mBone;
    mBone.Identity();
    pModel->GetBoneMatrix(&mBone, pszBone);
    CMatrix4x4 mWorld;
    mWorld.Identity();
    if (const CMatrix4x4* pWorld = pModel->GetWorldMatrix())
        mWorld = *pWorld;
    return (mBone * mWorld).GetTranslation();
}
} // namespace

void CCharacterEntity::OnActionFrame(const char* pszAction, int nFrame)
{
    const char* pszName = TextOf(pszAction);
    // The windows below set these for this frame only.
    trailActive = false;
    canMove = true;
    canSteer = true;

    const char* pszHeld = heldWeapon ? TextOf(heldWeapon->itemName) : "";
    const bool bHolding = pszHeld[0] != '\0';

    // 1. Picking up.
    if (nFrame >= PICK_FRAME && useTargetName.GetLength() > 0 && Contains(pszName, "pick") &&
        !SameText(pszName, "pickdynamite") && !SameText(pszName, "picklighter"))
        PickUpTarget();

    // 2. The bleeding of a failed catch.
    const bool bFrontFail =
        SameText(pszName, "zombiecatchfrontfail") || SameText(pszName, "zombiecatchfront2fail");
    const bool bBackFail = SameText(pszName, "zombiecatchbackfail");
    const bool bFloorFail = SameText(pszName, "zombiecatchfloorfail");
    const bool bBleeds = ((bFrontFail || bBackFail) &&
                          IsOneOf(nFrame, std::begin(BLEED_FRAMES), std::end(BLEED_FRAMES))) ||
                         (bFloorFail && IsOneOf(nFrame, std::begin(FLOOR_BLEED_FRAMES),
                                                std::end(FLOOR_BLEED_FRAMES)));
    if (bBleeds)
    {
        if (bBackFail)
            ThrowHeldItem(BLEED_THROW_STRENGTH);
        CVector3D vBlood;
        if (bFloorFail)
        {
            vBlood = BoneWorldPosition(model, "head") +
                     CVector3D(RandomFloat(0.0f, FLOOR_BLOOD_SPREAD), BLOOD_HEIGHT,
                               RandomFloat(0.0f, FLOOR_BLOOD_SPREAD));
        }
        else
        {
            vBlood = position + CVector3D(RandomFloat(0.0f, BLOOD_SPREAD), BLOOD_HEIGHT,
                                          RandomFloat(0.0f, BLOOD_SPREAD));
        }
        CGameWorld* pWorld = CGameWorld::GetInstance();
        pWorld->SpawnEffect(vBlood, EFFECT_BLOOD, BLOOD_EFFECT_SCALE, nullptr, nullptr, nullptr);
        pWorld->SpawnBloodTrails(position, BLOOD_TRAILS);
        SpillBlood(BLOOD_SPILLS);
        if (kind == EEntityKind::Player)
            ShakeCamera(BLEED_SHAKE_AMPLITUDE, BLEED_SHAKE_SECONDS);
    }

    // 3. Catches and impacts knock items out of the hands.
    if (nFrame == RELEASE_FRAME)
    {
        const CVector3D vBackAndUp(0.0f, 0.0f, 0.0f);
        if (Contains(pszName, "zombiecatchfront") || SameText(pszName, "zombiecatchfloor"))
        {
            bool bLetGo = Contains(pszHeld, "computer") || Contains(pszHeld, "picture");
            for (const char* pszItem : FRONT_CATCH_RELEASES)
                bLetGo = bLetGo || SameText(pszHeld, pszItem);
            if (bHolding && bLetGo)
                ReleaseHeldItem(vBackAndUp);
        }
        if ((Contains(pszName, "impact") || SameText(pszName, "zombiecatchdickhead")) &&
            heldWeapon && TextOf(heldWeapon->itemName)[0] != '\0')
            ReleaseHeldItem(vBackAndUp);
        if (SameText(pszName, "zombiecatchfront2win"))
        {
            KnockBackPartners();
            return;
        }
    }
    else
    {
        // 4. Struggle decisions.
        for (const STStruggle& struggle : STRUGGLES)
        {
            if (!SameText(pszName, struggle.action) || nFrame < struggle.decisionFrame)
                continue;
            const int nResult = ResolveCatchStruggle();
            if (nResult == STRUGGLE_ESCAPE)
                SwitchSyncedAction(struggle.win);
            else if (nResult == STRUGGLE_FAIL)
                SwitchSyncedActionAll(struggle.fail);
            else if (syncedAction && syncedAction->active)
                syncedAction->SetFrame(struggle.loopFrame);
            return;
        }
    }

    // 5. Escapes.
    for (const STEscape& escape : ESCAPES)
    {
        if (SameText(pszName, escape.action) && nFrame == escape.frame)
        {
            KnockBackPartners();
            return;
        }
    }
    if (SameText(pszName, BACK_ESCAPE))
    {
        canSteer = false;
        if (nFrame == BACK_ESCAPE_FRAME)
            KnockBackPartners();
        return;
    }

    // 6. Melee windows.
    if (const STMeleeWindows* pWindows = FindMeleeWindows(pszName))
    {
        if (pWindows->strike.Holds(nFrame))
            MeleeStrike();
        if (pWindows->trail.Holds(nFrame))
            trailActive = true;
        if (pWindows->noMove.Holds(nFrame) || pWindows->noMoveLate.Holds(nFrame))
            canMove = false;
        if (pWindows->noSteer.Holds(nFrame))
            canSteer = false;
        if (pWindows->finisher.Holds(nFrame))
            TryFinisher();
    }
    if ((Contains(pszName, "catchstick") || Contains(pszName, "catchplank") ||
         Contains(pszName, "catchwastebin")) &&
        nFrame >= CATCH_TRAIL_FROM)
        trailActive = true;
    if (SameText(pszName, "catchchair") && nFrame >= CATCHCHAIR_TRAIL_FROM)
        trailActive = true;

    // 7. The finishers' own steps.
    if (SameText(pszName, "catchstick2") && nFrame == CATCHSTICK2_CONTINUE_FRAME)
        ContinueCatchStick2();
    if (SameText(pszName, "catchwastebin") && nFrame == CATCHWASTEBIN_EMPTY_FRAME)
        SetHeldItem(CKvoString(""));

    // 8. Throws and leaves let the item go; once the hands are empty later frames
    // do nothing.
    for (const STRelease& release : RELEASES)
    {
        if (!SameText(pszName, release.action) || nFrame < release.fromFrame)
            continue;
        const bool bNamedItem = heldWeapon && TextOf(heldWeapon->itemName)[0] != '\0';
        if (bNamedItem && release.throws)
            ThrowHeldItem(0.0f);
        else if (bNamedItem)
            DropHeldItem();
        break;
    }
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
        const CVector3D vHead = BoneWorldPosition(model, "head");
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
