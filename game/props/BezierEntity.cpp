/*
 * Loose objects thrown along precomputed curves: a bottle leaves flat and drops onto its
 * target; everything else lands half-way, bounces to 80 % of the distance and rolls to the
 * target. The type name decides the spin, the sparks and what is left behind.
 */
#include "props/Decor.h"

#include "V7R/IModel.h"
#include "sound/SoundGroupManager.h"
#include "entities/Debris.h"
#include "entities/DebrisSpawner.h"
#include "shared/maths/MathHelpers.h"
#include "world/GameWorld.h"
#include "sound/SoundGroups.h"

#include <cmath>
#include <V7R/RenderValues.h>

namespace
{
// Where the bouncing objects touch the ground, as shares of the distance, and the heights of
// the hops as shares of the launch height.
constexpr float FIRST_LANDING = 0.5f;
constexpr float SECOND_LANDING = 0.8f;
constexpr float SECOND_HOP = 0.6f;
constexpr float THIRD_HOP = 0.3f;

const CVector3D HEAD_BLOOD_LIFT(0.0f, 5.0f, 0.0f);
constexpr float HEAD_SPLAT_HEIGHT = 0.1f;
constexpr float HEAD_TUMBLE_RATE = 5.0f;
// The burning fuse of the dynamite, in the stick's own space.
constexpr float FUSE_SCALE = 0.1f;
const CVector3D FUSE_POINT(3.5f, 6.0f, 2.85f);
// Bottles spin between these rates (radians per second).
constexpr float SPIN_LOW = 4.0f;
constexpr float SPIN_HIGH = 5.0f;

// The whisky each named bottle spills: at the target and at a fixed spot, each with the facing
// it is given (none: the splat keeps its own).
struct STWhiskySpill
{
    bool atTarget;
    CVector3D point;
    bool faced;
    CVector3D facing;
};
struct STBottleSpills
{
    const char* bottle;
    STWhiskySpill spills[2];
    int count;
};
const STBottleSpills BOTTLE_SPILLS[] = {
    {"BOTTLE1",
     {{true, {}, false, {}}, {false, {208.0f, 1.0f, 20.0f}, true, {-1.0f, 0.0f, 0.0f}}},
     2},
    {"BOTTLE2", {{true, {}, true, {-1.0f, 0.0f, -1.0f}}}, 1},
    {"BOTTLE3",
     {{true, {}, true, {1.0f, 0.0f, -1.0f}}, {false, {216.0f, 1.0f, -32.0f}, false, {}}},
     2},
    {"BOTTLE4",
     {{true, {}, true, {-1.0f, 0.0f, 1.0f}}, {false, {220.0f, 1.0f, -8.0f}, false, {}}},
     2},
};

CVector3D MidpointAtHeight(const CVector3D& a, const CVector3D& b, float height)
{
    return CVector3D((a.x + b.x) * 0.5f, height, (a.z + b.z) * 0.5f);
}

} // namespace

void CBezierEntity::Launch()
{
    progress = 0.0f;
    launched = true;
    const CVector3D d = flightTarget - position;
    horizontalDirection = CVector3D(d.x, 0.0f, d.z);
    horizontalDirection.Normalize();
    const float distance = std::sqrt(d.x * d.x + d.z * d.z);
    const float h = position.y;

    segments.Clear();
    if (typeName == "whiskybottle")
    {
        segments.PushBack({position, MidpointAtHeight(position, flightTarget, h), flightTarget});
        return;
    }
    const CVector3D ground(position.x, 0.0f, position.z);
    const CVector3D first = ground + horizontalDirection * (FIRST_LANDING * distance);
    const CVector3D second = ground + horizontalDirection * (SECOND_LANDING * distance);
    segments.PushBack({position, MidpointAtHeight(position, first, h), first});
    segments.PushBack({first, MidpointAtHeight(first, second, SECOND_HOP * h), second});
    segments.PushBack(
        {second, MidpointAtHeight(second, flightTarget, THIRD_HOP * h), flightTarget});
}

void CBezierEntity::Update(float dt)
{
    CBaseEntity::Update(dt);
    if (killed)
        return;
    if (!launched)
    {
        SetPositionNow(position);
        return;
    }
    if (auto* pNode = segments.GetHead())
    {
        const STBezierPoints& segment = pNode->value;
        position = QuadraticBezier(segment.start, segment.control, segment.end, progress);
        progress += speed * dt;
        if (progress >= 1.0f)
            LandSegment();
        SetPositionNow(position);
    }

    if (typeName == "dynamite")
    {
        CVector3D fuse;
        LocalToWorld(fuse, FUSE_POINT);
        CGameWorld::GetInstance()->SpawnEffect(fuse, EFFECT_FUSE_SPARKS, FUSE_SCALE, nullptr,
                                               nullptr, nullptr);
        return;
    }
    const float yaw = std::atan2(horizontalDirection.x, horizontalDirection.z);
    if (typeName == "dickheaddummy")
    {
        rotation = segments.GetCount() > 0
                       ? CVector3D(0.0f, yaw, rotation.z + HEAD_TUMBLE_RATE * dt)
                       : CVector3D(0.0f, -yaw, 0.0f);
        return;
    }
    if (typeName == "whiskybottle")
        UpdateBottle(yaw);
}

void CBezierEntity::LandSegment()
{
    position = segments.GetHead()->value.end;
    progress = 0.0f;
    segments.Erase(segments.GetHead());
    CGameWorld* pWorld = CGameWorld::GetInstance();
    if (typeName == "dickheaddummy")
    {
        pWorld->SpawnEffect(position + HEAD_BLOOD_LIFT, EFFECT_BLOOD, 1.0f, nullptr, nullptr,
                            nullptr);
        pWorld->SpawnFloorSplat(CVector3D(position.x, HEAD_SPLAT_HEIGHT, position.z));
        PlayGroupAt(SOUND_GROUP_DICKHEAD_WALK, this);
    }
    PlayGroupAt(typeName == "whiskybottle" ? SOUND_GROUP_BOTTLE_BREAK : SOUND_GROUP_FOOTSTEPS,
                this);
}

void CBezierEntity::UpdateBottle(float yaw)
{
    const float dt = frameTime;
    if (name == "BOTTLE1" || name == "BOTTLE2")
    {
        const float r1 = RandomFloat(SPIN_LOW, SPIN_HIGH);
        const float r2 = RandomFloat(SPIN_LOW, SPIN_HIGH);
        rotation = CVector3D(0.0f, rotation.y + r1 * dt, rotation.z + r2 * dt);
    }
    else
        rotation = CVector3D(rotation.x - RandomFloat(SPIN_LOW, SPIN_HIGH) * dt, yaw, 0.0f);
    if (segments.GetCount() > 0)
        return;
    SpawnDebris(DebrisSpawner::GetInstance(), CKvoString(""), position);
    Kill();
    SpillWhisky();
}

void CBezierEntity::SpillWhisky()
{
    CGameWorld* pWorld = CGameWorld::GetInstance();
    const CVector3D still(0.0f, 0.0f, 0.0f);
    for (const STBottleSpills& row : BOTTLE_SPILLS)
    {
        if (!(name == row.bottle))
            continue;
        for (int i = 0; i < row.count; ++i)
        {
            const STWhiskySpill& spill = row.spills[i];
            const CVector3D at = spill.atTarget ? flightTarget : spill.point;
            CBaseEntity* pSplat = pWorld->CreateEntity("whiskysplat", &at, &still, nullptr);
            if (pSplat && spill.faced)
                pSplat->FaceDirection(spill.facing);
        }
    }
}
