/*
 * Mr. Dickhead's body: his set-up, the walk he moves in bursts with, the blood he leaves, the
 * sounds of his struggles, the blows he takes and his death, which ends the game. His catch is
 * in DickheadCatches.cpp.
 */
#include "ai/zombies/AIZombie.h"
#include "story/cast/Dickhead.h"
#include "ai/workers/HitPipeline.h"

#include "V7R/IModel.h"
#include "V7R/RenderValues.h"
#include "entities/Action.h"
#include "entities/ActionController.h"
#include "entities/CharacterActions.h"
#include "entities/CharacterText.h"
#include "entities/Debris.h"
#include "entities/DebrisSpawner.h"
#include "entities/EntityKind.h"
#include "entities/FloorQueries.h"
#include "entities/ModelBones.h"
#include "entities/SyncedAction.h"
#include "shared/maths/Polygon.h"
#include "floor/Scenario.h"
#include "props/PooledEffects.h"
#include "shared/Random.h"
#include "shared/maths/MathHelpers.h"
#include "shared/maths/Matrix4x4.h"
#include "sound/SoundGroupManager.h"
#include "sound/SoundGroups.h"
#include "story/GameStateManager.h"
#include "story/StoryStates.h"
#include "world/GameWorld.h"
#include "floor/Tile.h"
#include "entities/Gaits.h"

#include <cmath>

