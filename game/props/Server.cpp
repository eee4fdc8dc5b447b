/*
 * CServer: the server rack that idles with "relax" and that the player repairs in one story
 * state; the repair mini-game's result moves the story on.
 */
#include "props/Machines.h"

#include "entities/ActionController.h"
#include "player/Player.h"
#include "story/GameStateManager.h"
#include "story/TimeLine.h"
#include "story/TimeLineManager.h"
#include "world/GameWorld.h"

#include "V7R/IModel.h"
#include "shared/maths/MathHelpers.h"

namespace
{
// Activate works out where the player stands and faces for the repair, and CanInteract and
// BeginInteract rely on both values, so it must run before them. While CanInteract holds, Update
// keeps writing the prompt into the player. BeginInteract hands the mini-game a callback to
// OnRepairResult, which starts the next timeline. Once that timeline is current, CanInteract
// refuses further use.
constexpr float kServerHealth = 100.0f;
constexpr float kReceiveShadowFactor = 0.5f;
constexpr float kOutlineWidth = 0.3f;
// Standing exactly this far away is too far (squared, x-z).
constexpr float kUseReachSquared = 144.0f;
const CVector3D kRepairLocal(0.0f, 0.0f, 26.0f);
const CVector3D kUseHintAnchor(0.0f, 30.0f, 26.0f);

} // namespace

CServer::CServer()
{
    health = maxHealth = kServerHealth;
    heightOffset = 0.0f;
    cameraObstacle = true;
}

void CServer::Init(const char* pszTypeName)
{
    CBaseEntity::Init(pszTypeName);
    if (model)
        model->SetReceiveShadowFactor(kReceiveShadowFactor);
    LoadCollisionMesh();
    LoadFootprintMesh();
    // A repeated Init replaces the controller, so action pointers taken from the old one are no
    // longer valid.
    delete actions;
    actions = new CActionController(this);
    CAction* pRelax = actions->AddAction("relax", "", 1, 0, 0.0f, false, false, true);
    if (pRelax && actions->current != pRelax)
        actions->SetAction(pRelax);
    if (model)
        model->SetOutlineWidth(kOutlineWidth);
}

void CServer::Activate()
{
    CBaseEntity::AddToScene();
    LocalToWorld(repairPoint, kRepairLocal);
    CVector3D behind;
    // Subtracting the position leaves only the direction of local -z, from the repair point back
    // towards the rack. An unrotated server at (100, 0, 50) gives the repair point (100, 0, 76)
    // and the facing (0, 0, -1).
    LocalToWorld(behind, CVector3D(0.0f, 0.0f, -1.0f));
    repairFacing = behind - position;
    repairFacing.Normalize();
}

void CServer::Update(float dt)
{
    CBaseEntity::Update(dt);
    CPlayer* pPlayer = CGameWorld::GetInstance()->player;
    if (pPlayer && CanInteract())
    {
        pPlayer->targetName = name;
        pPlayer->promptAnchor = kUseHintAnchor;
    }
}

bool CServer::CanInteract()
{
    // The story state must match exactly; earlier and later ones both refuse.
    if (CTimeLineManager::GetInstance()->GetCurrent() ||
        CGameStateManager::GetInstance()->m_state != STORY_STATE_HACK_SERVER)
        return false;
    CPlayer* pPlayer = CGameWorld::GetInstance()->player;
    if (!pPlayer || (pPlayer->actions && pPlayer->actions->IsPlayingLike("repair")))
        return false;
    // The reach is 12 units around the repair point, not around the rack's own position.
    return FlatSquaredDistance(pPlayer->position, repairPoint) < kUseReachSquared;
}

void CServer::BeginInteract()
{
    CPlayer* pPlayer = CGameWorld::GetInstance()->player;
    if (!pPlayer)
        return;
    // The move comes first because the mini-game is given the player's position just below. The
    // callback holds a plain pointer to this server, which must therefore outlive the mini-game.
    pPlayer->SetPosition(CVector3D(repairPoint.x, pPlayer->position.y, repairPoint.z));
    pPlayer->heading = repairFacing;
    // The player owns the callback.
    pPlayer->StartRepairMiniGame(
        pPlayer->position, repairFacing,
        new CParamFunctor<CServer, ERepairMiniGameResult>(&CServer::OnRepairResult, this));
}

CKvoString CServer::GetInteractAction(CBaseEntity*)
{
    return CKvoString("repairinit");
}

void CServer::OnRepairResult(ERepairMiniGameResult)
{
    CTimeLineManager* pTimeLines = CTimeLineManager::GetInstance();
    CTimeLine* pNext = pTimeLines->Get(ETimeLine::HelicopterArnold);
    // Without that timeline nothing changes, and the server can be offered again.
    if (!pNext)
        return;
    pTimeLines->SetCurrent(pNext);
    pNext->Start();
}
