/*
 * A pistol or gun shot: it flies in a straight line, one segment per frame, and explodes where
 * it stops: at the wall its muzzle is hidden behind, at the first character in its way, or at
 * its end point. The blast blows up characters and breaks light objects around it.
 */
#include "props/PooledEffects.h"

#include "V7R/IModel.h"
#include "V7R/IRenderDevice.h"
#include "ai/core/AIBase.h"
#include "ai/core/AIBehaviour.h"
#include "sound/SoundGroupManager.h"
#include "entities/CharacterEntity.h"
#include "player/Player.h"
#include "props/Vehicles.h"
#include "shared/maths/MathHelpers.h"
#include "story/TimeLineManager.h"
#include "world/GameWorld.h"
#include "floor/Quad.h"
#include "floor/Scenario.h"
#include "sound/SoundGroups.h"
#include "story/kit/StorySettings.h"

#include <cmath>
#include <cstring>
#include <iterator>
#include <V7R/RenderValues.h>

namespace
{
constexpr const char* MODEL_FILE = "models/shot/shot.cds";
constexpr float SHOT_RADIUS = 4.0f;
// The trails start with the shot and drift along it.
constexpr float TRAIL_SCALE = 1000.0f;
constexpr float TRAIL_DRIFT = 3.0f;
// The blast.
constexpr float BLAST_SCALE = 100.0f;
constexpr float BLAST_NOISE = 200.0f;
constexpr float SHAKE_AMPLITUDE = 6.0f;
constexpr float SHAKE_SECONDS = 0.25f;
constexpr float RUMBLE_SECONDS = 0.25f;
// Characters are looked for at most this often (clock seconds), ahead of the shot by this
// many frames, with this margin on their radius.
constexpr float CHARACTER_TEST_INTERVAL = 0.05f;
// Widens each search beyond the current step: with steps of 5 units and the shot now at 20, the
// search reaches 35.
constexpr float LOOK_AHEAD_FRAMES = 3.0f;
constexpr float CHARACTER_MARGIN = 4.0f;
// The player's shot alerts the characters this close to it (squared).
constexpr float ALERT_RANGE_SQUARED = 900.0f;
// The blast harms characters of these kinds and breaks other objects below this kind.
constexpr int LAST_CHARACTER_KIND = 3;
// Compared with the kind's number, after characters have been dealt with. A type name containing
// "crystal" gets past this limit.
constexpr int FIRST_UNBREAKABLE_KIND = 6;
// Spared by the blast whatever their kind.
constexpr const char* NEVER_BROKEN[] = {"arnold_final", "firezone"};
constexpr const char* SURVIVE_BLAST[] = {"cables", "cupboard", "tvsurveillance"};

bool IsOneOf(const CKvoString& typeName, const char* const* names, size_t count)
{
    for (size_t i = 0; i < count; ++i)
        if (typeName == names[i])
            return true;
    return false;
}

// The player counts whatever his number is; the others must lie between 1 and 3.
bool IsCharacterKind(EEntityKind kind)
{
    const int k = static_cast<int>(kind);
    return kind == EEntityKind::Player || (k >= 1 && k <= LAST_CHARACTER_KIND);
}

// Anything that is not a character counts as vulnerable, so a plain object in the way also sets
// the shot off.
bool IsInvulnerable(CBaseEntity* pEntity)
{
    auto* pCharacter = dynamic_cast<CCharacterEntity*>(pEntity);
    return pCharacter && pCharacter->IsInvulnerable();
}

// The ambush keeps the blast harmless until it has moved past its opening.
bool IsAmbushOpening()
{
    // Explode skips only the harm to the surroundings for this; the fireball, the sound and the
    // removal of the shot still follow.
    return StorySetting(EStorySetting::AmbushBlastHarmless);
}

} // namespace

CShot::CShot()
{
    rotationMode = 3; // turns along its flight at once
    castsShadow = false;
}