namespace
{
// Applied to the model in Init, as is the outline width below.
constexpr float RECEIVE_SHADOW_FACTOR = 0.7f;
constexpr float OUTLINE_WIDTH = 0.25f;
constexpr float SMOOTHING_SPEED = 20.0f;
constexpr float TURN_SPEED = 20.0f;
// He waits in his hiding place on this floor until he is found.
constexpr int HIDING_FLOOR = 6;
// The push-off frames of each stride, in which he stands still.
constexpr int STANDING_FRAMES = 5;
// How far past the point of contact MoveStep looks for a door when he runs into its frame.
constexpr float DOOR_PROBE_LENGTH = 16.0f;
// A step that changes the height by more than this is undone.
constexpr float HEIGHT_JUMP = 30.0f;

constexpr int BLOOD_DROP_LAST_FRAME = 2;
// Longer than the few frames in which a drop may fall, so that frames 0, 1 and 2 of one stride
// don't leave a drop each.
constexpr float BLOOD_DROP_GAP = 0.5f;
// A drop's splat grows and shrinks away over this life instead of a splat's usual one.
constexpr float BLOOD_DROP_MIN_LIFE = 3.0f;
constexpr float BLOOD_DROP_MAX_LIFE = 5.0f;
constexpr float BLOOD_DROP_SPREAD = 2.0f;
constexpr int SQUEAK_FRAME = 12;
constexpr int WASTE_BIN_GONE_FRAME = 24;
// Frames 0, 7, 14 and so on of the undecided struggle; the "win" and "fail" actions are excluded
// by name.
constexpr int STRUGGLE_CRY_EVERY = 7;
constexpr int FAIL_BITE_FRAMES[] = {40, 55};
constexpr int WIN_FALL_FRAME = 22;
constexpr int HARD_FALL_FRAME = 13;
constexpr int SOFT_FALL_FRAME = 7;
// The victim's neck bleeds every fifth frame from 25 to 60 of his lost struggle.
constexpr int NECK_BLOOD_AFTER = 20;
constexpr int NECK_BLOOD_BEFORE = 65;
constexpr int NECK_BLOOD_EVERY = 5;
const CVector3D NECK_POINT(0.0f, 0.0f, 4.0f);
constexpr float NECK_BLOOD_SPREAD = 10.0f;
constexpr float STRUGGLE_SHAKE = 3.0f;
constexpr float STRUGGLE_SHAKE_SECONDS = 0.15f;

constexpr float BLOW_SPRAY_SCALE = 0.25f;

constexpr int DEATH_BLOOD_TRAILS = 10;
constexpr int DEATH_BURSTS = 3;
constexpr int DEATH_SPLATS = 5;
constexpr float DEATH_SPLAT_SPREAD = 10.0f;

// He has no standing action: all actions here return to "walk" except "walk" itself, which loops,
// and "catchdickheadwastebin", during which OnActionFrame kills him. Standing still is done by
// holding the speed at 0 in MoveStep.
constexpr STActionRow DICKHEAD_ROWS[] = {
    {"walk", "", true, 0, 1.0f, false, false, true},
    {"impacthard", "walk", false, 1, 0.0f, true, false, false},
    {"impactsoft", "walk", false, 1, 0.0f, true, false, false},
    {"catchdickheadwastebin", "", false, 3, 0.0f, false, false, true},
    {"zombiecatchdickhead", "walk", false, 3, 0.0f, true, false, false},
    {"zombiecatchdickheadwin", "walk", false, 3, 0.0f, true, false, true},
    {"zombiecatchdickheadfail", "walk", false, 3, 0.0f, true, false, true},
};

const char* CurrentName(const CBaseEntity& entity)
{
    // Gives an empty text instead of null when nothing plays, so callers can compare the result
    // without a test of their own.
    return entity.actions && entity.actions->current ? TextOf(entity.actions->current->name) : "";
}

CBaseEntity* OwnerOf(const CPolygon* pPolygon)
{
    // The cast is unchecked: it relies on the owners of the floor's polygons being entities. Null
    // comes back for no polygon as well as for one without an owner.
    return pPolygon ? static_cast<CBaseEntity*>(pPolygon->GetOwner()) : nullptr;
}

CVector3D Spread(float fHalf)
{
    // Level with the ground: x and z vary by up to fHalf either way and y stays 0, so splats keep
    // their height.
    return RandomVector(CVector3D(-fHalf, 0.0f, -fHalf), CVector3D(fHalf, 0.0f, fHalf));
}

bool InWasteBinCatch(CPawn& self)
{
    // While the bin is catching him blows are ignored, so an impact can't break off the action
    // whose frame 24 removes him.
    return self.actions && self.actions->IsPlaying("catchdickheadwastebin") &&
           self.actions->current;
}

// Pushed back where he can go, letting go of a victim, with a hard or soft impact; a killing
// blow breaks him into pieces (and the camera stays still).
bool React(CPawn& self, STBlow& blow)
{
    // Holds because this function is reached through DICKHEAD_HITS, which TakeHit passes along
    // with a CDickhead.
    auto& head = static_cast<CDickhead&>(self);
    // Worked out before the catch is ended and before he is moved or turned, so it starts from
    // where the blow met him.
    const CVector3D aimed = PushBackSpot(head, blow);
    // The catch has to end before the impact is chosen below, so that he no longer shares an
    // action with his victim when it starts.
    if (head.syncedAction && head.syncedAction->active)
        head.syncedAction->SetActive(false, false);
    head.SetPosition(aimed);
    // Turned against the push, so he faces where the blow came from: a push along +z leaves him
    // facing -z.
    head.SetDirection(blow.push * -1.0f);
    if (head.actions)
    {
        const char* pszImpact = blow.heavy ? "impacthard" : "impactsoft";
        // A second blow of the same strength doesn't restart an impact that is still playing; one
        // of the other strength replaces it.
        if (!head.actions->IsPlaying(pszImpact) || !head.actions->current)
            head.actions->SetAction(head.actions->GetAction(pszImpact));
    }
    head.health -= blow.damage;
    if (head.health <= 0.0f)
    {
        // Brought back to 0, so a blow of 50 at 20 health doesn't leave -30 behind.
        head.health = 0.0f;
        head.BreakIntoPieces();
        // Leaves before the controller is told of the hit, as there is nothing left to react.
        return false;
    }
    if (head.ai)
        head.ai->OnHit(blow.attacker);
    return true;
}

// No coffee boost, no blood on the floor; thrown things push him back without hurting, and not
// at all while he holds a victim.
constexpr STHitRow DICKHEAD_HITS = {
    .ignores = InWasteBinCatch,
    .coffeeBoosts = false,
    .thrownShieldedFirst = true,
    .puffBone = "neck",
    .puffAtRenderedPosition = true,
    .puffScale = BLOW_SPRAY_SCALE,
    .react = React,
};
} // namespace

