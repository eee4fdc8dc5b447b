/*
 * The story's last sequence; the zombies' typing and growls read its phase.
 */
#pragma once

#include "story/TimeLine.h"

#include <cstdint>

class CTimeLineFinal : public CTimeLine
{
  public:
    // Below this phase the zombies' typing and growls are silent.
    static constexpr int32_t PHASE_ZOMBIES_HEARD = 2;

    CTimeLineFinal() : CTimeLine(ETimeLine::Final) {}
    void Start() override;
    // A step moves on to the phase; from PHASE_ZOMBIES_HEARD on the zombies are heard.
    void SetPhase(int32_t nPhase);

    int32_t phase = 0;
};
