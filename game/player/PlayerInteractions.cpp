// What the player can reach and how he lets go of things: the usable object within reach
// while his hands are empty, the target a prop offers him, the desk in front of him and the
// placing on it, the character told when an item leaves his hands, and two scripted item
// moves of the story (see Player.h).
#include "player/Player.h"

#include "V7R/IModel.h"
#include "ai/AIBase.h"
#include "ai/AIBehaviour.h"
#include "app/sound/SoundGroupManager.h"
#include "entities/ActionController.h"
#include "player/GameCamera.h"
#include "props/Decor.h"
#include "props/Furniture.h"
#include "props/Walls.h"
#include "shared/maths/Matrix4x4.h"
#include "shared/maths/Obb.h"
#include "world/GameWorld.h"
#include "world/Scenario.h"
#include "world/Tile.h"
#include "world/WeaponDefinition.h"

#include <cstring>
#include <limits>

namespace
{
// The point checked for a desk: 16 units ahead at desk height, in model space.
const CVector3D DESK_PROBE(0.0f, 25.0f, 16.0f);
// Where the player may stand to place an item: the desk tile's neighbours and itself.
constexpr float PLACE_OFFSETS[] = {-16.0f, 0.0f, 16.0f};
// An item put down cannot be taken up again at once.
constexpr float PLACED_USE_SUSPENSION = 0.25f;
constexpr int GROUP_LEG_WALL = 0;
constexpr float LEG_SHAKE_AMPLITUDE = 3.0f;
constexpr float LEG_SHAKE_SECONDS = 0.25f;
constexpr int GROUP_DUMMY_THROW = 16;
const CVector3D DUMMY_HEAD_LIFT(0.0f, 10.0f, 0.0f);
const CVector3D DUMMY_HEAD_TARGET(228.0f, 0.0f, 20.0f);

bool PlayingLike(const CBaseEntity& entity, const char* text)
{
    return entity.actions && entity.actions->IsPlayingLike(text);
}

bool IsDesk(const CBaseEntity* pEntity)
{
    return pEntity && pEntity->kind == EEntityKind::DynamicCollision &&
           std::strstr(pEntity->typeName.GetText(), "desk");
}

// The top of a desk: its model's box when it has one, else its own height.
float DeskSurfaceHeight(CBaseEntity* pDesk)
{
    if (pDesk->model)
        if (const CObb* pBox = pDesk->model->GetOBB())
            return pBox->centre.y + pBox->ProjectedRadius(CVector3D(0.0f, 1.0f, 0.0f));
    return pDesk->position.y;
}
} // namespace

void CPlayer::ChooseUsableObject()
{
    // A pick in progress keeps its object: the pick frame takes it by this name.
    if (PlayingLike(*this, "pick"))
        return;
    const bool handsEmpty = !heldWeapon || heldWeapon->itemName.GetLength() == 0;
    if (!(timer > 0.0f) && !IsActionLocked() && handsEmpty)
    {
        CBaseEntity* pObject =
            CGameWorld::GetInstance()->FindNearestUsableBy("", this, position, "");
        if (pObject)
        {
            useTargetName = pObject->name;
            return;
        }
    }
    useTargetName = "";
}

CBaseEntity* CPlayer::GetTarget()
{
    CBaseEntity* pTarget = CCharacterEntity::GetTarget();
    return pTarget && pTarget->CanInteract() ? pTarget : nullptr;
}

void CPlayer::UpdateDeskCell()
{
    if (!floor)
        return;
    if (PlayingLike(*this, "leave") || PlayingLike(*this, "pick") ||
        (actions && actions->current && actions->current->name == "place"))
        return;
    deskCell = nullptr;
    if (!heldWeapon || !heldWeapon->deskPlaceable)
        return;
    CVector3D ahead;
    LocalToWorld(ahead, DESK_PROBE);
    CTile* pTile = floor->GetTileAt(ahead);
    if (!pTile || !pTile->blocked || pTile->closed)
        return;
    for (auto* pNode = pTile->occupants.GetHead(); pNode; pNode = pNode->next)
        if (IsDesk(pNode->value))
        {
            deskCell = pTile;
            mayPlace = pTile->occupants.GetCount() == 1;
        }
}

void CPlayer::PlaceHeldItem()
{
    if (!deskCell || !floor)
        return;
    const CVector3D desk = deskCell->centre;
    CTile* pBest = nullptr;
    CVector3D bestPoint;
    float bestScore = std::numeric_limits<float>::max();
    for (float dx : PLACE_OFFSETS)
        for (float dz : PLACE_OFFSETS)
        {
            const CVector3D point = desk + CVector3D(dx, 0.0f, dz);
            CTile* pTile = floor->GetTileAt(point);
            if (!pTile || pTile->blocked)
                continue;
            bool taken = false;
            for (auto* pEntry = floor->entitiesByName.GetHead(); pEntry && !taken;
                 pEntry = pEntry->next)
            {
                CBaseEntity* pOther = pEntry->value;
                if (!pOther || pOther == this || pOther->hidden || pOther->health <= 0.0f ||
                    !dynamic_cast<CCharacterEntity*>(pOther) ||
                    pOther->IgnoresCollisionWith(nullptr))
                    continue;
                const float r =
                    GetRadius() * GetRadius() + pOther->GetRadius() * pOther->GetRadius();
                taken = CVector3D::SqrDist(pOther->position, pTile->centre) < r;
            }
            if (taken)
                continue;
            const float score =
                CVector3D::SqrDist(position, point) + CVector3D::SqrDist(desk, point);
            if (score < bestScore)
            {
                bestScore = score;
                pBest = pTile;
                bestPoint = point;
            }
        }
    if (pBest)
    {
        SetPosition(pBest->centre);
        CVector3D toDesk = (desk - pBest->centre).CutY();
        toDesk.Normalize();
        moveInput = toDesk;
    }
    if (actions)
        if (CAction* pPlace = actions->GetAction("place"); pPlace && actions->current != pPlace)
            actions->SetAction(pPlace);
}

