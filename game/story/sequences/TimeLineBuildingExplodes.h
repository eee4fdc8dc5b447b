/*
 * The building blows up; the helicopter's rotor and the exterior read its phase.
 */
#pragma once

#include "story/TimeLine.h"

#include <cstdint>

class CTimeLineBuildingExplodes : public CTimeLine
{
  public:
    // In this phase the helicopter's rotor loop is not started.
    static constexpr int32_t PHASE_SILENT_ROTOR = 1;

    CTimeLineBuildingExplodes() : CTimeLine(ETimeLine::BuildingExplodes) {}
    void Start() override;
    // A step moves on to the phase; in the silent one the rotor loop does not start.
    void SetPhase(int32_t nPhase);

    int32_t phase = 0;
    bool exteriorDestroyed = false; // the step that blows the building up has run
};