CDickhead::CDickhead()
{
    SetStartValues(EEntityKind::Zombie, START_HEALTH, MOVE_SPEED, RADIUS);
    positionSpeed = SMOOTHING_SPEED;
    turnSpeed = TURN_SPEED;
}

void CDickhead::Init(const char* pszTypeName)
{
    // Calls the entity's set-up directly, so what is needed beyond it is done here: look, actions,
    // controller and an empty hand.
    CBaseEntity::Init(pszTypeName);
    if (model)
    {
        model->SetReceiveShadowFactor(RECEIVE_SHADOW_FACTOR);
        model->SetPosition(&position);
        model->SetOutlineWidth(OUTLINE_WIDTH);
        model->SetMeshOutlineWidth("glasses", 0.0f);
    }
    CreateActions();
    // Comes after the actions, so the controller is given to a body that already has its action
    // set.
    GiveController<CAIZombie>(*this, CTile::ZOMBIE_MASK);
    SetHeldItem(CKvoString(""));
}

void CDickhead::CreateActions()
{
    // The old controller is freed first, so the set can be rebuilt. "walk" is started at once
    // because it is his resting state too.
    delete actions;
    actions = new CActionController(this);
    AddActionRows(*actions, DICKHEAD_ROWS);
    actions->SetAction(actions->GetAction("walk"));
}

void CDickhead::Activate()
{
    AddToScene();
    if (CGameWorld::GetInstance()->editorEnabled)
        return;
    // Replaced on each activation, so a synced action left from an earlier stay in the scene
    // doesn't carry over.
    delete syncedAction;
    syncedAction = new CSyncedAction(name.GetText());
    if (!ai)
        return;
    const CGameStateManager* pStory = CGameStateManager::GetInstance();
    // All four conditions are needed to keep him waiting: the escaped state, not found yet, a
    // known floor, and that floor being the hiding one. On another floor, or once he is found, he
    // wanders.
    if (pStory->m_state == STORY_STATE_DICKHEAD_ESCAPED && !pStory->m_dickheadFound && floor &&
        floor->floorIndex == HIDING_FLOOR)
        ai->SetBehaviour(EBehaviourType::None);
    else
        ai->Wander(GAIT_WALK);
}

void CDickhead::Deactivate()
{
    RemoveFromScene();
    // The path was laid for his last stay in the scene, so it is dropped with it.
    if (ai)
        ai->ClearPath();
}

void CDickhead::UpdateMovement()
{
    ClearPushedEntities();
    // Kept from before the step, both to see which way he was shifted and to undo a jump in
    // height.
    const CVector3D before = position;
    heading = moveInput;
    UpdateLocomotion();
    MoveStep();
    // With no speed of his own, a change of place means something else moved him, such as an
    // overlap resolved during the push-off frames; he then turns the way he was shifted. Impacts
    // are left out because React has already turned him towards the blow.
    if (currentSpeed == 0.0f && !Contains(CurrentName(*this), "impact"))
    {
        CVector3D step = position - before;
        step.y = 0.0f;
        // A zero step has no direction and can't be normalized, so he keeps his facing.
        if (step.GetSqrMagnitude() > 0.0f)
        {
            step.Normalize();
            SetDirection(step);
        }
    }
    // Only the height is put back: a step from y 0 to y 40 keeps its new x and z but returns to 0,
    // while one to y 20 stands.
    if (!CGameWorld::GetInstance()->editorEnabled && std::fabs(position.y - before.y) > HEIGHT_JUMP)
        SetPosition(CVector3D(position.x, before.y, position.z));
}

