/*
 * The zombie's body: its faces and fists, its action set, its two gaits and the blind gait
 * under a waste bin, the generator's entry walk, catching fire on a burning cell, the fall with
 * the collapsing building, doors it breaks down, and the corpse that vanishes once seen.
 */
#include "ai/workers/Pawn.h"
#include "ai/zombies/Zombie.h"

#include "V7R/IModel.h"
#include "ai/core/AIBase.h"
#include "entities/Action.h"
#include "entities/ActionController.h"
#include "entities/CharacterActions.h"
#include "entities/CharacterText.h"
#include "entities/EntityKind.h"
#include "entities/SyncedAction.h"
#include "shared/maths/MathHelpers.h"
#include "story/GameStateManager.h"
#include "story/StoryStates.h"
#include "story/TimeLineManager.h"
#include "supply/WeaponDefinition.h"
#include "world/GameWorld.h"
#include "floor/Scenario.h"
#include "floor/Tile.h"
#include "props/Building.h"
#include "entities/Gaits.h"

#include <cstdio>
#include <initializer_list>

namespace
{
// Meshes are numbered 0 to 3. SetSkin walks exactly this range, so a skin outside it would leave
// every numbered face hidden.
constexpr int SKINS = 4;
// Run frames where the feet allow a switch to walking; a walk stops only outside its stride.
constexpr int RUN_TO_WALK_FIRST = 9;
constexpr int RUN_TO_WALK_LAST = 11;
// Both limits are exclusive: frames 0 to 6 and 22 onward let a walk stop, while 7 to 21 carry the
// step through.
constexpr int WALK_STOP_BEFORE = 7;
constexpr int WALK_STOP_AFTER = 21;
// Spawned zombies move a little faster when not in a scene.
constexpr float SPAWNED_SPEED_FACTOR = 1.25f;
// The fall with the building: its pull, and the depth at which the body is gone.
constexpr float BUILDING_FALL_PULL = 450.0f;
// This is a world height compared with position.y, not a distance fallen, so a body that starts
// higher falls for longer.
constexpr float BUILDING_FALL_GONE_BELOW = -500.0f;
// A zombie breaking a door faces this point of the door's model space.
const CVector3D DOOR_BREAK_AIM(40.0f, 0.0f, 0.0f);
// The test is "at or after" this frame, so a slow update that jumps from frame 20 to 22 still
// breaks the door.
constexpr int DOOR_BREAK_FRAME = 21;
constexpr float CORPSE_UNSEEN_SECONDS = 5.0f;
// A corpse with this name is exempt from vanishing in UpdateCorpse, however long it stays out of
// view.
constexpr const char* KEPT_CORPSE_NAME = "DEADMIKEZOMBIE";
// The grid under a point, its own rule here: truncation toward zero, as the cells were marked.
constexpr float GRID_ORIGIN = 336.0f;
// Adding the origin moves coordinate -336 to cell 0. Because of the truncation, a point less than
// one cell beyond that edge also counts as cell 0.
constexpr float CELL_SIZE = CTile::SIZE;

// These four names stand for the third and sixth columns of the rows below, so the two flags can
// be told apart when reading the table.
constexpr bool LOOP = true;
constexpr bool ONCE = false;
constexpr bool LOCKED = true;
constexpr bool FREE = false;

// The zombie's action set, in registration order. "fakework" is locked only before the last
// story state; CreateActions sets that flag.
constexpr STActionRow ZOMBIE_ACTION_ROWS[] = {
    {"relax", "", LOOP, 0, 0.0f, FREE, false, true},
    {"walk1", "", LOOP, 0, 0.5f, FREE, false, true},
    {"walk2", "", LOOP, 0, 0.5f, FREE, false, true},
    {"walk1init", "walk1", ONCE, 1, 0.25f, FREE, false, true},
    {"walk2init", "walk2", ONCE, 1, 0.25f, FREE, false, true},
    {"walk1end", "relax", ONCE, 1, 0.125f, FREE, false, true},
    {"walk2end", "relax", ONCE, 1, 0.125f, FREE, false, true},
    {"run1", "", LOOP, 0, 2.12f, FREE, false, true},
    {"run2", "", LOOP, 0, 2.12f, FREE, false, true},
    {"run1init", "run1", ONCE, 1, 1.0f, FREE, false, true},
    {"run2init", "run2", ONCE, 1, 1.0f, FREE, false, true},
    {"run1end", "relax", ONCE, 1, 0.25f, FREE, false, true},
    {"run2end", "relax", ONCE, 1, 0.25f, FREE, false, true},
    {"relaxbin", "", LOOP, 0, 0.0f, FREE, false, true},
    {"walkbin", "", LOOP, 0, 0.5f, FREE, false, true},
    {"walkbininit", "walkbin", ONCE, 1, 0.25f, FREE, false, true},
    {"walkbinend", "relaxbin", ONCE, 1, 0.125f, FREE, false, true},
    {"carried", "", LOOP, 5, 0.0f, LOCKED, true, false},
    {"carriedinit", "carried", ONCE, 5, 0.0f, LOCKED, true, false},
    {"carriedend", "", ONCE, 5, 0.0f, LOCKED, false, false},
    {"attack1", "relax", ONCE, 2, 0.0f, LOCKED, false, true},
    {"attack2", "relax", ONCE, 2, 0.0f, LOCKED, false, true},
    {"attack3", "relax", ONCE, 2, 0.0f, LOCKED, false, true},
    {"attackrun1", "relax", ONCE, 2, 2.0f, LOCKED, false, false},
    {"attackrun2", "relax", ONCE, 2, 2.0f, LOCKED, false, false},
    {"impact1front", "", ONCE, 3, 0.0f, LOCKED, false, true},
    {"impact2front", "", ONCE, 3, 0.0f, LOCKED, false, true},
    {"impact3front", "", ONCE, 3, 0.0f, LOCKED, false, true},
    {"impact4front", "", ONCE, 3, 0.0f, LOCKED, false, true},
    {"impact1back", "", ONCE, 3, 0.0f, LOCKED, false, true},
    {"impact2back", "", ONCE, 3, 0.0f, LOCKED, false, true},
    {"impact3back", "", ONCE, 3, 0.0f, LOCKED, false, true},
    {"impact4back", "", ONCE, 3, 0.0f, LOCKED, false, true},
    {"foamimpact", "", ONCE, 3, 0.0f, LOCKED, false, true},
    {"impactbreakfront", "", ONCE, 3, 0.0f, LOCKED, false, false},
    {"impactbreakback", "", ONCE, 3, 0.0f, LOCKED, false, false},
    {"catchwastebin", "relaxbin", ONCE, 1, 1.0f, LOCKED, false, false},
    {"catchstick1", "deathpose1", ONCE, 1, 1.0f, LOCKED, false, false},
    {"deathpose1", "", LOOP, 10, 0.0f, LOCKED, true, false},
    {"deathpose2", "", LOOP, 10, 0.0f, LOCKED, true, false},
    {"deathpose3", "", LOOP, 10, 0.0f, LOCKED, true, false},
    {"deathpose4", "", LOOP, 10, 0.0f, LOCKED, true, false},
    {"deathpose5", "", LOOP, 10, 0.0f, LOCKED, true, false},
    {"deathpose6", "", LOOP, 10, 0.0f, LOCKED, true, false},
    {"catchstick2", "deathpose1", ONCE, 1, 0.0f, LOCKED, false, false},
    {"catchstick2_2", "deathpose2", ONCE, 1, 0.0f, FREE, false, true},
    {"catchstick3", "deathpose3", ONCE, 1, 0.0f, LOCKED, false, false},
    {"catchstick4", "deathpose4", ONCE, 1, 0.0f, LOCKED, false, false},
    {"catchplank1", "deathpose6", ONCE, 1, 0.0f, LOCKED, false, false},
    {"catchplank2", "deathpose5", ONCE, 1, 0.0f, LOCKED, false, false},
    {"catchplank2_2", "deathpose4", ONCE, 1, 0.0f, LOCKED, false, false},
    {"catchchair", "deathpose1", ONCE, 1, 0.0f, LOCKED, false, false},
    {"zombiecatchfront", "relax", ONCE, 3, 0.0f, LOCKED, false, false},
    {"zombiecatchfront2", "relax", ONCE, 3, 0.0f, LOCKED, false, false},
    {"zombiecatchback", "relax", ONCE, 3, 0.0f, LOCKED, false, false},
    {"zombiecatchfrontwin", "relax", ONCE, 3, 0.0f, LOCKED, false, true},
    {"zombiecatchfrontfail", "relax", ONCE, 3, 0.0f, LOCKED, false, true},
    {"zombiecatchfront2win", "relax", ONCE, 3, 0.0f, LOCKED, false, true},
    {"zombiecatchfront2fail", "relax", ONCE, 3, 0.0f, LOCKED, false, true},
    {"zombiecatchbackwin", "relax", ONCE, 3, 0.0f, LOCKED, false, true},
    {"zombiecatchbackfail", "relax", ONCE, 3, 0.0f, LOCKED, false, true},
    {"zombiecatchfloor", "zombiecatchfloorwin", ONCE, 3, 0.0f, LOCKED, false, false},
    {"zombiecatchfloorwin", "relax", ONCE, 3, 0.0f, LOCKED, false, false},
    {"zombiecatchfloorfail", "relax", ONCE, 3, 0.0f, LOCKED, false, false},
    {"fakework", "", LOOP, 1, 0.0f, LOCKED, false, false},
    {"fakeworkend", "", ONCE, 1, 1.0f, LOCKED, false, false},
    {"talkfakework", "fakework", ONCE, 1, 0.0f, LOCKED, false, false},
    {"rage", "relax", ONCE, 2, 0.0f, LOCKED, false, false},
    {"investigate", "relax", ONCE, 2, 0.0f, LOCKED, false, false},
    {"dyncolbreakinit", "dyncolbreak", ONCE, 2, 0.0f, LOCKED, false, false},
    {"dyncolbreak", "", LOOP, 2, 0.0f, LOCKED, false, false},
    {"dyncolbreakend", "relax", ONCE, 2, 0.0f, LOCKED, false, false},
    {"fallfrombuilding", "fallfrombuildingloop", ONCE, 3, 0.0f, LOCKED, true, false},
    {"fallfrombuildingloop", "", LOOP, 3, 0.0f, LOCKED, true, false},
    {"breakdoor", "", ONCE, 3, 0.0f, LOCKED, false, false},
    {"bradgrabzombieinit", "bradgrabzombieloop", ONCE, 10, 0.0f, FREE, false, true},
    {"bradgrabzombieloop", "", LOOP, 10, 0.0f, FREE, false, true},
};

// The pattern must hold exactly one %i, which n fills: "face%i" with 2 gives "face2". A null model
// is accepted, so callers need no check of their own.
void ShowMesh(IModel* pModel, bool bVisible, const char* pszPattern, int n)
{
    if (!pModel)
        return;
    char szMesh[32];
    std::snprintf(szMesh, sizeof(szMesh), pszPattern, n);
    pModel->SetMeshVisible(szMesh, bVisible);
}

bool IsSpawned(const CBaseEntity* pEntity)
{
    return pEntity->ai && pEntity->ai->spawned;
}

// "Start" of the gaits: switch when nothing plays, or when what plays is another action of no
// higher priority.
void StartAction(CActionController* pActions, const CKvoString& name)
{
    // An unknown name leaves the current action playing.
    CAction* pAction = pActions->GetAction(name.GetText());
    if (!pAction)
        return;
    const CAction* pCurrent = pActions->current;
    // Equal priority is enough to take over. The second test matters because the gaits ask again
    // on every update: without it the same action would be set afresh each time.
    if (!pCurrent || (pCurrent->priority <= pAction->priority && pCurrent != pAction))
        pActions->SetAction(pAction);
}
} // namespace

