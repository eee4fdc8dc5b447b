// The last sequence of the story (see TimeLineFinal.h).
#include "story/sequences/TimeLineFinal.h"

void CTimeLineFinal::SetPhase(int32_t nPhase)
{
    phase = nPhase;
    SetSetting(EStorySetting::ZombiesKeepQuiet, phase < PHASE_ZOMBIES_HEARD);
}

void CTimeLineFinal::Start()
{
    phase = 0;
    CTimeLine::Start();
}
