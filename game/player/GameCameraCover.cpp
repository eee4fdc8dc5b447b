// The game camera's wall-cover framings and its surveillance view (see GameCamera.h). Both
// cover framings orbit the player horizontally at the cover radius.
#include "player/GameCamera.h"

#include "V7R/IRenderDevice.h"
#include "entities/BaseEntity.h"
#include "player/GameCameraWorld.h"
#include "player/Player.h"
#include "shared/maths/MathHelpers.h"
#include "world/GameWorld.h"

#include <algorithm>
#include <cmath>

namespace
{
constexpr float AGENT_RADIUS_TRANSITION = 250.0f;
constexpr float AGENT_RADIUS_IN_COVER = 300.0f;
constexpr float AGENT_EYE_HEIGHT = 190.0f;

CVector3D Normalized(CVector3D v)
{
    v.Normalize();
    return v;
}

// Moves T toward the orbit anchor A around the player P: a camera that would come closer than
// the radius slides sideways round the player instead, and is kept on the circle.
CVector3D Orbit(const CVector3D& camera, const CVector3D& A, const CVector3D& P, float h)
{
    const float radius = CGameCamera::COVER_ORBIT_RADIUS;
    // At 60 frames a second this covers a third of the way to the anchor; h of 0.05 would cover
    // all of it.
    CVector3D T = LerpVector(camera, A, 20.0f * h);
    if (FlatDistance(T, P) < radius)
    {
        const CVector3D toAnchor = Normalized(Flat(A - camera));
        const CVector3D toPlayer = Normalized(Flat(P - T));
        // The flat direction to the anchor turned by a right angle. The sign of the cross product
        // tells on which side the player lies, and the side is flipped when needed so that the
        // slide leads away from him.
        CVector3D side(-toAnchor.z, 0.0f, toAnchor.x);
        if (CVector3D::SCross(toAnchor, toPlayer).y < 0.0f)
            side = side * -1.0f;
        // Starts again from the camera, not from the T that came too close: 40 units sideways at
        // 60 frames a second.
        T = LerpVector(camera, camera + side * radius, 20.0f * h);
        if (FlatDistance(T, P) > radius)
        {
            const CVector3D out = Normalized(Flat(T - P));
            T = CVector3D(P.x + out.x * radius, T.y, P.z + out.z * radius);
        }
    }
    // Set last, so the height is the same on both paths. The callers raise it afterwards when
    // agents are near.
    T.y = CGameCamera::COVER_EYE_HEIGHT;
    return T;
}
} // namespace

void CGameCamera::UpdateCoverTransition(CBaseEntity* pPlayer, float h)
{
    if (!deviceCamera)
        return;
    const CVector3D P = pPlayer->position;
    const CVector3D camera = *deviceCamera->GetPosition();
    // The anchor lies against the rail's normal, opposite to the one in UpdateInCover, so the
    // camera swings round the player once he leaves the rail.
    CVector3D T = Orbit(camera, P - coverVectorB * COVER_ORBIT_RADIUS, P, h);
    CVector3D L = P;
    const std::vector<CBaseEntity*> agents =
        CameraAgentsNear(pPlayer->floor, P, AGENT_RADIUS_TRANSITION);
    if (!agents.empty())
    {
        const CVector3D& agent = agents.front()->position;
        T.y = AGENT_EYE_HEIGHT;
        // Keeps the eye at least 80 units short of the agent in z: with the agent at z 100, an eye
        // at z 50 is moved to 20.
        if (T.z + 80.0f > agent.z)
            T.z = agent.z - 80.0f;
        L = LerpVector(P, agent, 0.15f);
    }
    // A fixed quarter of the remaining way per frame, whatever h is; after four frames about a
    // third is left.
    const CVector3D placed = LerpVector(camera, T, 0.25f);
    const CVector3D view =
        Normalized(LerpVector(*deviceCamera->GetDirection(), Normalized(L - placed), 0.5f));
    Place(placed, view);
    coverTransitionTime = std::max(0.0f, coverTransitionTime - h);
}

void CGameCamera::UpdateInCover(CBaseEntity* pPlayer, float h)
{
    if (!deviceCamera)
        return;
    // Update comes here only after finding a rail, so this one is not tested again.
    const CVector3D N = CameraRailNormal(CameraPlayerCover(pPlayer));
    const CVector3D P = pPlayer->position;
    const CVector3D camera = *deviceCamera->GetPosition();
    CVector3D T = Orbit(camera, P + N * COVER_ORBIT_RADIUS, P, h);
    CVector3D L = P - N * 20.0f + CVector3D(0.0f, 20.0f, 0.0f);
    float rateP = 20.0f, rateD = 10.0f;
    std::vector<CBaseEntity*> near;
    // The agents found are checked again by rendered position, and hidden ones are dropped, so the
    // list may end up empty.
    for (CBaseEntity* pAgent : CameraAgentsNear(pPlayer->floor, P, AGENT_RADIUS_IN_COVER))
        if (!pAgent->hidden && CVector3D::SqrDist(pAgent->renderedPosition, P) <=
                                   AGENT_RADIUS_IN_COVER * AGENT_RADIUS_IN_COVER)
            near.push_back(pAgent);
    // One near agent is enough to raise the eye, even if none passes the direction test below.
    if (!near.empty())
    {
        T.y = AGENT_EYE_HEIGHT;
        CVector3D sum(0.0f, 0.0f, 0.0f);
        int count = 0;
        for (CBaseEntity* pAgent : near)
            if (CVector3D::Dot(Normalized(Flat(pAgent->position - P)), N) <= 0.2f)
            {
                sum = sum + pAgent->position;
                ++count;
            }
        if (count > 0)
        {
            CVector3D average = sum / float(count);
            average.y -= 80.0f;
            L = (L + average) * 0.5f;
        }
        // With agents near, the first half second in cover keeps the fast rates to reach the
        // framing; after that the camera follows calmly.
        if (CameraPlayerCoverTime(pPlayer) > 0.5f)
        {
            rateP = 5.0f;
            rateD = 2.0f;
        }
    }
    // Always smoothed, without the shake.
    const CVector3D placed = LerpVector(camera, T, rateP * h);
    const CVector3D view =
        Normalized(LerpVector(*deviceCamera->GetDirection(), Normalized(L - placed), rateD * h));
    Place(placed, view);
}

void CGameCamera::UpdateSurveillanceView(float h)
{
    CGameWorld* pWorld = CGameWorld::GetInstance();
    // The last pose is held during a fade or a pending floor change.
    if (pWorld->IsFadingOut() || pWorld->IsFloorChangePending())
        return;
    CVector3D eye, target;
    if (!CameraSurveillanceView(static_cast<CBaseEntity*>(pWorld->player), h, &eye, &target))
        return;
    // A plain cut, with neither blend nor shake.
    Place(eye, Normalized(target - eye));
}
