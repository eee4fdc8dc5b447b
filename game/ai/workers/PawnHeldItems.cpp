// The office worker's hands when he puts things back: a fallen computer onto a desk, a
// knocked-over bin against a wall, on the cell his fixing errand chose (the return cell).
#include "ai/core/AIBase.h"
#include "ai/core/AIBehaviour.h"
#include "ai/workers/Pawn.h"

#include "V7R/IModel.h"
#include "entities/Action.h"
#include "entities/ActionController.h"
#include "floor/Scenario.h"
#include "floor/Tile.h"
#include "props/Decor.h"
#include "props/FurnitureRules.h"
#include "supply/WeaponDefinition.h"
#include "world/GameWorld.h"

#include <cstring>

namespace
{
constexpr const char* PLACE_ACTION = "place";
// The hands reach the cell at this frame of "place".
constexpr int PLACE_FRAME = 6;
constexpr float PLACED_USE_SUSPENSION = 0.25f;
} // namespace

bool CPawn::DropHeldItem()
{
    if (!heldWeapon || heldWeapon->itemName.GetLength() == 0)
        return true;
    if (heldWeapon->deskPlaceable && returnCell)
    {
        PutHeldItemBack();
        return true;
    }
    return CCharacterEntity::DropHeldItem();
}

void CPawn::PlaceHeldItem()
{
    if (!actions)
        return;
    CAction* pPlace = actions->GetAction(PLACE_ACTION);
    if (pPlace && actions->current != pPlace)
        actions->SetAction(pPlace);
}

void CPawn::PutBackOnPlaceFrame(const char* pszAction, int nFrame)
{
    if (pszAction && std::strcmp(pszAction, PLACE_ACTION) == 0 && nFrame >= PLACE_FRAME)
        PutHeldItemBack();
}

void CPawn::PutHeldItemBack()
{
    CScenario* pFloor = CGameWorld::GetInstance()->currentScenario;
    if (!returnCell || !heldWeapon || heldWeapon->itemName.GetLength() == 0 || !pFloor)
        return;
    const CVector3D at = PutBackPointOnCell(returnCell);
    const CKvoString itemName = heldWeapon->itemName;
    const CVector3D noDirection(0.0f, 0.0f, 0.0f);
    CBaseEntity* pItem =
        CGameWorld::GetInstance()->CreateEntity(itemName.GetText(), &at, &noDirection, pFloor);
    if (!pItem)
        return;
    pItem->SetPositionNow(at + CVector3D(0.0f, pItem->heightOffset, 0.0f));
    const char* pszType = pItem->typeName.GetText();
    if (std::strstr(pszType, "computer") && !std::strstr(pszType, "piece"))
    {
        // The screen toward where the worker stands: against his wish to move toward the
        // cell, or from the cell to him when he no longer wishes to move.
        CVector3D back = moveInput * -1.0f;
        back.y = 0.0f;
        if (back.GetSqrMagnitude() == 0.0f)
            back = CVector3D(position.x - at.x, 0.0f, position.z - at.z);
        if (back.GetSqrMagnitude() > 0.0f)
        {
            back.Normalize();
            pItem->FaceDirection(back);
        }
    }
    pItem->health = heldCondition;
    if (itemName == "fireext")
        if (auto* pExtinguisher = dynamic_cast<CFireExtinguisher*>(pItem))
            pExtinguisher->charge = heldCharge;
    pItem->SuspendUse(PLACED_USE_SUSPENSION);
    pItem->OccupyCurrentTile();
    SetHeldItem(CKvoString(""));
    returnCell = nullptr;
    if (ai && ai->currentBehaviour)
        ai->currentBehaviour->OnItemPlaced(pItem);
}
