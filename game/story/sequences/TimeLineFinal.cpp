// The last sequence of the story (see TimeLineFinal.h).
#include "story/sequences/TimeLineFinal.h"

void CTimeLineFinal::Start()
{
    phase = 0;
    CTimeLine::Start();
}