void CPlayer::PutHeldItemOnDesk()
{
    if (!deskCell || !heldWeapon || !heldWeapon->deskPlaceable || !floor ||
        !floor->GetTileAt(position))
        return;
    CVector3D at = deskCell->centre;
    for (auto* pNode = deskCell->occupants.GetHead(); pNode; pNode = pNode->next)
        if (IsDesk(pNode->value))
            at.y = DeskSurfaceHeight(pNode->value);
    const CKvoString itemName = heldWeapon->itemName;
    const CVector3D upright(0.0f, 0.0f, 0.0f);
    CBaseEntity* pItem =
        CGameWorld::GetInstance()->CreateEntity(itemName.GetText(), &at, &upright, floor);
    if (!pItem)
        return;
    pItem->SetPositionNow(at + CVector3D(0.0f, pItem->heightOffset, 0.0f));
    pItem->SetHealth(heldCondition);
    CVector3D toPlayer = (floor->GetTileAt(position)->centre - deskCell->centre).CutY();
    toPlayer.Normalize();
    pItem->FaceDirection(toPlayer);
    if (std::strstr(pItem->typeName.GetText(), "computer") &&
        !std::strstr(pItem->typeName.GetText(), "piece"))
        if (auto* pComputer = dynamic_cast<CComputer*>(pItem))
        {
            CComputer::FaceFreeSide(deskCell, pComputer);
            pItem->FaceDirection(pItem->facing);
        }
    pItem->ApplyWeaponDefinition();
    pItem->OccupyCurrentTile();
    OnItemReleased(pItem);
    pItem->SuspendUse(PLACED_USE_SUSPENSION);
    SetHeldItem(CKvoString(""));
}

void CPlayer::OnItemReleased(CBaseEntity* pItem)
{
    if (!floor || itemOwnerName.GetLength() == 0)
        return;
    CBaseEntity* pOwner = CGameWorld::GetInstance()->FindEntity(itemOwnerName.GetText(), false);
    if (pOwner && pOwner->ai && pOwner->ai->currentBehaviour)
        pOwner->ai->currentBehaviour->OnPlayerDroppedItem(pItem);
}

void CPlayer::PlaceLegOnWindow()
{
    CBaseEntity* pWall = CGameWorld::GetInstance()->FindEntity("LEGWALL", false);
    if (!pWall)
        return;
    if (CSoundGroupManager::HasInstance())
        CSoundGroupManager::GetInstance()->PlayGroupSound(GROUP_LEG_WALL, this, false, true,
                                                          nullptr);
    if (model && model->IsInFrustum() && CGameCamera::HasInstance())
    {
        CGameCamera* pCamera = CGameCamera::GetInstance();
        if (pCamera->shakeTime <= LEG_SHAKE_SECONDS)
        {
            pCamera->shakeAmplitude = LEG_SHAKE_AMPLITUDE;
            pCamera->shakeTime = LEG_SHAKE_SECONDS;
        }
    }
    if (auto* pWindow = dynamic_cast<CExteriorBlockableWindow*>(pWall))
        pWindow->PlaceBlockingLeg(GetHeldItemName());
    SetHeldItem(CKvoString(""));
}

void CPlayer::ThrowDummyHead()
{
    if (CSoundGroupManager::HasInstance())
        CSoundGroupManager::GetInstance()->PlayGroupSound(GROUP_DUMMY_THROW, this, false, true,
                                                          nullptr);
    CVector3D hand(0.0f, 0.0f, 0.0f);
    if (model)
    {
        CMatrix4x4 bone;
        bone.Identity();
        model->GetBoneMatrix(&bone, "right_hand");
        hand = bone.GetTranslation();
    }
    CVector3D start;
    LocalToWorld(start, hand);
    start = start + DUMMY_HEAD_LIFT;
    const CVector3D upright(0.0f, 0.0f, 0.0f);
    CBaseEntity* pEntity =
        CGameWorld::GetInstance()->CreateEntity("dickheaddummy", &start, &upright, nullptr);
    if (!pEntity)
        return;
    pEntity->name = "DUMMYDICKHEAD";
    if (auto* pHead = dynamic_cast<CBezierEntity*>(pEntity))
    {
        pHead->flightTarget = DUMMY_HEAD_TARGET;
        pHead->Launch();
    }
}
