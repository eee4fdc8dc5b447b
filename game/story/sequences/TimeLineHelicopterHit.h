/*
 * The helicopter hit by the player's shots, its crash and Arnold's fall. Until the story code
 * gives it its steps, its hooks count their calls, and it stays current until the helicopter
 * has crashed, so that the shot finds it playing and the fall is seen.
 */
#pragma once

#include "story/TimeLine.h"

#include <cstdint>

class CTimeLineHelicopterHit : public CTimeLine
{
  public:
    CTimeLineHelicopterHit() : CTimeLine(ETimeLine::HelicopterHit) { m_finishWhenEmpty = false; }
    // It waits for the shot, the crash and the tail's landing.
    void OnSignal(EStorySignal signal, CBaseEntity*) override
    {
        if (signal == EStorySignal::HelicopterShot)
            OnHelicopterShot();
        else if (signal == EStorySignal::HelicopterCrashed)
            OnHelicopterCrashed();
        else if (signal == EStorySignal::HeliTailLanded)
            OnTailLanded();
    }
    // The player's shot hit the helicopter: explosions, then Arnold's fall.
    virtual void OnHelicopterShot() { ++shots; }
    // The falling helicopter reached the ground: Arnold falls, the roof explodes.
    virtual void OnHelicopterCrashed()
    {
        ++crashes;
        m_finished = true;
    }
    // The falling tail landed: the sequence finishes Arnold.
    virtual void OnTailLanded() { ++tailLandings; }

    int32_t shots = 0;
    int32_t crashes = 0;
    int32_t tailLandings = 0;
};
