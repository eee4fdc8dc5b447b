/*
 * CServerEntrance: the server-room door's lights, its open or shut start by floor and story
 * state, the use that starts a scan, and the doorway cells it frees while open.
 */
#include "props/Walls.h"

#include "sound/SoundGroupManager.h"
#include "sound/SoundManager.h"
#include "entities/CharacterEntity.h"
#include "entities/Rail.h"
#include "player/Player.h"
#include "story/GameStateManager.h"
#include "story/TimeLineManager.h"
#include "world/GameWorld.h"
#include "floor/Scenario.h"
#include "floor/Tile.h"
#include "supply/WeaponDefinition.h"

#include "V7R/IModel.h"
#include "floor/FloorFiles.h"
#include "shared/maths/MathHelpers.h"

#include <cstring>

namespace
{
// The door's state field decides what runs: Interact turns Closed into Scanning, Update then calls
// UpdateScan instead of the closable wall's update, and Open and Close set the lights, sounds and
// doorway cells that go with each position. Activate picks the starting position from the floor
// and story state, and computes the place point and facing that CanInteract and BeginInteract
// need. The scan loop's source id is kept between calls, with -1 meaning that none is held.
constexpr float kUseReachSquared = 225.0f;
const CVector3D kPlaceLocal(-30.0f, 0.0f, 20.0f);
const CVector3D kUseHintAnchor(-30.0f, 5.0f, 20.0f);

struct STRailSpan
{
    CVector3D a, b;
};
// Two rails on each side of the doorway, one along each face of the wall. The 64 units between x =
// -32 and x = 32 stay free of rails.
const STRailSpan kFloor4Rails[] = {
    {{-32, 2, -4}, {-64, 2, -4}},
    {{-64, 2, 12}, {-32, 2, 12}},
    {{64, 2, -4}, {32, 2, -4}},
    {{32, 2, 12}, {64, 2, 12}},
};

int StoryState()
{
    return CGameStateManager::GetInstance()->m_state;
}

} // namespace

CServerEntrance::~CServerEntrance()
{
    // The source id is held in this object, so a loop still running has to be stopped before the
    // object goes.
    StopScanSound();
}

void CServerEntrance::Init(const char* pszTypeName)
{
    CClosableWall::Init(pszTypeName);
}

bool CServerEntrance::OnFloor(int floorNumber) const
{
    // No floor, or a floor without a name text, matches no number; the null test must come before
    // strcmp.
    return floor && floor->name.GetText() &&
           std::strcmp(floor->name.GetText(), FloorFileName(floorNumber).GetText()) == 0;
}

void CServerEntrance::SetLights(ELights lights)
{
    if (!model)
        return;
    model->SetMeshVisible("yellowlight", lights == ELights::Yellow);
    model->SetMeshVisible("redlight", lights == ELights::Red);
    model->SetMeshVisible("greenlight", lights == ELights::Green);
}

void CServerEntrance::StopScanSound()
{
    // The -1 test makes repeated calls harmless and keeps -1 from being cast to an unsigned id.
    // The id is cleared even when there is no sound manager.
    if (scanSoundSource == -1)
        return;
    if (CSoundManager::HasInstance())
        CSoundManager::GetInstance()->StopSource(static_cast<unsigned int>(scanSoundSource));
    scanSoundSource = -1;
}

void CServerEntrance::Activate()
{
    CClosableWall::Activate();
    LocalToWorld(placePoint, kPlaceLocal);
    // The facing is the door's local -z in world space, found by subtracting its position from a
    // point one unit behind it. It does not point from the place point to the door's centre, as
    // that point lies 30 units to the side.
    CVector3D behind;
    LocalToWorld(behind, CVector3D(0.0f, 0.0f, -1.0f));
    placeFacing = behind - position;
    placeFacing.Normalize();
    // Floor 0 opens the door in exactly one story state and returns before the rails; floor 4
    // opens it from the outbreak onwards. On other floors the door stays as the base class left
    // it.
    if (OnFloor(0))
    {
        const bool open = StoryState() == STORY_STATE_AGENTS_ARRIVE;
        open ? SetOpen() : SetClosed();
        SetLights(open ? ELights::Green : ELights::Red);
        return;
    }
    if (!OnFloor(4))
        return;
    if (StoryState() < STORY_STATE_OUTBREAK)
    {
        SetClosed();
        SetLights(ELights::Red);
    }
    else
    {
        SetOpen();
        SetLights(ELights::Green);
        FreeDoorway();
    }
    // Entering the floor again must not add the rails twice.
    if (rails.GetCount() != 0)
        return;
    for (const STRailSpan& span : kFloor4Rails)
    {
        CVector3D a, b;
        LocalToWorld(a, span.a);
        LocalToWorld(b, span.b);
        rails.PushBack(new CRail(a, b, this));
    }
}