void CDickhead::MoveStep()
{
    CGameWorld* pWorld = CGameWorld::GetInstance();
    CScenario* pFloor = pWorld->currentScenario;
    // In the editor, or without a current scenario to test against, he isn't moved here at all.
    if (pWorld->editorEnabled || !pFloor)
        return;
    // Frames 0 to 4 of "walk" have no speed and the rest have it, which turns the looping walk
    // into bursts.
    const bool bPushingOff = actions && actions->current && SameText(CurrentName(*this), "walk") &&
                             actions->GetFrame() < STANDING_FRAMES;
    currentSpeed = bPushingOff ? 0.0f : GetActionSpeedFactor() * moveSpeed;
    const CVector3D wanted = position + heading * (currentSpeed * frameTime);
    CVector3D result;
    // When he stands still there is no path to sweep for walls, but the overlap test further down
    // still runs, so others can shift him.
    if (wanted != position)
    {
        CVector3D contact, normal;
        if (CPolygon* pWall = SweepWalls(pFloor, position, wanted, radius, &contact, &normal))
        {
            CBaseEntity* pOwner = OwnerOf(pWall);
            CBaseEntity* pDoor = nullptr;
            // A door can be hit directly or through its frame. For the frame a short ray is cast
            // from the contact in the direction he wants to go, and only a door found behind it
            // counts.
            if (pOwner && pOwner->kind == EEntityKind::Door)
                pDoor = pOwner;
            else if (pOwner && pOwner->kind == EEntityKind::DoorFrame)
            {
                CBaseEntity* pBehind = OwnerOf(
                    RayWalls(pFloor, contact, contact + moveInput * DOOR_PROBE_LENGTH, pOwner));
                if (pBehind && pBehind->kind == EEntityKind::Door)
                    pDoor = pBehind;
            }
            // The push comes first and may open the door; only a refusal is reported as being
            // blocked.
            if (pDoor && !pDoor->Push(this, contact))
                OnBlockedByDoor(pDoor);
            if (!floor)
                return;
            CVector3D slide, clear;
            // The step is turned into a slide along the wall, then cleared of other entities. If
            // either fails he stays where he is, since no position has been set yet.
            if (!FindSlidePosition(normal, slide, this, contact) ||
                !ResolveEntityOverlaps(this, slide, clear, nullptr))
                return;
            AdjustToFloor(clear, result);
            SetPosition(result);
            return;
        }
    }
    CVector3D clear;
    // With no wall in the way the wanted spot is used directly, but it still has to be cleared of
    // entities before it is fitted to the floor.
    if (!ResolveEntityOverlaps(this, wanted, clear, nullptr))
        return;
    AdjustToFloor(clear, result);
    SetPosition(result);
}

