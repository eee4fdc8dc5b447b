/*
 * The newspaper on a desk: offered to the player early in the story, read through his
 * newspaper view; anything that would send it flying removes it.
 */
#include "props/Decor.h"

#include "player/Player.h"
#include "props/FurnitureRules.h"
#include "story/GameStateManager.h"
#include "world/GameWorld.h"

namespace
{
// Each frame Update asks CanInteract whether the player is close enough and the story early
// enough, and if so writes the paper's name and hint anchor into the player. BeginInteract then
// stands the player in the reading spot, and Interact opens the reading view.
// SetPhysicsEnabled(true) ends the paper instead of starting physics.
constexpr float PAPER_RADIUS = 5.0f;
constexpr float PAPER_HEIGHT = 6.0f;
constexpr float PAPER_HEALTH = 25.0f;
constexpr float TURN_SPEED = 20.0f;
// The player reads standing this far along +x of it, facing +x.
constexpr float READ_OFFSET_X = 4.0f;
const CVector3D READ_FACING(1.0f, 0.0f, 0.0f);
const CVector3D USE_HINT_ANCHOR(0.0f, 5.0f, -15.0f);
} // namespace

CNewsPaper::CNewsPaper()
{
    radius = PAPER_RADIUS;
    heightOffset = PAPER_HEIGHT;
    turnSpeed = TURN_SPEED;
    health = maxHealth = PAPER_HEALTH;
    rotationMode = 0;
}

void CNewsPaper::Init(const char* pszTypeName)
{
    CBaseEntity::Init(pszTypeName);
    SetUsable(false);
}

void CNewsPaper::Update(float dt)
{
    CBaseEntity::Update(dt);
    CPlayer* pPlayer = CGameWorld::GetInstance()->player;
    if (!pPlayer || !CanInteract())
        return;
    pPlayer->targetName = name;
    pPlayer->promptAnchor = USE_HINT_ANCHOR;
}

bool CNewsPaper::IsPushableBy(CBaseEntity* pEntity)
{
    return false;
}

bool CNewsPaper::CanInteract()
{
    // The named story state itself still allows reading; only later ones refuse it. Distance
    // ignores height, and a player exactly at the reach is out.
    CPlayer* pPlayer = CGameWorld::GetInstance()->player;
    if (!pPlayer || CGameStateManager::GetInstance()->m_state > STORY_STATE_BRAD_ZOMBIE)
        return false;
    const float dx = pPlayer->position.x - position.x;
    const float dz = pPlayer->position.z - position.z;
    return dx * dx + dz * dz < REACH_SQUARED;
}

void CNewsPaper::BeginInteract()
{
    CPlayer* pPlayer = CGameWorld::GetInstance()->player;
    if (!pPlayer)
        return;
    // The player keeps their own height: a paper at x = 50 puts them at x = 54. Input, drawn
    // facing and direction then all get the same vector, so none disagrees with the others.
    pPlayer->SetPositionNow(CVector3D(position.x + READ_OFFSET_X, pPlayer->position.y, position.z));
    pPlayer->moveInput = READ_FACING;
    pPlayer->renderedFacing = READ_FACING;
    pPlayer->SetDirection(READ_FACING);
}

void CNewsPaper::Interact()
{
    CPlayer* pPlayer = CGameWorld::GetInstance()->player;
    if (pPlayer && !pPlayer->readingNewspaper)
        pPlayer->SetReadingNewspaper(true);
}

void CNewsPaper::SetPhysicsEnabled(bool on)
{
    if (!on)
        return;
    // The base version is not called, so physics never starts here; the paper is detached before
    // it is killed.
    Detach();
    Kill();
}

bool CNewsPaper::CanOccupyTile(CTile* pCell)
{
    return true;
}

void CNewsPaper::ApplyWeaponDefinition()
{
    AttachToDeskUnder(*this);
}

void CNewsPaper::OnFoamHit(CBaseEntity* pSprayer, const CVector3D& point,
                           const CVector3D& direction)
{
    SpawnFoamHitEffect(*this, point);
}
