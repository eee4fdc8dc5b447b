/*
 * The cupboard: early in the story, with the power on, the player standing in front of the
 * closed cupboard opens it and takes the dynamite out; the dynamite sequence does the rest.
 */
#include "props/Furniture.h"

#include "entities/ActionController.h"
#include "player/Player.h"
#include "sound/SoundGroupManager.h"
#include "story/GameStateManager.h"
#include "story/StoryStates.h"
#include "world/GameWorld.h"

namespace
{
// The action controller holds the cupboard's state, and only the closed action allows use. Update
// offers the cupboard to the player while CanInteract agrees; BeginInteract then puts the player
// in place, and Interact starts the opening, which leads on to open. Activate must run before any
// of this, because it works out the spot and facing the others read.
constexpr float CUPBOARD_RADIUS = 20.0f;
constexpr const char* CLOSED = "closed";
constexpr const char* OPENING = "opening";
constexpr const char* USE_ACTION = "pickdynamite";
constexpr const char* OPEN_SOUND = "cupboard";
// The player stands this far along x from the cupboard's origin.
constexpr float USE_OFFSET_X = 4.0f;
const CVector3D USE_HINT_ANCHOR(0.0f, 25.0f, -40.0f);

struct STCupboardAction
{
    const char* name;
    const char* next;
    int loop;
    int priority;
};
// Nothing closes it in play; "closing" is there for the sequences.
const STCupboardAction CUPBOARD_ACTIONS[] = {
    {"open", "", 1, 0},
    {CLOSED, "", 1, 0},
    {OPENING, "open", 0, 1},
    {"closing", CLOSED, 0, 1},
};
} // namespace

void CCupboard::Init(const char* pszTypeName)
{
    CDynamicCollisionEntity::Init(pszTypeName);
    radius = CUPBOARD_RADIUS;
    // A repeated Init replaces the controller instead of leaking the earlier one.
    delete actions;
    actions = new CActionController(this);
    for (const STCupboardAction& row : CUPBOARD_ACTIONS)
        actions->AddAction(row.name, row.next, row.loop, row.priority, 0.0f, false, false, true);
    if (CAction* pClosed = actions->GetAction(CLOSED))
        actions->SetAction(pClosed);
}

void CCupboard::Activate()
{
    AddToScene();
    LocalToWorld(useSpot, CVector3D(0.0f, 0.0f, 0.0f));
    CVector3D front;
    LocalToWorld(front, CVector3D(0.0f, 0.0f, -1.0f));
    // Taking the position away leaves a pure direction, the cupboard's local -z in the world.
    useFacing = front - position;
    useFacing.Normalize();
}

bool CCupboard::CanInteract()
{
    const CGameStateManager* pStory = CGameStateManager::GetInstance();
    CPlayer* pPlayer = CGameWorld::GetInstance()->player;
    if (pStory->m_powerOff || pStory->m_state > STORY_STATE_BRAD_ZOMBIE || !pPlayer ||
        pStory->m_dynamitePicked)
        return false;
    const float dx = pPlayer->position.x - useSpot.x;
    const float dz = pPlayer->position.z - useSpot.z;
    // Squared distances spare a root, and height is left out. Once opening starts the current
    // action is no longer closed, so use is refused from then on.
    return dx * dx + dz * dz < REACH_SQUARED && actions && actions->current &&
           actions->current->name == CLOSED;
}

void CCupboard::Update(float dt)
{
    CDynamicCollisionEntity::Update(dt);
    CPlayer* pPlayer = CGameWorld::GetInstance()->player;
    if (!pPlayer || !CanInteract())
        return;
    pPlayer->targetName = name;
    pPlayer->promptAnchor = USE_HINT_ANCHOR;
}

void CCupboard::BeginInteract()
{
    CPlayer* pPlayer = CGameWorld::GetInstance()->player;
    if (!pPlayer)
        return;
    // The offset runs along the world's x whichever way the cupboard is turned: a spot at x 10
    // puts the player at 14. The player's height is kept.
    pPlayer->SetPositionNow(CVector3D(useSpot.x + USE_OFFSET_X, pPlayer->position.y, useSpot.z));
    pPlayer->moveInput = useFacing;
}

void CCupboard::Interact()
{
    CPlayer* pPlayer = CGameWorld::GetInstance()->player;
    if (!pPlayer)
        return;
    // A second call during the opening does not restart the action, but the sound below is outside
    // this test and plays on each call.
    if (actions && !actions->IsPlaying(OPENING))
        if (CAction* pOpening = actions->GetAction(OPENING))
            actions->SetAction(pOpening);
    if (CSoundGroupManager::HasInstance())
        CSoundGroupManager::GetInstance()->PlaySound(pPlayer, OPEN_SOUND, false, true, nullptr);
}

CKvoString CCupboard::GetInteractAction(CBaseEntity*)
{
    return CKvoString(USE_ACTION);
}

bool CCupboard::CanOccupyArea(const CVector3D&, const CVector3D&, bool)
{
    return true;
}