// May be called again: the old controller is deleted with everything it owns, so no CAction
// pointer taken earlier may be kept across this call.
void CZombie::CreateActions()
{
    delete actions;
    actions = new CActionController(this);
    const bool bSeatedLocked = CGameStateManager::GetInstance()->m_state < STORY_STATE_AFTER_FINALE;
    // The row is taken by value on purpose: the table is constexpr, and the story-dependent flag
    // is changed in the copy only.
    for (STActionRow row : ZOMBIE_ACTION_ROWS)
    {
        if (SameText(row.name, "fakework"))
            row.locked = bSeatedLocked;
        AddActionRow(*actions, row);
    }
    // These flags are set by name after registration, because the actions must exist before
    // GetAction can find them.
    for (const char* pszName : {"fallfrombuilding", "bradgrabzombieinit", "bradgrabzombieloop"})
        if (CAction* pAction = actions->GetAction(pszName))
            pAction->keepsHeight = true;
    if (CAction* pLoop = actions->GetAction("fallfrombuildingloop"))
        pLoop->falls = true;
    actions->defaultName = "relax";
    // Relax is set by hand unless it is already running, so that a fresh controller has a current
    // action before the first UpdateLocomotion.
    if (!actions->IsPlaying("relax") || !actions->current)
        actions->SetAction(actions->GetAction("relax"));
}

