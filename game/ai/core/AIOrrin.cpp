// The player's own controller: only scripted walks (see AIControllers.h).
#include "ai/core/AIControllers.h"

#include "ai/core/GoToAndCallbackBehaviour.h"

void CAIOrrin::Init()
{
    AddBehaviour(new CAIGoToAndCallbackBehaviour(this));
}
