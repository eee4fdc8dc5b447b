/*
 * The glass wall's pane: translucent triangles and edge lines whose opacity grows at grazing
 * angles, red under the emergency lighting and gone while the power is off.
 */
#include "props/Walls.h"

#include "player/GameCamera.h"
#include "story/GameStateManager.h"

#include "V7R/IRenderDevice.h"

#include <algorithm>
#include <cmath>

namespace
{
// The pane is no mesh: its corners are transformed and handed to the render device on each call,
// as two triangles and two upright lines. UpdateMovement and Draw both end in DrawPane, which
// reads the broken flag that the damage code sets, the story's lighting state and the camera
// position.
constexpr float kPaneDepth = 4.5f;
constexpr float kMinimumAlpha = 0.15f;
constexpr float kEmergencyFace[3] = {0.8f, 0.25f, 0.25f};
constexpr float kEmergencyEdge[3] = {0.7f, 0.25f, 0.25f};
constexpr float kFace[3] = {0.5f, 0.5f, 0.7f};
constexpr float kEdge[3] = {0.25f, 0.25f, 0.25f};
} // namespace

void CCrystalWall::UpdateMovement()
{
    SetPosition(position);
    SetRotation(rotation);
    DrawPane();
}

void CCrystalWall::Draw(float)
{
    DrawPane();
}

void CCrystalWall::DrawPane()
{
    if (broken || !device)
        return;
    const CGameStateManager* pStory = CGameStateManager::GetInstance();
    const bool emergency = pStory->m_emergencyLighting;
    // Emergency lighting wins over the power cut: with both set, the pane is still drawn, in red.
    if (!emergency && pStory->m_powerOff)
        return;
    CVector3D p1, p2, p3, p4;
    // The corners span 32 units across and 38 up; p1 and p2 are the top, p3 and p4 the bottom.
    LocalToWorld(p1, CVector3D(-16.0f, 40.0f, kPaneDepth));
    LocalToWorld(p2, CVector3D(16.0f, 40.0f, kPaneDepth));
    LocalToWorld(p3, CVector3D(-16.0f, 2.0f, kPaneDepth));
    LocalToWorld(p4, CVector3D(16.0f, 2.0f, kPaneDepth));
    CVector3D across = p2 - p1, down = p3 - p1;
    across.Normalize();
    down.Normalize();
    const CVector3D normal = CVector3D::SCross(across, down);
    CVector3D toWall = position - CGameCamera::GetInstance()->position;
    toWall.Normalize();
    // Faint seen head-on, denser at grazing angles.
    const float facing = 1.0f - std::fabs(normal * toWall);
    // One value serves the whole pane, measured towards the wall's origin: a product of 1 gives 0,
    // raised to 0.15, 0.5 gives 0.25, and 0 gives full opacity.
    const float alpha = std::max(facing * facing, kMinimumAlpha);
    const float* face = emergency ? kEmergencyFace : kFace;
    const float* edge = emergency ? kEmergencyEdge : kEdge;
    const float faceColour[4] = {face[0], face[1], face[2], alpha};
    const float edgeColour[4] = {edge[0], edge[1], edge[2], alpha};
    // The two triangles meet along the diagonal from p1 to p4.
    device->AddFilledTriangle(&p1, &p2, &p4, faceColour);
    device->AddFilledTriangle(&p3, &p4, &p1, faceColour);
    device->AddLine(&p3, &p1, edgeColour);
    device->AddLine(&p4, &p2, edgeColour);
}
