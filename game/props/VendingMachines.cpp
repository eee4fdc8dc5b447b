/*
 * The soda and coffee machines: their use point, the player's use of them, blows and breaking,
 * and the three cover rails along their sides and front. Both are one drink machine; a rules row
 * says where they differ.
 */
#include "props/Machines.h"

#include "sound/SoundGroupManager.h"
#include "sound/SoundGroups.h"
#include "entities/Debris.h"
#include "entities/DebrisSpawner.h"
#include "entities/Rail.h"
#include "player/Player.h"
#include "props/FurnitureRules.h"
#include "props/SmartPoint.h"
#include "story/GameStateManager.h"
#include "story/TimeLine.h"
#include "story/TimeLineManager.h"
#include "world/GameWorld.h"
#include "floor/Scenario.h"

#include "V7R/IModel.h"
#include "V7R/IRenderDevice.h"

#include <cstdio>

// What tells the two machines apart.
struct STDrinkMachineRules
{
    const char* pointName;
    float pointAhead; // the use point's local z
    float railFront;  // the front rail's local z
    float receiveShadow;
    const char* workerAction;
    // Picks the rule that limits repeated use (a pause between uses for soda, the player's coffee
    // boost for coffee) and whether Interact also snaps the player's rendered facing.
    bool soda;
};

