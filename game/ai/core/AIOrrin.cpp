// The player's own controller: only scripted walks (see AIOrrin.h).
#include "ai/core/AIOrrin.h"

#include "ai/core/GoToAndCallbackBehaviour.h"

void CAIOrrin::Init()
{
    AddBehaviour(new CAIGoToAndCallbackBehaviour(this));
}
