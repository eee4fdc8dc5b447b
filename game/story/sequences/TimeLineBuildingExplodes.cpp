// The building blows up, the helicopter close by (see TimeLineBuildingExplodes.h).
#include "story/sequences/TimeLineBuildingExplodes.h"

void CTimeLineBuildingExplodes::SetPhase(int32_t nPhase)
{
    phase = nPhase;
    SetSetting(EStorySetting::HelicopterRotorSilent, phase == PHASE_SILENT_ROTOR);
}

void CTimeLineBuildingExplodes::Start()
{
    phase = 0;
    exteriorDestroyed = false;
    CTimeLine::Start();
}