namespace
{
// The use point lies beyond the front rail in both rows: 24 against 14 leaves 10 units here, 20
// against 12 leaves 8 for coffee.
const STDrinkMachineRules SODA = {"sodapoint", 24.0f, 14.0f, 1.0f, "usesodamachine", true};
const STDrinkMachineRules COFFEE = {"coffeepoint", 20.0f, 12.0f, 0.5f, "usecoffeemachine", false};

constexpr float RECEIVE_SHADOW = 0.5f;
constexpr float OUTLINE_WIDTH = 0.4f;
// The player uses a machine from within this of its point (squared), and nobody else may stand
// closer to it than his radius plus this (squared).
constexpr float USE_REACH_SQUARED = 64.0f;
constexpr float POINT_CLEARANCE_SQUARED = 100.0f;
// Where the use hint is drawn, in the machine's model space.
const CVector3D USE_HINT_ANCHOR(0.0f, 10.0f, 20.0f);
// The player stands this far along the point's facing.
constexpr float USE_STEP = 1.5f;
constexpr float MACHINE_HIT_COOLDOWN = 0.2f;
constexpr float HIT_SHAKE_AMPLITUDE = 5.0f;
constexpr float HIT_SHAKE_SECONDS = 0.1f;
constexpr float BREAK_SHAKE_AMPLITUDE = 4.0f;
constexpr float BREAK_SHAKE_SECONDS = 0.3f;
constexpr float RUMBLE_SECONDS = 0.225f;
constexpr int RUMBLE_LEFT = 50000;
constexpr int RUMBLE_RIGHT = 10000;
// The rails run 16 to either side, from the back (-16) to the front.
constexpr float RAIL_SIDE = 16.0f;
constexpr float RAIL_HEIGHT = 2.0f;

CVector3D WorldPoint(CBaseEntity& machine, const CVector3D& local)
{
    CVector3D out;
    machine.LocalToWorld(out, local);
    return out;
}

// The model carries both meshes, the whole one under the type name and the damaged one under the
// same name plus "_broken"; one is hidden as the other is shown. The flag itself is the caller's
// to set.
void ShowBrokenMesh(CBaseEntity& machine, bool broken)
{
    if (!machine.model)
        return;
    // A type name of up to 120 characters fits with the 7 of the suffix and the closing zero;
    // snprintf would cut a longer one.
    char szBroken[128];
    std::snprintf(szBroken, sizeof(szBroken), "%s_broken", machine.typeName.GetText());
    machine.model->SetMeshVisible(machine.typeName.GetText(), !broken);
    machine.model->SetMeshVisible(szBroken, broken);
}

// Takes the caller's pointer by reference and clears it before the kill, so code reached from Kill
// already finds no point. A second call does nothing.
void KillPoint(CSmartPoint*& pPoint)
{
    if (!pPoint)
        return;
    CSmartPoint* pOld = pPoint;
    pPoint = nullptr;
    pOld->Kill();
}

void InitMachine(CDynamicCollisionEntity& machine, bool& broken, const STDrinkMachineRules& rules,
                 const char* pszTypeName)
{
    // The qualified call runs the base body directly. A virtual call would come back through
    // CDrinkMachine::Init and recurse without end; the same holds for the other base calls in
    // these helpers.
    machine.CDynamicCollisionEntity::Init(pszTypeName);
    if (machine.model)
    {
        machine.model->SetReceiveShadowFactor(RECEIVE_SHADOW);
        machine.model->SetOutlineWidth(OUTLINE_WIDTH);
        machine.model->SetReceiveShadowFactor(rules.receiveShadow);
    }
    broken = false;
    ShowBrokenMesh(machine, broken);
}

// Runs whenever the machine takes its cells and again on a restore, so the point is rebuilt from
// the current position and rotation.
void CreateUsePoint(CDynamicCollisionEntity& machine, CSmartPoint*& pPoint,
                    const STDrinkMachineRules& rules)
{
    // A replaced point goes for good: killed as a floor's own entity it would only hide, and
    // the next restore would bring it back beside the new one.
    if (pPoint)
        pPoint->fromFloorFile = false;
    KillPoint(pPoint);
    const CVector3D at = WorldPoint(machine, CVector3D(0.0f, 0.0f, rules.pointAhead));
    // Points from the use point back to the machine, flattened to the floor. For an unrotated,
    // unscaled soda machine at the origin, the point is at (0, 0, 24) and the direction becomes
    // (0, 0, -1).
    CVector3D toMachine = (machine.position - at).CutY();
    toMachine.Normalize();
    pPoint = PlaceSmartPoint(machine.device, machine.floor, rules.pointName,
                             at + CVector3D(0.0f, 1.0f, 0.0f), toMachine);
    // The point shares the machine's mark, so a kill treats both alike: hidden for a floor's own,
    // gone for one made in play.
    pPoint->fromFloorFile = machine.fromFloorFile;
}

void KillMachine(CDynamicCollisionEntity& machine, CSmartPoint*& pPoint)
{
    // A floor's own machine killed in play keeps its point: the kill's leaving of the cells
    // must not take it along.
    const bool keep = !CGameWorld::GetInstance()->editorEnabled && machine.fromFloorFile;
    // LeaveTiles kills whatever usePoint holds. With the pointer set aside it finds null, and once
    // put back it lets the next CreateUsePoint find the old point and remove it for good.
    CSmartPoint* pKept = keep ? pPoint : nullptr;
    if (keep)
        pPoint = nullptr;
    machine.CDynamicCollisionEntity::Kill();
    if (keep)
        pPoint = pKept;
    else
        KillPoint(pPoint);
}

// UpdateMachine asks this on each update while the player is on the machine's floor, so the cheap
// tests come first and the walk over the floor's entities last.
bool CanPlayerUse(CDynamicCollisionEntity& machine, CSmartPoint* pPoint,
                  const STDrinkMachineRules& rules)
{
    CGameWorld* pWorld = CGameWorld::GetInstance();
    CPlayer* pPlayer = pWorld->player;
    if (!pPoint || !machine.floor || machine.burning ||
        CGameStateManager::GetInstance()->m_powerOff || !pPlayer || IsTimelineBlockingInteraction())
        return false;
    if (rules.soda)
    {
        const double now = CGameWorld::GetInstance()->playSeconds;
        // The second test covers a play clock that has gone back: with a last use at 100 and now
        // at 5, the difference of -95 is below the interval, yet the machine stays usable.
        if (now - machine.lastUseTime < MACHINE_USE_INTERVAL && now >= machine.lastUseTime)
            return false;
    }
    else if (pPlayer->IsCoffeeBoosted())
        return false;
    const CVector3D& point = pPoint->position;
    // Height is left out, since the point is placed 1 unit above the machine's base. At exactly 8
    // units the player is already too far.
    const float dx = pPlayer->position.x - point.x;
    const float dz = pPlayer->position.z - point.z;
    if (dx * dx + dz * dz >= USE_REACH_SQUARED)
        return false;
    for (auto* pEntry = machine.floor->entitiesByName.GetHead(); pEntry; pEntry = pEntry->next)
    {
        CBaseEntity* pOther = pEntry->value;
        if (!pOther || pOther == pPlayer || pOther == &machine || pOther == pPoint ||
            !pOther->IsAlive() || pOther->noCollision || pOther->hidden)
            continue;
        // The squares are added, not the distances: a radius of 6 gives 36 + 100 = 136, so an
        // entity blocks the point when its centre is nearer than about 11.7 units. Height counts
        // here.
        const float r = pOther->GetRadius();
        if (CVector3D::SqrDist(pOther->position, point) < r * r + POINT_CLEARANCE_SQUARED)
            return false;
    }
    return true;
}

void UpdateMachine(CDynamicCollisionEntity& machine, float dt)
{
    machine.CDynamicCollisionEntity::Update(dt);
    CGameWorld* pWorld = CGameWorld::GetInstance();
    CPlayer* pPlayer = pWorld->player;
    if (machine.floor != pWorld->currentScenario || !pPlayer || !machine.CanInteract())
        return;
    // Offers the machine to the player as his target. If two machines qualify in the same frame,
    // the one updated later overwrites the first.
    pPlayer->targetName = machine.name;
    pPlayer->promptAnchor = USE_HINT_ANCHOR;
}

void PutPlayerAtPoint(CSmartPoint* pPoint, bool alsoRendered)
{
    CPlayer* pPlayer = CGameWorld::GetInstance()->player;
    if (!pPlayer || !pPoint)
        return;
    // The point faces the machine, so the step brings him closer: 24 - 1.5 = 22.5 units from the
    // soda machine's origin.
    pPlayer->SetPositionNow(pPoint->position + pPoint->facing * USE_STEP);
    pPlayer->heading = pPoint->facing;
    pPlayer->SetDirection(pPoint->facing);
    if (alsoRendered)
        pPlayer->renderedFacing = pPoint->facing;
}

// Gives the effects of breaking but leaves the broken flag and the meshes alone; HitMachine
// changes those after the call.
void BreakMachine(CDynamicCollisionEntity& machine)
{
    machine.ShakeCamera(BREAK_SHAKE_AMPLITUDE, BREAK_SHAKE_SECONDS);
    const CVector3D from = WorldPoint(machine, MACHINE_DEBRIS_POINT);
    // From the machine's origin out through the debris point, so that the pieces fly away from the
    // body.
    CVector3D direction = from - machine.position;
    direction.Normalize();
    ArmEarlyGameOver(CGameStateManager::GetInstance()->m_assetsCountdown);
    PlayGroupAt(SOUND_GROUP_FURNITURE_BREAK, &machine);
    PlayGroupAt(SOUND_GROUP_GLASS_BREAK, &machine);
    SpawnMachineDebris(DebrisSpawner::HasInstance() ? DebrisSpawner::GetInstance() : nullptr,
                       machine.typeName, from, direction);
}

void HitMachine(CDynamicCollisionEntity& machine, bool& broken, float amount)
{
    // Shake and rumble come before the tests below, so a blow on a broken machine or within the
    // cooldown is still felt.
    machine.ShakeCamera(HIT_SHAKE_AMPLITUDE, HIT_SHAKE_SECONDS);
    if (machine.device)
        machine.device->SetVibration(0, RUMBLE_SECONDS, RUMBLE_LEFT, RUMBLE_RIGHT);
    if (broken)
        return;
    const double now = CGameWorld::GetInstance()->playSeconds;
    if (now - machine.lastHitTime < MACHINE_HIT_COOLDOWN && now >= machine.lastHitTime)
        return;
    PlayGroupAt(SOUND_GROUP_GENERIC_HIT, &machine);
    machine.health -= amount;
    // Written for counted blows alone, so quick blows don't prolong the cooldown: of blows at 1.0,
    // 1.15 and 1.3 seconds, the first and third count.
    machine.lastHitTime = now;
    // Breaks below half health, not at zero. From 100, two blows of 25 leave 50 and the machine
    // holds; the next one breaks it.
    if (machine.health < machine.maxHealth * 0.5f)
    {
        machine.BreakIntoPieces();
        broken = true;
        ShowBrokenMesh(machine, broken);
    }
}

void ActivateMachine(CDynamicCollisionEntity& machine, const STDrinkMachineRules& rules)
{
    machine.AddToScene();
    // The rails stay in the list between activations, so a second set is not made. Their ends are
    // world points taken here, so the machine must stand in its final place by its first
    // activation.
    if (machine.rails.GetCount() > 0)
        return;
    const float back = -RAIL_SIDE;
    const float front = rules.railFront;
    auto rail = [&machine](const CVector3D& a, const CVector3D& b)
    {
        CRail* pRail = new CRail(WorldPoint(machine, a), WorldPoint(machine, b), &machine);
        machine.rails.PushBack(pRail);
        return pRail;
    };
    rail(CVector3D(RAIL_SIDE, RAIL_HEIGHT, back), CVector3D(RAIL_SIDE, RAIL_HEIGHT, front));
    rail(CVector3D(-RAIL_SIDE, RAIL_HEIGHT, front), CVector3D(-RAIL_SIDE, RAIL_HEIGHT, back));
    // The front, toward the use point, is reached only along the rails from a side.
    rail(CVector3D(RAIL_SIDE, RAIL_HEIGHT, front), CVector3D(-RAIL_SIDE, RAIL_HEIGHT, front))
        ->coverEntry = false;
}

// The use point comes last because it is computed from the position and floor that the base
// restore leaves.
void RestoreMachine(CDynamicCollisionEntity& machine, bool& broken, CSmartPoint*& pPoint,
                    const STDrinkMachineRules& rules)
{
    machine.CDynamicCollisionEntity::RestoreSpawnState();
    broken = false;
    ShowBrokenMesh(machine, broken);
    CreateUsePoint(machine, pPoint, rules);
}

CKvoString InteractAction(CBaseEntity* pUser, const STDrinkMachineRules& rules)
{
    if (IsPlayer(pUser))
        return CKvoString("usemachine");
    return CKvoString(rules.workerAction);
}
} // namespace