void CShot::Init(const char* pszTypeName)
{
    CBaseEntity::Init(pszTypeName);
    LoadModelFile(MODEL_FILE);
    if (model)
    {
        model->SetCastsShadow(false);
    }
    radius = SHOT_RADIUS;
}

// Clears what a reused shot would carry over from its last flight. The trail handles are merely
// forgotten here; StopEffects is what ends the effects themselves.
void CShot::ResetForPool()
{
    path = STProjectilePath();
    killed = false;
    for (int& handle : trailEffects)
        handle = -1;
    shooterName = "";
    explosive = false;
    lastTestClock = 0.0f;
    lastTestPoint = CVector3D(0.0f, 0.0f, 0.0f);
}

void CShot::StopEffects()
{
    CBaseEntity::StopEffects();
    IFXManager* pEffects = device ? device->GetFXManager() : nullptr;
    for (int& handle : trailEffects)
    {
        // A negative handle means no trail. Each slot is emptied even without an effects manager,
        // so a second call finds nothing left to kill.
        if (handle >= 0 && pEffects)
            pEffects->KillEffect(handle);
        handle = -1;
    }
}

// The shooter is kept by name and looked up at each use, so a shot that outlives him gets null
// instead of a stale pointer. A hidden shooter also gives null, and callers must allow for that.
CBaseEntity* CShot::FindShooter()
{
    CGameWorld* pWorld = CGameWorld::GetInstance();
    if (!pWorld->currentScenario || shooterName.GetLength() == 0)
        return nullptr;
    CBaseEntity* pShooter = pWorld->FindEntity(shooterName.GetText(), false);
    return pShooter && !pShooter->hidden ? pShooter : nullptr;
}

// Tests the stretch from the shooter's own position to the start of the path, which the flight
// itself never covers. Each leaf is checked as a whole before its polygons are ray cast.
bool CShot::IsMuzzleBehindWall(CBaseEntity* pShooter)
{
    CScenario* pFloor = CGameWorld::GetInstance()->currentScenario;
    if (!pFloor)
        return false;
    for (auto* p = pFloor->quadLeaves.GetHead(); p; p = p->next)
        if (p->value->IntersectsSegment(pShooter->position, path.start) &&
            CScenario::RayCastPolygonList(p->value->polygons, pShooter->position, path.start,
                                          nullptr, false, CScenario::SURFACE_ALL, nullptr))
            return true;
    return false;
}

void CShot::UpdateMovement()
{
    const float dt = frameTime;
    // Zero distance marks the first step. A frame with no elapsed time leaves it at zero and this
    // block runs again, so the trails are guarded by their handle against starting twice.
    if (path.travelled == 0.0f)
    {
        lastTestClock = 0.0f;
        lastTestPoint = path.start;
        CBaseEntity* pShooter = FindShooter();
        if (pShooter && !killed && IsMuzzleBehindWall(pShooter))
        {
            // Leaves before the trails are started and before the shot moves.
            Explode();
            return;
        }
        if (!killed && trailEffects[0] < 0)
        {
            const CVector3D drift = heading * TRAIL_DRIFT;
            CGameWorld* pWorld = CGameWorld::GetInstance();
            trailEffects[0] = pWorld->SpawnEffect(path.start, EFFECT_FLARE_TRAIL, TRAIL_SCALE,
                                                  nullptr, &drift, nullptr);
            trailEffects[1] = pWorld->SpawnEffect(path.start, EFFECT_GLOW_TRAIL_RISING, TRAIL_SCALE,
                                                  nullptr, &drift, nullptr);
        }
    }

    path.travelled += SPEED * dt;
    const CVector3D next = path.start + heading * path.travelled;
    const CVector3D ahead = next + heading * (SPEED * dt * LOOK_AHEAD_FRAMES);
    // Checked before the search for characters, so on its last step the shot goes off at the end
    // point without looking for anyone. The distance is cut back so it never passes the path's
    // length.
    if (path.travelled >= path.length)
    {
        path.travelled = path.length;
        SetPositionNow(path.end);
        if (!killed)
            Explode();
        return;
    }

    const double now = CGameWorld::GetInstance()->playSeconds;
    // Explosive shots skip the whole block: they neither stop at characters nor alert anyone, and
    // fly on to their end point.
    if (!explosive && now - lastTestClock >= CHARACTER_TEST_INTERVAL)
    {
        CBaseEntity* pShooter = FindShooter();
        CVector3D hit;
        CBaseEntity* pHit = FindCharacterOnSegment(pShooter, ahead, hit);
        bool exploded = false;
        if (pHit && !IsInvulnerable(pHit))
        {
            // The search works on flattened points, so the hit has no usable height; the shot's
            // own flight height is used instead.
            SetPositionNow(CVector3D(hit.x, ahead.y, hit.z));
            Explode();
            exploded = true;
        }
        lastTestClock = now;
        // The next search starts from here and not from the look-ahead point. Successive segments
        // therefore overlap and leave no gap between tests.
        lastTestPoint = next;
        CPlayer* pPlayer = CGameWorld::GetInstance()->player;
        // The alert also goes out on the frame the shot explodes, which is why the return waits
        // until after it.
        if (pPlayer && pShooter == pPlayer)
            AlertAround(next);
        if (exploded)
            return;
    }

    SetPositionNow(next);
    // Yaw from the heading: flight along +z gives 0, along +x a quarter turn.
    rotation.y = std::atan2(heading.x, heading.z);
    SetRotationNow(rotation);
}

