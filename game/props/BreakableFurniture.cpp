/*
 * The rules the breakable furniture shares (see BreakableFurniture.h).
 */
#include "props/BreakableFurniture.h"

#include "entities/CharacterEntity.h"
#include "entities/Debris.h"
#include "entities/DebrisSpawner.h"
#include "entities/DynamicCollisionEntity.h"
#include "entities/KnockBack.h"
#include "entities/Rail.h"
#include "entities/SyncedAction.h"
#include "player/GameCamera.h"
#include "props/FurnitureRules.h"
#include "shared/Random.h"
#include "sound/SoundGroupManager.h"
#include "sound/SoundGroups.h"
#include "story/GameStateManager.h"
#include "world/GameWorld.h"

#include "V7R/IModel.h"
#include "V7R/IRenderDevice.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>

namespace
{
constexpr float HIT_SHAKE_AMPLITUDE = 5.0f;
constexpr float BREAK_SHAKE_AMPLITUDE = 3.0f;
// A cap, not a starting value: a table with 50 health drops to 10 at its first blow, while one
// with 6 keeps its 6.
constexpr float COFFEE_TABLE_HEALTH = 10.0f;
constexpr float RUMBLE_SECONDS = 0.225f;
constexpr int RUMBLE_LEFT = 50000;
constexpr int RUMBLE_RIGHT = 10000;
// Leaves fly from this high above the pot, one to three of them.
const CVector3D LEAF_POINT(0.0f, 20.0f, 0.0f);
constexpr int MAX_LEAVES = 3;
// The glass lies this high in model space.
constexpr float GLASS_HEIGHT = 11.2f;
constexpr float GLASS_MIN_ALPHA = 0.15f;
constexpr float GLASS_COLOUR[3] = {0.5f, 0.5f, 0.7f};
constexpr float EMERGENCY_GLASS_COLOUR[3] = {0.8f, 0.25f, 0.25f};
// The middle of a vault flight rises by this share of its length, at most by the cap.
constexpr float VAULT_LIFT_SHARE = 0.75f;
constexpr float VAULT_LIFT_CAP = 15.0f;
// The table breaks when the flight has arrived.
constexpr float VAULT_SMASH_AT = 1.0f;

// Furniture of the same footprint shares a row, and null fills the unused name slots. The sizes
// are halves, so desk1 measures 40 by 24 units.
struct STRailRow
{
    const char* models[3];
    float halfX;
    float halfZ;
};
const STRailRow RAIL_ROWS[] = {
    {{"desk1", "desk2", "desk3"}, 20.0f, 12.0f},   {{"desk4", "desk5", "desk6"}, 20.0f, 20.0f},
    {{"desk7", "desk8", nullptr}, 28.0f, 20.0f},   {{"sofa", nullptr, nullptr}, 17.0f, 17.0f},
    {{"sofabig", nullptr, nullptr}, 24.0f, 17.0f},
};

// Gives null while no spawner exists, so callers need not test for the instance themselves.
DebrisSpawner* Spawner()
{
    return DebrisSpawner::HasInstance() ? DebrisSpawner::GetInstance() : nullptr;
}

CVector3D WorldPoint(CBaseEntity& object, const CVector3D& local)
{
    CVector3D out;
    object.LocalToWorld(out, local);
    return out;
}
} // namespace

// Shake, health cap, rumble and hit sound come before the cooldown test, so even an ignored blow
// is felt and heard. Leaves, damage and noise come after it and belong to counted blows.
EBlowResult TakeBreakableBlow(CDynamicCollisionEntity& object, const STBlowRules& rules,
                              float amount)
{
    object.ShakeCamera(HIT_SHAKE_AMPLITUDE, rules.hitShakeSeconds);
    if (rules.clampToCoffeeTable)
        object.health = std::min(object.health, COFFEE_TABLE_HEALTH);
    if (rules.rumbles && object.device)
        object.device->SetVibration(0, RUMBLE_SECONDS, RUMBLE_LEFT, RUMBLE_RIGHT);
    if (rules.leaves)
        PlayGroupAt(SOUND_GROUP_GENERIC_HIT, &object);
    const double now = CGameWorld::GetInstance()->playSeconds;
    // The second test covers a play clock that stands behind the last hit. With a last hit at 100
    // and a clock at 5, the difference of -95 would pass as a short gap, and blows would be
    // ignored until the clock caught up.
    if (now - object.lastHitTime < BREAKABLE_HIT_COOLDOWN && now >= object.lastHitTime)
        return EBlowResult::Ignored;
    if (rules.leaves)
        SpawnLeafDebris(Spawner(), KvoRand() % MAX_LEAVES + 1, object.position + LEAF_POINT);
    // With 10 health and blows of 4, the object is left with 6, then 2, and the third blow breaks
    // it at -2. Exactly zero breaks it too.
    object.health -= amount;
    object.lastHitTime = now;
    if (object.health > 0.0f)
        return EBlowResult::Taken;
    // The noise and the pieces come before Kill, while the object is still in place to give its
    // position.
    CGameWorld::GetInstance()->MakeNoise(object.position, rules.noiseRadius, &object);
    object.BreakIntoPieces();
    object.Kill();
    return EBlowResult::Broken;
}