// Picks one of the numbered looks by hiding and showing meshes of a shared model. Skin 2 ends with
// face2, neck2, eyeL2, eyeR2, fistL2 and fistR2 visible, and the open hands of every skin hidden.
void CZombie::SetSkin(int nSkin)
{
    for (int i = 0; i < SKINS; ++i)
    {
        // Hands and fists are hidden for the chosen skin too, which clears whatever pose was shown
        // before. The fists come back after the loop.
        for (const char* pszPattern : {"fistL%i", "fistR%i", "handL%i", "handR%i"})
            ShowMesh(model, false, pszPattern, i);
        for (const char* pszPattern : {"face%i", "neck%i", "eyeL%i", "eyeR%i"})
            ShowMesh(model, i == nSkin, pszPattern, i);
    }
    skin = nSkin;
    // Must agree with the meshes: the next two lines show the fists, not the open hands.
    fistsClenched = true;
    ShowMesh(model, true, "fistL%i", skin);
    ShowMesh(model, true, "fistR%i", skin);
}

// Builds the seven action names for the present state first, then chooses between them by
// moveInput and gait. The current action is compared with these finished names, so a variant, bin
// or weapon changes what counts as walking or running.
void CZombie::UpdateLocomotion()
{
    if (!actions || health <= 0.0f)
        return;
    // Any value other than 2 falls back to variant 1, so the built names always match rows of the
    // action set.
    const char variant = walkVariant == 2 ? '2' : '1';
    auto numbered = [variant](const char* pszStem, const char* pszTail)
    {
        char szName[24];
        std::snprintf(szName, sizeof(szName), "%s%c%s", pszStem, variant, pszTail);
        return CKvoString(szName);
    };
    CKvoString relax("relax");
    CKvoString walk = numbered("walk", ""), run = numbered("run", "");
    CKvoString walkStart = numbered("walk", "init"), runStart = numbered("run", "init");
    CKvoString walkStop = numbered("walk", "end"), runStop = numbered("run", "end");
    if (trappedInWasteBin)
    {
        relax = "relaxbin";
        // Under a bin both gaits share one set of actions, so gait no longer changes the animation
        // and the checks below see walk and run as equal.
        walk = run = "walkbin";
        walkStart = runStart = "walkbininit";
        walkStop = runStop = "walkbinend";
    }
    if (heldWeapon)
    {
        // The suffix goes on last, after the variant or the bin has chosen the base name:
        // "walk1init" becomes "walk1init" plus the suffix. The default action gets it as well, so
        // idling matches the held weapon.
        const char* pszSuffix = TextOf(heldWeapon->locomotionSuffix);
        for (CKvoString* pName : {&relax, &walk, &run, &walkStart, &runStart, &walkStop, &runStop})
            *pName = *pName + pszSuffix;
        actions->defaultName = relax;
    }
    else
        actions->defaultName = "relax";

    const CAction* pCurrent = actions->current;
    const char* pszCurrent = pCurrent ? TextOf(pCurrent->name) : "";
    const int frame = actions->GetFrame();
    auto isCurrent = [pCurrent](const CKvoString& name)
    { return pCurrent && pCurrent->name == name; };
    if (moveInput.GetSqrMagnitude() > 0.0f)
    {
        // Walking starts from relax through its init action. From a run it goes straight into the
        // walk loop, and only on frames 9 to 11; on other frames the run continues and the next
        // update asks again.
        if (gait == GAIT_WALK)
        {
            if (isCurrent(relax))
                StartAction(actions, walkStart);
            else if (isCurrent(run) && frame >= RUN_TO_WALK_FIRST && frame <= RUN_TO_WALK_LAST)
                actions->PlayAction(walk.GetText(), false);
        }
        // Under a bin the run gait is "walkbin": already running it, it must not start again.
        else if (!Contains(pszCurrent, "run") && !isCurrent(run) && !isCurrent(runStart))
            StartAction(actions, runStart);
        // Everything below is for a zombie without movement input, so a moving one must not reach
        // it.
        return;
    }
    // A run may stop on any frame, but a walk waits: at frame 14 nothing happens, at frame 22 the
    // stop begins. An init action matches neither test and plays on. With no action at all, the
    // walk's stop is used as the way back to relax.
    if (isCurrent(run))
        StartAction(actions, runStop);
    else if (!pCurrent ||
             (isCurrent(walk) && (frame < WALK_STOP_BEFORE || frame > WALK_STOP_AFTER)))
        StartAction(actions, walkStop);
}

