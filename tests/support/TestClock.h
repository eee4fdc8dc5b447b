/*
 * The clocks of a headless test, moved together: the world's play clock, which the characters'
 * and props' cooldowns read, and the frame clock's reading, which the camera, the player's input
 * and flying objects still read. A test sets or advances both in one step.
 */
#pragma once

#include "shared/Timer.h"
#include "world/GameWorld.h"

inline double TestClock()
{
    return CGameWorld::GetInstance()->playSeconds;
}

inline void SetTestClock(double seconds)
{
    CGameWorld::GetInstance()->playSeconds = seconds;
    CTimer::GetInstance().m_fClock = static_cast<float>(seconds);
}

inline void AdvanceTestClock(double seconds)
{
    SetTestClock(TestClock() + seconds);
}
