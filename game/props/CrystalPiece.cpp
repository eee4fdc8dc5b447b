/*
 * CCrystalPiece: one glass shard flying as debris, drawn as one or two small translucent
 * triangles (red under the emergency lighting).
 */
#include "props/Decor.h"

#include "player/GameCamera.h"
#include "shared/Random.h"
#include "story/GameStateManager.h"

#include "V7R/IModel.h"
#include "V7R/IRenderDevice.h"

#include <algorithm>
#include <cmath>

namespace
{
// The shard is drawn from points computed each frame out of its own transform, and its model is
// kept hidden. Size and triangle count are drawn at random once, in the constructor, so a shard
// keeps its shape while it flies. Update and Draw both lead to DrawShard, which needs a device,
// the camera and the story state.
constexpr float kMinimumAlpha = 0.15f;
constexpr float kShardHealth = 100.0f;
constexpr float kShardSpeed = 100.0f;
constexpr float kShardRadius = 6.0f;
} // namespace

CCrystalPiece::CCrystalPiece()
{
    // The shared 15-bit generator: the C library's range is far wider here, which made
    // shards hundreds of units across.
    size = static_cast<float>(KvoRand()) / static_cast<float>(KVO_RAND_MAX) * 0.8f + 0.7f;
    singleTriangle = (KvoRand() & 1) != 0;
    facing = CVector3D(0.0f, 0.0f, 0.0f);
    health = maxHealth = kShardHealth;
    renderedPositionSnaps = 0;
    rotationMode = 0;
    moveSpeed = kShardSpeed;
    noCollision = true;
    radius = kShardRadius;
    heightOffset = kShardRadius;
}

void CCrystalPiece::Init(const char* pszTypeName)
{
    CBaseEntity::Init(pszTypeName);
    if (model)
        model->SetVisible(false);
}

void CCrystalPiece::Update(float dt)
{
    CBaseEntity::Update(dt);
    // The base update may end the shard's life, and a killed shard is not drawn again.
    if (!killed)
        DrawShard();
}

void CCrystalPiece::Draw(float)
{
    DrawShard();
}

void CCrystalPiece::DrawShard()
{
    if (!device)
        return;
    // The size lies between 0.7 and 1.5, so the edge from p1 to p2 is 1.75 to 3.75 units long.
    const float s = size;
    CVector3D p1, p2, p3;
    LocalToWorld(p1, CVector3D(-1.25f * s, 0.0f, -1.25f * s));
    LocalToWorld(p2, CVector3D(1.25f * s, 0.0f, -1.25f * s));
    LocalToWorld(p3, CVector3D(0.6f * s, 0.0f, 1.25f * s));
    CVector3D a = p2 - p1, b = p3 - p1;
    a.Normalize();
    b.Normalize();
    const CVector3D normal = CVector3D::SCross(a, b);
    CVector3D toShard = position - CGameCamera::GetInstance()->position;
    toShard.Normalize();
    // Seen edge-on the product is 0 and alpha 1; a product of 0.5 gives 0.25, and above about 0.61
    // the minimum of 0.15 takes over.
    const float facingAway = 1.0f - std::fabs(normal * toShard);
    const float alpha = std::max(facingAway * facingAway, kMinimumAlpha);
    const bool emergency = CGameStateManager::GetInstance()->m_emergencyLighting;
    const float colour[4] = {emergency ? 0.8f : 0.5f, emergency ? 0.25f : 0.5f,
                             emergency ? 0.25f : 0.7f, alpha};
    device->AddFilledTriangle(&p1, &p2, &p3, colour);
    if (singleTriangle)
        return;
    // The second triangle shares the edge from p1 to p3, which makes the shard four-cornered.
    CVector3D p4;
    LocalToWorld(p4, CVector3D(-0.3f * s, 0.0f, 1.5f * s));
    device->AddFilledTriangle(&p1, &p3, &p4, colour);
}