CDrinkMachine::CDrinkMachine(const STDrinkMachineRules& machineRules) : rules(machineRules)
{
    // Sturdy, hit by melee blows, and in the camera's way.
    health = 100.0f;
    maxHealth = 100.0f;
    heightOffset = 0.0f;
    meleeTarget = true;
    cameraObstacle = true;
}

CSodaMachine::CSodaMachine() : CDrinkMachine(SODA) {}

CCoffeeMachine::CCoffeeMachine() : CDrinkMachine(COFFEE) {}

// Each operation is the shared body with the machine's rules.
void CDrinkMachine::Init(const char* pszTypeName)
{
    InitMachine(*this, broken, rules, pszTypeName);
}

void CDrinkMachine::Kill()
{
    KillMachine(*this, usePoint);
}

void CDrinkMachine::Update(float dt)
{
    UpdateMachine(*this, dt);
}

bool CDrinkMachine::CanInteract()
{
    return CanPlayerUse(*this, usePoint, rules);
}

void CDrinkMachine::Interact()
{
    PutPlayerAtPoint(usePoint, rules.soda);
}

CKvoString CDrinkMachine::GetInteractAction(CBaseEntity* pUser)
{
    return InteractAction(pUser, rules);
}

void CDrinkMachine::BreakIntoPieces()
{
    BreakMachine(*this);
}