void CDickhead::OnActionFrame(const char* pszAction, int nFrame)
{
    CGameWorld* pWorld = CGameWorld::GetInstance();
    // The steps below are independent tests in a fixed order. The zombie's or entity's own frame
    // handling isn't called, so the sounds and effects of his actions come from here.
    const bool bWalk = SameText(pszAction, "walk");
    // 1. Blood drops at the start of a stride.
    if (!pWorld->editorEnabled && bWalk && nFrame <= BLOOD_DROP_LAST_FRAME &&
        PlayClock() - lastBloodDrop > BLOOD_DROP_GAP)
    {
        // Stamped before anything is spawned, so the gap counts even when no splat is to be had
        // and the pointer comes back null.
        lastBloodDrop = PlayClock();
        if (CFloorSplat* pSplat = pWorld->SpawnFloorSplat(position + Spread(BLOOD_DROP_SPREAD)))
            pSplat->splatLifetime = RandomFloat(BLOOD_DROP_MIN_LIFE, BLOOD_DROP_MAX_LIFE);
        pWorld->SpawnEffect(position + Spread(BLOOD_DROP_SPREAD), EFFECT_BLOOD, 1.0f, nullptr,
                            nullptr, nullptr);
        PlayGroupAt(SOUND_GROUP_DICKHEAD_WALK, this);
    }
    // 2. A squeak now and then; the bin that caught him takes him away.
    if (nFrame == SQUEAK_FRAME)
    {
        // One chance in four. The random number is drawn before the walk is checked, so frame 12
        // of other actions uses one up too.
        if (KvoRand() % 4 == 0 && bWalk)
            PlayGroupAt(SOUND_GROUP_DICKHEAD, this);
    }
    else if (nFrame >= WASTE_BIN_GONE_FRAME && SameText(pszAction, "catchdickheadwastebin"))
        Kill();
    // 3. Cries through his struggle.
    if (nFrame % STRUGGLE_CRY_EVERY == 0 && Contains(pszAction, "zombiecatch") &&
        !Contains(pszAction, "win") && !Contains(pszAction, "fail"))
        PlayGroupAt(KvoRand() % 2 == 1 ? SOUND_GROUP_DICKHEAD : SOUND_GROUP_ZOMBIE_CATCH, this);
    // 4. His bites when the victim loses.
    const bool bFail = SameText(pszAction, "zombiecatchdickheadfail");
    // Both bites belong to the lost struggle, at frames 40 and 55, inside the stretch in which the
    // neck bleeds.
    for (int frame : FAIL_BITE_FRAMES)
        if (bFail && nFrame == frame)
            PlayGroupAt(SOUND_GROUP_BITE, this);
    // 5. Falls.
    if (nFrame == WIN_FALL_FRAME && SameText(pszAction, "zombiecatchdickheadwin"))
        PlayGroupAt(SOUND_GROUP_BODY_FALL, this);
    // The hard impact lands later than the soft one, at frame 13 against frame 7, so the thud has
    // to follow the action that plays.
    if ((nFrame == HARD_FALL_FRAME && SameText(pszAction, "impacthard")) ||
        (nFrame == SOFT_FALL_FRAME && SameText(pszAction, "impactsoft")))
    {
        PlayGroupAt(SOUND_GROUP_BODY_FALL, this);
        // Nothing is lost by leaving here: the step below needs the "fail" action, and this was an
        // impact.
        return;
    }
    // 6. The victim's neck bleeds.
    if (bFail && nFrame > NECK_BLOOD_AFTER && nFrame < NECK_BLOOD_BEFORE &&
        nFrame % NECK_BLOOD_EVERY == 0)
    {
        CMatrix4x4 neck;
        // Set to identity first, so that without a model the point falls back to NECK_POINT
        // relative to his own origin.
        neck.Identity();
        if (model)
            model->GetBoneMatrix(&neck, "neck");
        CVector3D point;
        // The bone's matrix gives a point in his own space, so it is turned into a world position
        // before the blood is placed.
        LocalToWorld(point, neck * NECK_POINT);
        point = point + RandomVector(CVector3D(0.0f, 0.0f, 0.0f),
                                     CVector3D(NECK_BLOOD_SPREAD, 0.0f, NECK_BLOOD_SPREAD));
        pWorld->SpawnEffect(point, EFFECT_BLOOD, 1.0f, nullptr, nullptr, nullptr);
        // Short and repeated: it comes with each burst of blood, so the camera jolts in time with
        // the bleeding.
        ShakeCamera(STRUGGLE_SHAKE, STRUGGLE_SHAKE_SECONDS);
    }
}

void CDickhead::TakeHit(float damage, CBaseEntity* pAttacker, const CVector3D& from)
{
    // The shared blow handling works from DICKHEAD_HITS and comes back through React, where health
    // is lost and death is decided.
    TakeBlow(*this, DICKHEAD_HITS, damage, pAttacker, from);
}

void CDickhead::BreakIntoPieces()
{
    CGameWorld* pWorld = CGameWorld::GetInstance();
    // The end of the game is reported first and he is killed last, so his position and rendered
    // position are still read from a living entity in between.
    CGameStateManager::GetInstance()->GameOverDickheadSmashed();
    // What flies through the air starts from where he is drawn, while the floor splats below use
    // his actual position, which may differ while his movement is being smoothed.
    pWorld->SpawnBloodTrails(renderedPosition, DEATH_BLOOD_TRAILS);
    for (int i = 0; i < DEATH_BURSTS; ++i)
        pWorld->SpawnEffect(renderedPosition + RandomVector(CVector3D(-5.0f, 2.5f, -5.0f),
                                                            CVector3D(5.0f, 5.0f, 5.0f)),
                            EFFECT_BLOOD, 1.0f, nullptr, nullptr, nullptr);
    // Up to 10 units either way from him; unlike his walking drops, these keep a splat's usual
    // life.
    for (int i = 0; i < DEATH_SPLATS; ++i)
        pWorld->SpawnFloorSplat(position + Spread(DEATH_SPLAT_SPREAD));
    SpawnFleshDebris(DebrisSpawner::GetInstance(), renderedPosition);
    Kill();
}
