// The trigger's life cycle (see Trigger.h).
#include "world/Trigger.h"

CTrigger::CTrigger(IRenderDevice* pRenderDevice) : renderDevice(pRenderDevice) {}

CTrigger::~CTrigger()
{
    delete onEnter;
    delete onExit;
}

void CTrigger::Update() {}