// The entry walk sets gait, moveInput and position before CPawn::UpdateMovement runs. The burning
// cell is looked up afterwards, from the position that results.
void CZombie::UpdateMovement()
{
    if (entryActive)
    {
        gait = GAIT_RUN;
        // entrySpeed is a share of the curve per second: at 0.5 the walk takes about two seconds,
        // whatever the curve's length.
        entryProgress += entrySpeed * frameTime;
        if (entryProgress > 1.0f)
            entryProgress = 1.0f;
        const CVector3D point = QuadraticBezier(entryStart, entryControl, entryEnd, entryProgress);
        // The look-ahead steps the curve by the frame time itself.
        const CVector3D ahead =
            QuadraticBezier(entryStart, entryControl, entryEnd, entryProgress + frameTime);
        CVector3D wish = ahead - point;
        // Height is dropped before normalising, so a curve that climbs or sinks still gives a
        // level direction of full length.
        wish.y = 0.0f;
        wish.Normalize();
        moveInput = wish;
        SetPosition(point);
        // The exact comparison holds because the clamp above assigns 1.0f itself. It makes this
        // block run once, at the end of the curve.
        if (entryProgress == 1.0f)
        {
            // Control passes to the AI here, with the curve's middle control point as the place to
            // flee from.
            if (ai)
                ai->Flee(entryControl, GAIT_RUN);
            // Until this is cleared the zombie also ignores blows, since IgnoresBlows in the
            // combat code tests the same flag.
            entryActive = false;
        }
    }
    // Without a syncedAction object the speed stays 1.0, even for a spawned zombie. The value is
    // set anew on each update, so it drops back as soon as a scene begins.
    animationSpeed =
        (syncedAction && !syncedAction->active && IsSpawned(this)) ? SPAWNED_SPEED_FACTOR : 1.0f;
    CPawn::UpdateMovement();
    // A zombie already on fire needs no lookup, and SetOnFire is not called on it again from here.
    if (burning)
        return;
    // The zombie's own floor comes first, because it need not be the one the world currently
    // shows.
    CScenario* pFloor = floor ? floor : CGameWorld::GetInstance()->currentScenario;
    const int column = static_cast<int>((position.x + GRID_ORIGIN) / CELL_SIZE);
    const int row = static_cast<int>((position.z + GRID_ORIGIN) / CELL_SIZE);
    // Cells are numbered row by row, so the row counts GRID_SIZE times. The range check that
    // follows must stay ahead of GetTile.
    const int cell = column + CTile::GRID_SIZE * row;
    if (!pFloor || cell < 0 || cell >= CTile::COUNT)
        return;
    const CTile* pTile = pFloor->GetTile(cell);
    if (pTile && pTile->onFire)
        SetOnFire(true, 0.0f);
}

