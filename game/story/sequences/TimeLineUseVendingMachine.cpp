// The player's use of a coffee or soda machine (see TimeLineUseVendingMachine.h).
#include "story/sequences/TimeLineUseVendingMachine.h"

#include "entities/BaseEntity.h"
#include "world/GameWorld.h"

// Asks the machine that sent the signal for its interact action with the player entity, and keeps
// both through Prepare; a signal without a source changes nothing.
void CTimeLineUseVendingMachine::OnSignal(EStorySignal signal, CBaseEntity* pSource)
{
    if (signal == EStorySignal::VendingMachineUsed && pSource)
        Prepare(pSource, pSource->GetInteractAction(CGameWorld::GetInstance()->GetPlayerEntity()));
}

void CTimeLineUseVendingMachine::Prepare(CBaseEntity* pMachine, const CKvoString& actionName)
{
    m_machine = pMachine;
    m_actionName = actionName;
    ++prepareCalls;
}
