// The player's use of a coffee or soda machine (see TimeLineUseVendingMachine.h).
#include "story/sequences/TimeLineUseVendingMachine.h"

void CTimeLineUseVendingMachine::Prepare(CBaseEntity* pMachine, const CKvoString& actionName)
{
    m_machine = pMachine;
    m_actionName = actionName;
    ++prepareCalls;
}