// Runs one of two separate paths. Normally CPawn does the work, but once the building is destroyed
// in the roof battle the body only falls and animates, with no CPawn::Update.
void CZombie::Update(float dt)
{
    const CGameStateManager* pStory = CGameStateManager::GetInstance();
    if (pStory->m_state != STORY_STATE_ROOF_BATTLE || !pStory->IsBuildingDestroyed())
    {
        CPawn::Update(dt);
        OfferToCarry();
        return;
    }
    // The normal update is skipped on this path, so the frame time is stored by hand for code that
    // reads the member.
    frameTime = dt;
    noCollision = true;
    // The qualified call goes past both the zombie's and the pawn's movement, so no entry walk or
    // burning cell is handled during the fall.
    CBaseEntity::UpdateMovement();
    // The pull is applied as the frame's square, as the falling bodies have always fallen.
    fallSpeed -= BUILDING_FALL_PULL * dt * dt;
    // Down is negative. At dt 0.02 the line above takes 450 * 0.0004 = 0.18 from fallSpeed, and
    // the height then changes by fallSpeed * 0.02.
    CVector3D fallen = position;
    fallen.y += fallSpeed * dt;
    SetPositionNow(fallen);
    if (actions)
        actions->Update(dt);
    if (position.y < BUILDING_FALL_GONE_BELOW)
        Kill();
}

