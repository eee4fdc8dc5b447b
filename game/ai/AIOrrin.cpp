// The player's own controller: only scripted walks (see AIControllers.h).
#include "ai/AIControllers.h"

#include "ai/GoToAndCallbackBehaviour.h"

void CAIOrrin::Init()
{
    AddBehaviour(new CAIGoToAndCallbackBehaviour(this));
}