// Height is ignored throughout. Returns null when nothing is in the way, and writes the hit point
// only when it returns an entity.
CBaseEntity* CShot::FindCharacterOnSegment(CBaseEntity* pShooter, const CVector3D& to,
                                           CVector3D& hit)
{
    CGameWorld* pWorld = CGameWorld::GetInstance();
    CScenario* pFloor = pWorld->currentScenario;
    if (!pFloor)
        return nullptr;
    const CVector3D from = Flat(lastTestPoint);
    CBaseEntity* pNearest = nullptr;
    float nearest = 0.0f;
    for (auto* p = pFloor->entitiesByName.GetHead(); p; p = p->next)
    {
        CBaseEntity* pEntity = p->value;
        if (pEntity->hidden || pEntity == pShooter || pEntity == this || !pEntity->IsAlive() ||
            (!pWorld->editorEnabled && pEntity->IgnoresCollisionWith(this)))
            continue;
        CVector3D point;
        // A character of radius 3 is hit within 7 units of the segment.
        if (!SegmentSphereIntersect(from, Flat(to), Flat(pEntity->renderedPosition),
                                    pEntity->GetRadius() + CHARACTER_MARGIN, &point))
            continue;
        // Nearest is judged by the distance to the entity's centre, not to the point where the
        // segment meets it.
        const float distance = CVector3D::SqrDist(Flat(pEntity->renderedPosition), from);
        if (!pNearest || distance < nearest)
        {
            pNearest = pEntity;
            nearest = distance;
            hit = point;
        }
    }
    return pNearest;
}

// Reaches 30 units over the ground, since 900 is the square. It reports the player as the enemy
// seen, so it must be called only for his shots.
void CShot::AlertAround(const CVector3D& point)
{
    CGameWorld* pWorld = CGameWorld::GetInstance();
    CScenario* pFloor = pWorld->currentScenario;
    if (!pFloor)
        return;
    for (auto* p = pFloor->entitiesByName.GetHead(); p; p = p->next)
    {
        CBaseEntity* pEntity = p->value;
        if (pEntity->hidden || !pEntity->IsAlive() || !pEntity->ai ||
            !pEntity->ai->currentBehaviour || !pEntity->ai->currentBehaviour->CanPerceive())
            continue;
        if (CVector3D::SqrDist(Flat(pEntity->position), Flat(point)) < ALERT_RANGE_SQUARED)
            pEntity->ai->OnEnemySeen(pWorld->player);
    }
}

