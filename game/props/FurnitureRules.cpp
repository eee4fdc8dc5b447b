/*
 * The rules the light furniture shares (see FurnitureRules.h).
 */
#include "props/FurnitureRules.h"

#include "V7R/IModel.h"
#include "entities/BaseEntity.h"
#include "entities/EntityKind.h"
#include "shared/maths/Obb.h"
#include "player/Player.h"
#include "shared/Random.h"
#include "shared/maths/MathHelpers.h"
#include "story/GameStateManager.h"
#include "world/GameWorld.h"
#include "floor/Scenario.h"
#include "floor/Tile.h"
#include "story/StoryStates.h"

#include <cstring>

namespace
{
constexpr float BLOW_SHAKE_AMPLITUDE = 5.0f;
constexpr float BLOW_SHAKE_SECONDS = 0.1f;
// A knocked object flies away from the blow, a little upward, with this much force.
constexpr float BLOW_FORCE = 150.0f;
constexpr float BLOW_LIFT = 10.0f;
// How much higher a flight starts.
constexpr float FLIGHT_LIFT = 10.0f;
// Spins about x and y, settles about x and z, and rests on its side.
constexpr int SPIN_X_Y = 3;
constexpr int SETTLE_X_Z = 5;
constexpr float QUARTER_TURN = 1.57f;
// A slow-turning prop turns at least this fast in flight, so it comes to rest on its side
// soon after it lands instead of rocking on the floor.
constexpr float SETTLE_TURN_SPEED = 10.0f;
// The game-over countdowns run this long, armed only in the first story states.
constexpr float GAME_OVER_SECONDS = 1.0f;
} // namespace

bool IsPlayer(const CBaseEntity* pEntity)
{
    return pEntity && pEntity == static_cast<CBaseEntity*>(CGameWorld::GetInstance()->player);
}

void TakeFurnitureBlow(CBaseEntity& object, float amount, CBaseEntity* pAttacker,
                       const CVector3D& from)
{
    // The cooldown comes first: an ignored blow must leave the object as usable as it was.
    const double now = CGameWorld::GetInstance()->playSeconds;
    if (now - object.lastHitTime < FURNITURE_HIT_COOLDOWN && now >= object.lastHitTime)
        return;
    object.SetUsable(false);
    object.health -= amount;
    object.lastHitTime = now;
    if (IsPlayer(pAttacker))
        object.ShakeCamera(BLOW_SHAKE_AMPLITUDE, BLOW_SHAKE_SECONDS);
    if (object.health <= 0.0f)
    {
        object.BreakIntoPieces();
        object.Kill();
        return;
    }
    object.SetPhysicsEnabled(true);
    CVector3D away = object.position - from;
    away.y = BLOW_LIFT;
    away.Normalize();
    const float dt = object.frameTime > 0.0f ? object.frameTime : 1.0f;
    object.SetForce(away * (BLOW_FORCE / dt));
}

bool CanFurnitureOccupyTile(CTile* pCell)
{
    if (!pCell || pCell->closed)
        return false;
    const int count = pCell->occupants.GetCount();
    return count == 0 ||
           (count == 1 && pCell->occupants.GetHead()->value->kind == EEntityKind::SmartPoint);
}

void RetakeCurrentTile(CBaseEntity& object)
{
    object.LeaveTiles();
    object.OccupyCurrentTile();
}

bool IsDesk(const CBaseEntity* pEntity)
{
    return pEntity && pEntity->kind == EEntityKind::DynamicCollision &&
           std::strstr(pEntity->typeName.GetText(), "desk");
}

CVector3D PutBackPointOnCell(const CTile* pCell)
{
    CVector3D at = pCell->centre;
    for (auto* pNode = pCell->occupants.GetHead(); pNode; pNode = pNode->next)
    {
        CBaseEntity* pDesk = pNode->value;
        if (!IsDesk(pDesk))
            continue;
        at.y = pDesk->position.y;
        if (pDesk->model)
            if (const CObb* pBox = pDesk->model->GetOBB())
                at.y = pBox->centre.y + pBox->ProjectedRadius(CVector3D(0.0f, 1.0f, 0.0f));
    }
    return at;
}