void CServerEntrance::RestoreSpawnState()
{
    CDynamicCollisionEntity::RestoreSpawnState();
    scanSoundSource = -1;
    // The bounds differ: on floor 0 the named state still counts as closed, while on floor 4 the
    // outbreak state already counts as open. Other floors keep the state they have.
    if (OnFloor(0))
        state = StoryState() <= STORY_STATE_HACK_SERVER ? EClosableWallState::Closed
                                                        : EClosableWallState::Open;
    else if (OnFloor(4))
        state = StoryState() < STORY_STATE_OUTBREAK ? EClosableWallState::Closed
                                                    : EClosableWallState::Open;
}

void CServerEntrance::Open()
{
    // The lights change and the scan loop stops even without a floor; the door sound and the
    // doorway cells need one.
    CClosableWall::Open();
    SetLights(ELights::Green);
    StopScanSound();
    if (!floor)
        return;
    PlaySoundAt(this, "labdooropen");
    FreeDoorway();
}

void CServerEntrance::Close()
{
    CClosableWall::Close();
    SetLights(ELights::Red);
    if (!floor)
        return;
    PlaySoundAt(this, "labdoorclose");
    // Takes back the cells that FreeDoorway released, so the two calls must stay paired with the
    // door's position.
    TakeDoorway();
}

void CServerEntrance::StartScan(const char* pszUserName)
{
    SetLights(ELights::Yellow);
    scanUserName = pszUserName ? pszUserName : "";
    // From here Update runs the scan and CanInteract refuses a second use. The source id is read
    // only after PlaySound succeeds, because GetLastSource refers to the latest sound; on failure
    // it stays -1.
    state = EClosableWallState::Scanning;
    // A second start keeps the one loop.
    if (scanSoundSource == -1 && CSoundGroupManager::HasInstance() &&
        CSoundGroupManager::GetInstance()->PlaySound(this, "labdoorscanloop", true, true,
                                                     nullptr) &&
        CSoundManager::HasInstance())
        scanSoundSource = static_cast<int32_t>(CSoundManager::GetInstance()->GetLastSource());
    movementTimer = 0.0f;
}

bool CServerEntrance::CanInteract()
{
    if (state != EClosableWallState::Closed)
        return false;
    CPlayer* pPlayer = CGameWorld::GetInstance()->player;
    if (!pPlayer || IsTimelineBlockingInteraction() || pPlayer->lookAtFlag)
        return false;
    // The reach is 15 units from the place point, and exactly 15 still counts. The facing test
    // uses the world x axis, so the door's own rotation does not enter into it.
    return FlatSquaredDistance(pPlayer->position, placePoint) <= kUseReachSquared &&
           pPlayer->facing.x < 0.0f;
}

void CServerEntrance::BeginInteract()
{
    CPlayer* pPlayer = CGameWorld::GetInstance()->player;
    if (!pPlayer)
        return;
    // The player keeps their height. Heading and facing are also written directly, so both hold
    // the new direction as soon as this returns.
    pPlayer->SetPosition(CVector3D(placePoint.x, pPlayer->position.y, placePoint.z));
    pPlayer->FaceDirection(placeFacing);
    pPlayer->heading = placeFacing;
    pPlayer->facing = placeFacing;
}

CKvoString CServerEntrance::GetInteractAction(CBaseEntity* pUser)
{
    if (!pUser)
        return CKvoString("");
    // A user who is not a character gives null here and is treated as empty-handed, as is a held
    // item with no name. One item has its own action, and any other named item uses the last one.
    const auto* pCharacter = dynamic_cast<CCharacterEntity*>(pUser);
    const CWeaponDefinition* pHeld = pCharacter ? pCharacter->heldWeapon : nullptr;
    if (!pHeld || pHeld->itemName.GetLength() == 0)
        return CKvoString("interact");
    if (pHeld->itemName.GetText() && std::strcmp(pHeld->itemName.GetText(), "dickhead") == 0)
        return CKvoString("usedickhead");
    return CKvoString("interactchair");
}

void CServerEntrance::Interact()
{
    // The state is tested again because it may have changed since the use was offered.
    if (state == EClosableWallState::Closed)
        StartScan("");
}

void CServerEntrance::Update(float dt)
{
    // A scanning door skips the closable wall's update altogether. For a closing one, the extra
    // time goes in before that update, so it already counts in the same frame.
    if (state == EClosableWallState::Scanning)
        UpdateScan(dt);
    else
    {
        // Its closing runs at twice a closable wall's speed.
        if (state == EClosableWallState::Closing)
            movementTimer += CLOSING_SPEED_FACTOR * dt;
        CClosableWall::Update(dt);
    }
    CPlayer* pPlayer = CGameWorld::GetInstance()->player;
    if (pPlayer && CanInteract())
    {
        pPlayer->targetName = name;
        pPlayer->promptAnchor = kUseHintAnchor;
    }
}