// The helicopter case comes first and replaces the ordinary blast. With no current floor nothing
// happens and the shot is not killed; BlastSurroundings relies on this check, as it uses the floor
// untested.
void CShot::Explode()
{
    CGameWorld* pWorld = CGameWorld::GetInstance();
    if (!pWorld->currentScenario)
        return;
    CBaseEntity* pShooter = FindShooter();
    const bool byPlayer = pShooter && pShooter == pWorld->player;
    // When the helicopter is found, the fall is its own affair: nothing around is harmed, and the
    // explosion sound, pad rumble and noise below are skipped.
    if (explosive && byPlayer && StorySetting(EStorySetting::HelicopterFallsWhenShot))
        if (auto* pHelicopter = dynamic_cast<CHelicopter*>(pWorld->FindEntity("HELICOPTER", false)))
        {
            pHelicopter->OnShotHit();
            pWorld->SpawnEffect(position, EFFECT_FIREBALL, BLAST_SCALE, nullptr, nullptr, nullptr);
            pWorld->SpawnEffect(position, EFFECT_SMOKE_CLOUD, BLAST_SCALE, nullptr, nullptr,
                                nullptr);
            ShakeCamera(SHAKE_AMPLITUDE, SHAKE_SECONDS);
            Kill();
            return;
        }

    if (!IsAmbushOpening())
        BlastSurroundings(pShooter);

    pWorld->SpawnEffect(position, EFFECT_FIREBALL, BLAST_SCALE, nullptr, nullptr, nullptr);
    pWorld->SpawnEffect(position, EFFECT_SMOKE_CLOUD, BLAST_SCALE, nullptr, nullptr, nullptr);
    Kill();
    PlayGroupAt(SOUND_GROUP_EXPLOSION, this);
    if (byPlayer)
        pWorld->VibratePad(RUMBLE_SECONDS);
    // This setting silences the noise that MakeNoise reports and also drops the camera shake; the
    // explosion sound has already been played.
    if (!StorySetting(EStorySetting::BlastsMakeNoNoise))
    {
        pWorld->MakeNoise(position, BLAST_NOISE, pShooter);
        ShakeCamera(SHAKE_AMPLITUDE, SHAKE_SECONDS);
    }
}

void CShot::BlastSurroundings(CBaseEntity* pShooter)
{
    CKvoDList<CBaseEntity*> around;
    CGameWorld::GetInstance()->currentScenario->CollectEntitiesInRadius(
        position, BLAST_RADIUS, CScenario::FILTER_ALL, around, false, this, false);
    // The walk goes over this separate list, so killing an object does not disturb the list being
    // walked.
    for (auto* p = around.GetHead(); p; p = p->next)
    {
        CBaseEntity* pEntity = p->value;
        // Spares the shooter and all of his kind. When the shooter is not found, nobody is spared
        // on this ground.
        if (pShooter && pEntity->kind == pShooter->kind)
            continue;
        // Only zombies are checked here; characters of other kinds go on to BlowToPieces even when
        // invulnerable.
        if (pEntity->kind == EEntityKind::Zombie && IsInvulnerable(pEntity))
            continue;
        if (IsCharacterKind(pEntity->kind))
        {
            if (auto* pCharacter = dynamic_cast<CCharacterEntity*>(pEntity))
                pCharacter->BlowToPieces(position, pShooter);
            // A character kind never reaches the breaking of objects below, even if the cast
            // fails.
            continue;
        }
        const bool breakable = static_cast<int>(pEntity->kind) < FIRST_UNBREAKABLE_KIND ||
                               std::strstr(pEntity->typeName.GetText(), "crystal");
        if (!breakable || IsOneOf(pEntity->typeName, NEVER_BROKEN, std::size(NEVER_BROKEN)) ||
            IsOneOf(pEntity->typeName, SURVIVE_BLAST, std::size(SURVIVE_BLAST)))
            continue;
        // Breaking comes before the kill, as pieces are made from the object's own state; CSofa
        // uses its type name and position.
        pEntity->BreakIntoPieces();
        pEntity->Kill();
    }
}
