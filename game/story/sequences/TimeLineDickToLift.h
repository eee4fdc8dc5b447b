/*
 * Dick follows the player to the lift; the sequence counts the follow requests that count.
 */
#pragma once

#include "story/TimeLine.h"

#include <cstdint>

class CTimeLineDickToLift : public CTimeLine
{
  public:
    // Game-clock seconds between two requests that count.
    static constexpr float FOLLOW_INTERVAL_CLOCK = 1.0f;

    CTimeLineDickToLift() : CTimeLine(ETimeLine::DickToLift) {}
    // It waits for the player's steps onto the stairs, which send Dick after him.
    void OnSignal(EStorySignal signal, CBaseEntity*) override
    {
        if (signal == EStorySignal::DickFollowRequested)
            FollowPlayer();
    }
    // Sends Dick after the player, at most once a second.
    virtual void FollowPlayer();

    int32_t followRequests = 0; // the ones that counted
    float lastFollowClock = -100.0f;
};
