/*
 * The helicopter's guns: while its firing flag is set it fires from its two muzzles in turn,
 * each shot a tracer from a ring of twenty records that flies for a tenth of a second, drawn
 * as a fading streak, and at its end hits the first character on its way in the floor's
 * order: zombies and office workers die, the player only in the roof battle and not in deep
 * cover.
 */
#include "props/Vehicles.h"

#include "ai/zombies/Zombie.h"
#include "entities/CharacterEntity.h"
#include "entities/Rail.h"
#include "floor/Scenario.h"
#include "shared/Random.h"
#include "shared/maths/MathHelpers.h"
#include "sound/SoundGroupManager.h"
#include "sound/SoundGroups.h"
#include "story/GameStateManager.h"
#include "story/StoryStates.h"
#include "world/GameWorld.h"

#include "V7R/IRenderDevice.h"
#include "V7R/RenderValues.h"

#include <algorithm>

namespace
{
constexpr float SHOT_INTERVAL = 0.05f;
constexpr float ROOF_BATTLE_SHOT_INTERVAL = 0.1f;
constexpr float SHOT_SHAKE_AMPLITUDE = 2.0f;
constexpr float SHOT_SHAKE_SECONDS = 0.1f;
const CVector3D LEFT_MUZZLE(-35.0f, 50.0f, 60.0f);
const CVector3D RIGHT_MUZZLE(25.0f, 50.0f, 60.0f);
constexpr float MUZZLE_FLASH_SCALE = 0.5f;
constexpr float SHOT_REACH = 400.0f;
// A tracer lives 1 / TRACER_RATE seconds.
constexpr float TRACER_RATE = 10.0f;
const float TRACER_COLOUR[4] = {0.9f, 0.9f, 0.25f, 0.1f};
constexpr float TRACER_HALF_WIDTH = 1.0f;
// The five streaks of a tracer, as parts of the way it has come.
const float TRACER_STREAKS[] = {0.0f, 0.25f, 0.5f, 0.75f, 1.0f};
// The hit test runs at this height, with this margin on each character's radius.
constexpr float HIT_HEIGHT = 10.0f;
constexpr float HIT_MARGIN = 10.0f;
// In the roof battle two zombies in three burst.
constexpr int BURST_ODDS = 3;
// Cover whose way has a z at most this shields the player.
constexpr float SHIELDING_COVER_Z = -0.5f;
// Ricochet dust rises only over the roof, this far up.
constexpr float DUST_EDGE_X = 314.0f;
constexpr float DUST_RISE = 5.0f;
constexpr float DUST_SCALE = 1.0f;

bool InRoofBattle()
{
    return CGameStateManager::GetInstance()->m_state == STORY_STATE_ROOF_BATTLE;
}

void Burst(CBaseEntity* pEntity)
{
    pEntity->BreakIntoPieces();
    pEntity->Kill();
}
} // namespace

void CHelicopter::UpdateShots(float dt)
{
    if (approaching)
    {
        shotTimer = std::max(shotTimer - dt, 0.0f);
        if (shotTimer == 0.0f)
        {
            shotTimer = InRoofBattle() ? ROOF_BATTLE_SHOT_INTERVAL : SHOT_INTERVAL;
            FireShot();
            ShakeCamera(SHOT_SHAKE_AMPLITUDE, SHOT_SHAKE_SECONDS);
        }
    }
    for (STTracerShot& shot : shots)
        if (shot.owner)
            FlyTracer(shot, dt);
}

void CHelicopter::FireShot()
{
    CVector3D muzzle;
    LocalToWorld(muzzle, leftMuzzle ? LEFT_MUZZLE : RIGHT_MUZZLE);
    PlayGroupAt(SOUND_GROUP_CHOPPER_SHOT, this);
    CGameWorld* pWorld = CGameWorld::GetInstance();
    pWorld->SpawnEffect(muzzle, EFFECT_FIREBALL_SMALL, MUZZLE_FLASH_SCALE, nullptr, nullptr,
                        nullptr);
    leftMuzzle = !leftMuzzle;
    // All twenty in flight: the shot sounds and flashes, but no tracer flies.
    for (int looked = 0; looked < SHOT_COUNT; ++looked)
    {
        const int index = (nextShot + looked) % SHOT_COUNT;
        STTracerShot& shot = shots[index];
        if (shot.owner)
            continue;
        CVector3D end = muzzle + renderedFacing * SHOT_REACH;
        end.y = 0.0f;
        if (pWorld->currentScenario)
        {
            CVector3D hit;
            if (pWorld->currentScenario->RayCast(muzzle, end, &hit, nullptr, false,
                                                 CScenario::SURFACE_ALL, nullptr))
                end = hit;
        }
        shot.owner = device ? device : pWorld->renderDevice;
        shot.start = muzzle;
        shot.end = end;
        shot.direction = end - muzzle;
        shot.direction.Normalize();
        shot.progress = 0.0f;
        nextShot = (index + 1) % SHOT_COUNT;
        return;
    }
}

