/*
 * The surveillance desk: where the player starts watching the cameras, and its flickering
 * screens and lights.
 */
#include "props/Machines.h"

#include "V7R/IModel.h"
#include "entities/ActionController.h"
#include "player/Player.h"
#include "shared/Random.h"
#include "story/GameStateManager.h"
#include "world/GameWorld.h"

#include <cstring>

namespace
{
// Lets the player use the surveillance desk and animates it. Activate works out where to stand and
// which way to look, and the reach test and BeginInteract rely on both. While the player is in
// reach, Update names the desk as his target; Interact then switches him to watching. The frames
// of the looping "relax" action drive the screens and lights.
const CVector3D USE_SPOT(0.0f, 0.0f, 20.0f);
const CVector3D HINT_POINT(0.0f, 25.0f, -20.0f); // above the desk, where the button hint shows
// 12 units squared, measured from the standing spot and not from the desk.
constexpr float USE_REACH_SQUARED = 144.0f;
constexpr int SCREEN_FRAMES = 30;
constexpr int LIGHT_FRAMES = 4;
} // namespace

CTVSurveillance::CTVSurveillance()
{
    health = maxHealth = 100.0f;
}

void CTVSurveillance::Init(const char* pszTypeName)
{
    CDynamicCollisionEntity::Init(pszTypeName);
    // The screens and lights change on the frames of "relax", so the desk always plays it.
    delete actions;
    actions = new CActionController(this);
    CAction* pRelax = actions->AddAction("relax", "", 1, 0, 0.0f, false, false, false);
    if (pRelax && actions->current != pRelax)
        actions->SetAction(pRelax);
}

void CTVSurveillance::Activate()
{
    AddToScene();
    LocalToWorld(useSpot, USE_SPOT);
    CVector3D ahead;
    LocalToWorld(ahead, CVector3D(0.0f, 0.0f, -1.0f));
    // Subtracting the position leaves only the rotated direction. The spot lies at local z = 20,
    // so looking along local -z faces the desk.
    useFacing = ahead - position;
    useFacing.Normalize();
}

bool CTVSurveillance::CanInteract()
{
    CPlayer* player = CGameWorld::GetInstance()->player;
    if (CGameStateManager::GetInstance()->m_powerOff || !player)
        return false;
    const float dx = player->position.x - useSpot.x;
    const float dz = player->position.z - useSpot.z;
    // Height is ignored. Offsets of 9 and 7 give 130 and are in reach; 9 and 8 give 145 and are
    // not.
    return dx * dx + dz * dz < USE_REACH_SQUARED;
}

void CTVSurveillance::Update(float dt)
{
    CDynamicCollisionEntity::Update(dt);
    CPlayer* player = CGameWorld::GetInstance()->player;
    if (!player || !CanInteract())
        return;
    player->targetName = name;
    player->promptAnchor = HINT_POINT;
}

void CTVSurveillance::BeginInteract()
{
    CPlayer* player = CGameWorld::GetInstance()->player;
    if (!player)
        return;
    // Keeps the player's own height, so only his place on the floor changes.
    player->SetPositionNow(CVector3D(useSpot.x, player->position.y, useSpot.z));
    player->FaceDirection(useFacing);
}

void CTVSurveillance::Interact()
{
    CPlayer* player = CGameWorld::GetInstance()->player;
    // Ignores a repeated use, so the fade is not started again while he is already watching.
    if (!player || player->watchingCameras)
        return;
    player->SetWatchingCameras(true); // fades to black
}

void CTVSurveillance::OnActionFrame(const char* pszAction, int frame)
{
    if (!model || !pszAction || std::strcmp(pszAction, "relax") != 0)
        return;
    if (frame % SCREEN_FRAMES == 0)
    {
        model->SetMeshVisible(screenToggle == 0 ? "screen1" : "screen2", true);
        screenToggle = 1 - screenToggle;
    }
    if (frame % LIGHT_FRAMES == 0)
    {
        // Drawn anew every fourth frame, with exactly one light on. The same light can come up
        // twice running, which makes the flicker irregular.
        const bool first = KvoRand() % 2 == 0;
        model->SetMeshVisible("light1", first);
        model->SetMeshVisible("light2", !first);
    }
}

bool CTVSurveillance::CanOccupyArea(const CVector3D&, const CVector3D&, bool)
{
    return true;
}