// Attacker and origin of the blow are ignored; the amount alone matters.
void CDrinkMachine::TakeHit(float damage, CBaseEntity*, const CVector3D&)
{
    HitMachine(*this, broken, damage);
}

void CDrinkMachine::OccupyCurrentTile()
{
    CDynamicCollisionEntity::OccupyCurrentTile();
    // Replaces an earlier point, so the point follows a machine that takes its cells in a new
    // place.
    CreateUsePoint();
}

void CDrinkMachine::LeaveTiles()
{
    CDynamicCollisionEntity::LeaveTiles();
    KillPoint(usePoint);
}

void CDrinkMachine::Activate()
{
    ActivateMachine(*this, rules);
}

void CDrinkMachine::RestoreSpawnState()
{
    RestoreMachine(*this, broken, usePoint, rules);
}

// Accepts whatever area is asked about, so a machine's placement is not refused here because of
// what stands there.
bool CDrinkMachine::CanOccupyArea(const CVector3D&, const CVector3D&, bool)
{
    return true;
}

// The leading :: in the body is needed: inside the class the plain name finds this member, which
// hides the free function and takes no arguments. ShowBrokenMesh below does the same.
void CDrinkMachine::CreateUsePoint()
{
    ::CreateUsePoint(*this, usePoint, rules);
}

void CDrinkMachine::ShowBrokenMesh()
{
    ::ShowBrokenMesh(*this, broken);
}
