// The player's side of the repair mini-game (see Player.h and RepairGame.h).
#include "player/Player.h"

#include "entities/ActionController.h"

// Places the player at the given spot and heading, starts repairGame with its result callback,
// then the repairinit animation; without actions the game still runs, and a repairinit already
// current is not restarted.
void CPlayer::StartRepairMiniGame(const CVector3D& at, const CVector3D& direction,
                                  IParamFunctor<ERepairMiniGameResult>* pOnResult)
{
    SetPosition(at);
    heading = direction;
    if (!repairGame.device)
        repairGame.device = device;
    repairGame.Start();
    repairGame.SetCallback(pOnResult);
    if (!actions)
        return;
    CAction* pRepair = actions->GetAction("repairinit");
    if (pRepair && actions->current != pRepair)
        actions->SetAction(pRepair);
}