void CHelicopter::FlyTracer(STTracerShot& shot, float dt)
{
    shot.progress += TRACER_RATE * dt;
    const float along = std::clamp(shot.progress, 0.0f, 1.0f);
    const CVector3D head = shot.start + (shot.end - shot.start) * along;
    CVector3D across(-shot.direction.z, 0.0f, shot.direction.x);
    across.Normalize();
    across = across * TRACER_HALF_WIDTH;
    const float come = (head - shot.start).GetMagnitude();
    if (IRenderDevice* pDevice = shot.owner)
        for (float part : TRACER_STREAKS)
        {
            const CVector3D tail = head - shot.direction * (part * come);
            const CVector3D a = head + across, b = head - across;
            const CVector3D c = tail - across, d = tail + across;
            pDevice->AddFilledTriangle(&a, &b, &c, TRACER_COLOUR);
            pDevice->AddFilledTriangle(&a, &c, &d, TRACER_COLOUR);
        }
    if (shot.progress < 1.0f)
        return;
    if (CGameWorld::GetInstance()->currentScenario)
    {
        HitAlongTracer(shot);
        PlayGroupAt(SOUND_GROUP_RICOCHET,
                    CGameWorld::GetInstance()->FindEntity("HELICOPTER", false));
        if (head.x > -DUST_EDGE_X && head.x < DUST_EDGE_X)
            CGameWorld::GetInstance()->SpawnEffect(head + CVector3D(0.0f, DUST_RISE, 0.0f),
                                                   EFFECT_SMOKE_PUFF_FAINT, DUST_SCALE, nullptr,
                                                   nullptr, nullptr);
    }
    shot.owner = nullptr;
}

void CHelicopter::HitAlongTracer(const STTracerShot& shot)
{
    CGameWorld* pWorld = CGameWorld::GetInstance();
    const CVector3D from(shot.start.x, HIT_HEIGHT, shot.start.z);
    const CVector3D to(shot.end.x, HIT_HEIGHT, shot.end.z);
    CBaseEntity* pHit = nullptr;
    for (auto* p = pWorld->currentScenario->entitiesByName.GetHead(); p && !pHit; p = p->next)
    {
        CBaseEntity* pEntity = p->value;
        if (!pEntity || pEntity->killed || pEntity->hidden || pEntity->health <= 0.0f ||
            (!pWorld->editorEnabled && pEntity->IgnoresCollisionWith(nullptr)))
            continue;
        const CVector3D centre(pEntity->renderedPosition.x, HIT_HEIGHT,
                               pEntity->renderedPosition.z);
        CVector3D point;
        if (SegmentSphereIntersect(from, to, centre, pEntity->GetRadius() + HIT_MARGIN, &point))
            pHit = pEntity;
    }
    if (!pHit)
        return;
    switch (pHit->kind)
    {
    case EEntityKind::Zombie:
        if (pHit->burning || (InRoofBattle() && KvoRand() % BURST_ODDS != 0))
            Burst(pHit);
        else
        {
            CZombie::KillWithImpact(dynamic_cast<CZombie*>(pHit), shot.start);
            pHit->health = 0.0f;
        }
        break;
    case EEntityKind::OfficeWorker:
        Burst(pHit);
        break;
    case EEntityKind::Player:
        if (InRoofBattle())
            if (auto* pPlayer = dynamic_cast<CCharacterEntity*>(pHit))
            {
                const bool bShielded =
                    pPlayer->cover && pPlayer->cover->direction.z <= SHIELDING_COVER_Z;
                if (!bShielded)
                    pPlayer->BlowToPieces(shot.end, this);
            }
        break;
    default:
        break;
    }
}