// Late in the story an unprovoked zombie uses the door as a person would. In all other cases it
// tries to break a latched door, and BreakTargetDoor finishes that once the animation is far
// enough.
void CZombie::OnBlockedByDoor(CBaseEntity* pDoor)
{
    if (CGameStateManager::GetInstance()->m_state >= STORY_STATE_BUILDING_EXPLODES && ai &&
        !ai->provoked)
    {
        if (pDoor)
            pDoor->InteractBy(this);
        return;
    }
    // A zombie under a bin or in a synced action leaves the door alone, so the scene's own
    // animation is not replaced.
    if (!pDoor || trappedInWasteBin || (syncedAction && syncedAction->active))
        return;
    const auto* pLeaf = dynamic_cast<const CDoor*>(pDoor);
    if (!pLeaf || !pLeaf->latched)
        return;
    // Only a run, a walk or plain relax gives way to the door action. The target and the direction
    // below are set either way.
    if (actions && (actions->IsPlayingLike("run") || actions->IsPlayingLike("walk") ||
                    (actions->current && actions->current->name == "relax")))
        actions->PlayAction("breakdoor", false);
    // The name is kept instead of a pointer, since the door may be gone by the time the blow
    // lands.
    targetName = pDoor->name;
    CVector3D aim;
    pDoor->LocalToWorld(aim, DOOR_BREAK_AIM);
    CVector3D toward = aim - position;
    toward.y = 0.0f;
    // With the height removed first, the zombie turns on the spot without tilting toward the aim
    // point.
    toward.Normalize();
    moveInput = toward;
    SetDirection(toward);
}

// Expects the playing action and its frame. It can be called on every frame, because clearing
// targetName makes the break happen once per door.
void CZombie::BreakTargetDoor(const char* pszAction, int nFrame)
{
    if (!SameText(pszAction, "breakdoor") || nFrame < DOOR_BREAK_FRAME ||
        targetName.GetLength() == 0)
        return;
    CBaseEntity* pDoor = CGameWorld::GetInstance()->FindEntity(targetName.GetText(), false);
    // The kind is checked because the lookup goes by name alone and could return some other
    // entity.
    if (pDoor && pDoor->kind == EEntityKind::Door)
    {
        pDoor->BreakIntoPieces();
        pDoor->Kill();
    }
    // Cleared even when no door was found, so the search is not repeated for the rest of the
    // animation.
    targetName = "";
}

// A corpse has to be seen once before its clock can run. Three seconds out of view and then a
// glimpse put the clock back to zero, and more than five further seconds are needed.
void CZombie::UpdateCorpse(float dt)
{
    if (health > 0.0f)
        return;
    StopEffects();
    // Without a model the corpse is never in view, so this method does not mark it as seen.
    const bool bInView = model && model->IsInFrustum();
    if (bInView)
        corpseSeen = true;
    const CTimeLineManager* pSequences = CTimeLineManager::GetInstance();
    // A running sequence counts like being in view, so a body does not vanish in the middle of
    // one.
    if (bInView || pSequences->GetCurrent())
    {
        corpseUnseenTime = 0.0f;
        return;
    }
    if (!corpseSeen)
        return;
    corpseUnseenTime += dt;
    if (corpseUnseenTime > CORPSE_UNSEEN_SECONDS && !(name == KEPT_CORPSE_NAME))
        Kill();
}