void SpawnFoamHitEffect(CBaseEntity& object, const CVector3D& point)
{
    const CVector3D at(object.renderedPosition.x, point.y, object.renderedPosition.z);
    CGameWorld::GetInstance()->SpawnEffect(at, EFFECT_SMOKE_PUFF, FOAM_HIT_SCALE, nullptr, nullptr,
                                           nullptr);
}

void OnFurnitureFoamHit(CBaseEntity& object, CBaseEntity* pSprayer, const CVector3D& point,
                        const CVector3D& direction)
{
    SpawnFoamHitEffect(object, point);
    object.Push(pSprayer, point - direction * object.GetRadius());
}

void StartSideFlight(CBaseEntity& object, const char* pszUseActions)
{
    object.SetPositionNow(object.position + CVector3D(0.0f, FLIGHT_LIFT, 0.0f));
    object.force = CVector3D(0.0f, 0.0f, 0.0f);
    object.hitCount = 0;
    object.spinFlags = SPIN_X_Y;
    object.settleFlags = SETTLE_X_Z;
    const int pick = KvoRand() % 3;
    object.settleRotation.x = pick == 0 ? 0.0f : (pick == 1 ? QUARTER_TURN : -QUARTER_TURN);
    object.settleRotation.z = KvoRand() % 2 == 0 ? QUARTER_TURN : -QUARTER_TURN;
    if (object.turnSpeed < SETTLE_TURN_SPEED)
        object.turnSpeed = SETTLE_TURN_SPEED;
    object.useActions = pszUseActions;
    object.SetUsable(false);
    // It lands as a usable object, not as a thrown item that vanishes.
    object.killOnLanding = false;
    object.usableOnLanding = true;
}

void SettleAfterPush(CBaseEntity& object, float fRadius)
{
    CScenario* pFloor = CGameWorld::GetInstance()->currentScenario;
    if (!pFloor)
        return;
    CVector3D contact, normal;
    if (pFloor->SweepSphere(object.position, object.position, fRadius, &contact, &normal, true,
                            CScenario::SURFACE_WALLS, nullptr))
    {
        CVector3D slide, clear;
        if (!(object.FindSlidePosition(normal, slide, &object, contact) &&
              object.ResolveEntityOverlaps(&object, slide, clear, nullptr)))
            clear = contact + normal * fRadius;
        CVector3D grounded;
        object.AdjustToFloor(clear, grounded);
        object.SetPosition(grounded);
        return;
    }
    CVector3D clear;
    if (object.ResolveEntityOverlaps(&object, object.position, clear, nullptr))
    {
        CVector3D grounded;
        object.AdjustToFloor(clear, grounded);
        object.SetPosition(grounded);
    }
}

void ArmEarlyGameOver(float& countdown)
{
    const int state = CGameStateManager::GetInstance()->m_state;
    if (state >= 0 && state <= STORY_STATE_AT_DICKS_OFFICE)
        countdown = GAME_OVER_SECONDS;
}

CVector3D RandomFlatDirection()
{
    CVector3D d(RandomFloat(-1.0f, 1.0f), 0.0f, RandomFloat(-1.0f, 1.0f));
    if (d.GetSqrMagnitude() == 0.0f)
        d = CVector3D(0.0f, 0.0f, 1.0f);
    d.Normalize();
    return d;
}

void AttachToDeskUnder(CBaseEntity& object)
{
    CTile* pCell = object.floor ? object.floor->GetTileAt(object.position) : nullptr;
    if (!pCell || pCell->occupants.GetCount() == 0)
        return;
    object.AttachTo(pCell->occupants.GetHead()->value->name.GetText());
    // Riding on the desk, its pose follows the desk's from now on: take that pose at once, so
    // the floor's record of it as loaded is the pose it keeps.
    if (object.attachName.GetLength() > 0)
        object.UpdateModelRotation();
}