void ReactToBreak(CDynamicCollisionEntity& object, float shakeSeconds, int soundGroup,
                  bool armsCountdown)
{
    object.ShakeCamera(BREAK_SHAKE_AMPLITUDE, shakeSeconds);
    // A negative group means the break makes no sound of its own.
    if (soundGroup >= 0)
        PlayGroupAt(soundGroup, &object);
    if (armsCountdown)
        ArmEarlyGameOver(CGameStateManager::GetInstance()->m_assetsCountdown);
}

// Relies on the mesh names: a type "desk1" needs the meshes "desk1" and "desk1_broken" in its
// model. The two calls get opposite values, so one is shown as the other is hidden, and passing
// false brings the whole mesh back.
void ShowBrokenMesh(CBaseEntity& object, bool broken)
{
    if (!object.model)
        return;
    char szBroken[160];
    std::snprintf(szBroken, sizeof(szBroken), "%s_broken", object.typeName.GetText());
    object.model->SetMeshVisible(object.typeName.GetText(), !broken);
    object.model->SetMeshVisible(szBroken, broken);
}

// For a model without a row the two sizes are left untouched, so the caller must look at the
// return value before using them.
bool FindRailExtents(const CKvoString& modelName, float& halfX, float& halfZ)
{
    for (const STRailRow& row : RAIL_ROWS)
        for (const char* pszModel : row.models)
            if (pszModel && modelName == pszModel)
            {
                halfX = row.halfX;
                halfZ = row.halfZ;
                return true;
            }
    return false;
}

void AddLowCoverRails(CDynamicCollisionEntity& object)
{
    float x = 0.0f, z = 0.0f;
    // Rails already present end the call, so calling it twice does not double them; furniture
    // without a row gets none.
    if (object.rails.GetCount() > 0 || !FindRailExtents(object.typeName, x, z))
        return;
    // The corners go round the outline in order, so each rail joins a corner to the next and the
    // modulo closes the loop from the last back to the first.
    const CVector3D corners[4] = {CVector3D(-x, 0.0f, -z), CVector3D(x, 0.0f, -z),
                                  CVector3D(x, 0.0f, z), CVector3D(-x, 0.0f, z)};
    for (int i = 0; i < 4; ++i)
    {
        auto* pRail = new CRail(WorldPoint(object, corners[i]),
                                WorldPoint(object, corners[(i + 1) % 4]), &object);
        pRail->lowCover = true;
        object.rails.PushBack(pRail);
    }
}

// Corners are model space x and z pairs, with the second and third both next to the first and the
// fourth opposite it. The triangles share the edge from first to fourth, so corners given in ring
// order would not fill the top.
void DrawGlassTop(CBaseEntity& table, const float (&corners)[4][2])
{
    const CGameStateManager* pStory = CGameStateManager::GetInstance();
    if (!table.device || pStory->m_powerOff)
        return;
    CVector3D c[4];
    for (int i = 0; i < 4; ++i)
        c[i] = WorldPoint(table, CVector3D(corners[i][0], GLASS_HEIGHT, corners[i][1]));
    CVector3D across = c[1] - c[0], along = c[2] - c[0];
    across.Normalize();
    along.Normalize();
    // The cross product has unit length only when the two edges are at right angles, as on a
    // rectangular top; the opacity below depends on that.
    const CVector3D normal = CVector3D::SCross(across, along);
    CVector3D view = table.position - CGameCamera::GetInstance()->position;
    view.Normalize();
    // Glass looks clearer from straight on than at a low angle. Looking straight down gives 0,
    // raised to the 0.15 floor; a product of 0.5 gives 0.25; an edge-on view gives 1. The absolute
    // value makes the side of the normal irrelevant.
    const float grazing = 1.0f - std::fabs(normal * view);
    const float alpha = std::max(grazing * grazing, GLASS_MIN_ALPHA);
    const float* rgb = pStory->m_emergencyLighting ? EMERGENCY_GLASS_COLOUR : GLASS_COLOUR;
    const float colour[4] = {rgb[0], rgb[1], rgb[2], alpha};
    table.device->AddFilledTriangle(&c[0], &c[1], &c[3], colour);
    table.device->AddFilledTriangle(&c[2], &c[3], &c[0], colour);
}

// Fills the path from the character to the table's position. Without a character it returns false
// and leaves the path and the event time as they were.
bool WriteTableVaultPath(CBaseEntity& table, CCharacterEntity* pCharacter, STKnockBack& path,
                         float& eventTime)
{
    if (!pCharacter)
        return false;
    CVector3D start = pCharacter->position;
    // During an active synced action the flight starts from that action's target position, not
    // from where the character is at this moment.
    if (pCharacter->model && pCharacter->syncedAction && pCharacter->syncedAction->active)
        start = pCharacter->syncedAction->targetPosition;
    // Added to both ends, so the path runs at the character's own height offset above the two
    // points.
    const CVector3D raise(0.0f, pCharacter->heightOffset, 0.0f);
    path.start = start + raise;
    path.end = table.position + raise;
    // A flight of 12 units lifts the control point by 9; from 20 units on the cap of 15 applies,
    // so long vaults do not arc ever higher.
    const float lift =
        std::min(VAULT_LIFT_SHARE * (table.position - path.start).GetMagnitude(), VAULT_LIFT_CAP);
    path.control = (path.start + path.end) * 0.5f + CVector3D(0.0f, lift, 0.0f);
    eventTime = VAULT_SMASH_AT;
    return true;
}
