// The frame clock, driven by a fake counter: raw and capped frame times, the waiting loop,
// and the game clock's roll-over at minutes, hours and midnight.
#include "shared/Timer.h"

#include "platform/Platform.h"

#include <gtest/gtest.h>

namespace
{

// A nanosecond counter that moves only when told to, or by a fixed step per read (time that
// passes while the timer spins), or by sleeping.
class CFakeClock : public ITimerClock
{
  public:
    bool QueryFrequency(int64_t* frequency) override
    {
        *frequency = 1000000000;
        return m_bHasCounter;
    }
    int64_t ReadCounter() override
    {
        ++m_iReads;
        m_iNow += m_iStepPerRead;
        return m_iNow;
    }
    void Sleep(double seconds) override
    {
        ++m_iSleeps;
        m_iNow += static_cast<int64_t>(seconds * 1e9);
    }
    void Advance(double seconds) { m_iNow += static_cast<int64_t>(seconds * 1e9); }

    bool m_bHasCounter = true;
    int64_t m_iNow = 1000;
    int64_t m_iStepPerRead = 0;
    int m_iReads = 0;
    int m_iSleeps = 0;
};

float Ticks(int64_t nanoseconds)
{
    return static_cast<float>(nanoseconds) * (1.0f / 1e9f);
}

} // namespace

TEST(Timer, StartsAtMidnightWithADeltaOfOne)
{
    CFakeClock clock;
    CTimer timer(&clock);
    EXPECT_EQ(timer.m_fDelta, 1.0f);
    EXPECT_EQ(timer.m_fMinFrameTime, -1.0f);
    EXPECT_EQ(timer.m_fClock, 0.0f);
}

TEST(Timer, WithoutAMinimumTheRawDeltaIsReturnedUnchanged)
{
    CFakeClock clock;
    CTimer timer(&clock);
    clock.Advance(0.005);
    timer.Update();
    EXPECT_EQ(timer.GetDelta(), Ticks(5000000));
    EXPECT_EQ(timer.GetDelta(), Ticks(5000000));
    EXPECT_EQ(clock.m_iSleeps, 0);

    clock.Advance(0.002);
    EXPECT_EQ(timer.GetElapsed(), Ticks(2000000));
    EXPECT_EQ(timer.m_fDelta, Ticks(5000000)); // reading the elapsed time changes nothing
}

TEST(Timer, AShortFrameIsHeldToTheMinimumAndReportsExactlyTheMinimum)
{
    CFakeClock clock;
    clock.m_iStepPerRead = 20000; // 20 us pass between two reads while spinning
    CTimer timer(&clock);
    timer.m_fMinFrameTime = 1.0f / 60.0f;
    clock.Advance(0.005);
    timer.Update();
    const int64_t frameStart = clock.m_iNow - 5000000;

    EXPECT_EQ(timer.GetDelta(), 0.016666668f);
    // At least the minimum really passed, most of it asleep, the rest spun.
    EXPECT_GE(clock.m_iNow - frameStart, 16666666);
    EXPECT_LT(clock.m_iNow - frameStart, 16666666 + 100000);
    EXPECT_GE(clock.m_iSleeps, 1);

    // A second call in the same frame returns at once.
    const int reads = clock.m_iReads;
    EXPECT_EQ(timer.GetDelta(), 0.016666668f);
    EXPECT_EQ(clock.m_iReads, reads);
}

TEST(Timer, AFrameSlowerThanTheMinimumIsNotHeld)
{
    CFakeClock clock;
    CTimer timer(&clock);
    timer.m_fMinFrameTime = 1.0f / 60.0f;
    clock.Advance(0.030);
    timer.Update();
    const int reads = clock.m_iReads;
    EXPECT_EQ(timer.GetDelta(), Ticks(30000000));
    EXPECT_EQ(clock.m_iReads, reads);
}

TEST(Timer, WaitKeepsTheClockRunningAndAddsTheWaitToTheDelta)
{
    CFakeClock clock;
    clock.m_iStepPerRead = 10000;
    CTimer timer(&clock);
    clock.Advance(0.010);
    timer.Update();
    const int64_t before = clock.m_iNow;
    timer.Wait(0.5f);
    EXPECT_GE(clock.m_iNow - before, 489000000); // 0.5 s less the frame already counted
    EXPECT_GT(timer.m_fClock, 0.45f);
    EXPECT_GT(timer.m_fDelta, 0.5f);
    EXPECT_LT(timer.m_fDelta, 0.52f);
}

TEST(Timer, TheClockValueRollsOverAtMinutesHoursAndMidnight)
{
    CFakeClock clock;
    CTimer timer(&clock);
    auto secondsLater = [&](int seconds)
    {
        for (int i = 0; i < seconds; ++i)
        {
            clock.Advance(1.0);
            timer.Update();
        }
    };

    secondsLater(59);
    EXPECT_EQ(timer.m_fClock, 59.0f);
    secondsLater(1);
    EXPECT_EQ(timer.m_fClock, 100.0f); // 00:01:00
    secondsLater(3599 - 60);
    EXPECT_EQ(timer.m_fClock, 5959.0f); // 00:59:59
    secondsLater(1);
    EXPECT_EQ(timer.m_fClock, 10000.0f); // 01:00:00
    secondsLater(86399 - 3600);
    EXPECT_EQ(timer.m_fClock, 235959.0f); // 23:59:59
    secondsLater(1);
    EXPECT_EQ(timer.m_fClock, 0.0f);
    EXPECT_EQ(timer.GetHours(), 0);
}

TEST(Timer, ALongFrameAdvancesOneSecondAndDropsTheRest)
{
    CFakeClock clock;
    CTimer timer(&clock);
    clock.Advance(0.25);
    timer.Update();
    EXPECT_EQ(timer.m_fClock, 0.25f);
    clock.Advance(1.7);
    timer.Update();
    EXPECT_EQ(timer.m_fClock, 1.0f);
    clock.Advance(0.5);
    timer.Update();
    EXPECT_EQ(timer.m_fClock, 1.5f);
}

TEST(Timer, WithoutACounterTimeStandsStillAndNothingWaitsForever)
{
    CFakeClock clock;
    clock.m_bHasCounter = false;
    CTimer timer(&clock);
    clock.Advance(1.0);
    timer.Update();
    EXPECT_EQ(timer.m_fDelta, 0.0f);
    EXPECT_EQ(timer.m_fClock, 0.0f);
    EXPECT_EQ(timer.GetElapsed(), 0.0f);

    timer.m_fMinFrameTime = 1.0f / 30.0f;
    EXPECT_EQ(timer.GetDelta(), 0.033333335f);
    timer.Wait(0.25f);
    EXPECT_EQ(clock.m_iReads, 0);
}

TEST(Timer, ThePlatformClockMeasuresRealTime)
{
    CTimer timer;
    timer.m_fMinFrameTime = 0.004f;
    timer.Update();
    EXPECT_EQ(timer.GetDelta(), 0.004f);
    // A sleep lasts at least as long as asked, so the counter must have moved that far.
    Sys_Sleep(30);
    timer.Update();
    EXPECT_GE(timer.m_fDelta, 0.029f);
}
