// The thread wrapper: one start only, cooperative stop, and the timed wait for a body that
// ignores the stop flag.
#include "shared/Thread.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>

namespace
{

class CCountingThread : public CThread
{
  public:
    ~CCountingThread() override { StopAndWait(); }
    int Run(int argument) override
    {
        m_iArgument = argument;
        ++m_iRuns;
        return 7;
    }
    std::atomic<int> m_iRuns{0};
    std::atomic<int> m_iArgument{-1};
};

// Polls the stop flag, as the music stream and the effects thread do.
class CPollingThread : public CThread
{
  public:
    ~CPollingThread() override { StopAndWait(); }
    int Run(int) override
    {
        m_bRunning = true;
        while (!m_bStopRequested)
        {
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        return 0;
    }
    std::atomic<bool> m_bRunning{false};
};

// Never looks at the stop flag; it touches only state that outlives the thread object.
struct STStubbornState
{
    std::atomic<bool> release{false};
    std::atomic<bool> returned{false};
};

class CStubbornThread : public CThread
{
  public:
    explicit CStubbornThread(STStubbornState* state) : m_pState(state) {}
    int Run(int) override
    {
        STStubbornState* state = m_pState;
        for (int i = 0; i < 10000 && !state->release; ++i)
        {
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        state->returned = true;
        return 0;
    }
    STStubbornState* m_pState;
};

bool WaitFor(const std::atomic<bool>& flag)
{
    for (int i = 0; i < 5000 && !flag; ++i)
    {
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return flag;
}

} // namespace

TEST(Thread, StartsStoppedWithATwoSecondStopTimeout)
{
    CCountingThread thread;
    EXPECT_EQ(thread.m_uiThreadId, 0u);
    EXPECT_EQ(thread.m_uiStopTimeout, 2000u);
    EXPECT_FALSE(thread.m_bStopRequested);
    EXPECT_TRUE(thread.StopAndWait()); // nothing to wait for
}

TEST(Thread, StartsOnceOnly)
{
    CCountingThread thread;
    ASSERT_TRUE(thread.Start());
    EXPECT_NE(thread.m_uiThreadId, 0u);
    EXPECT_FALSE(thread.Start());
    EXPECT_TRUE(thread.StopAndWait());
    EXPECT_EQ(thread.m_iRuns, 1);
    EXPECT_EQ(thread.m_iArgument, 0);
    EXPECT_FALSE(thread.Start()); // not even after it ended
    thread.SetPriority(15);
}

TEST(Thread, ACooperativeBodyEndsWhenAskedToStop)
{
    auto* thread = new CPollingThread;
    ASSERT_TRUE(thread->Start());
    ASSERT_TRUE(WaitFor(thread->m_bRunning));
    EXPECT_TRUE(thread->StopAndWait());
    EXPECT_TRUE(thread->m_bStopRequested);
    delete thread;
}

TEST(Thread, ABodyThatIgnoresTheStopFlagIsLeftRunningAfterTheTimeout)
{
    STStubbornState state;
    auto* thread = new CStubbornThread(&state);
    thread->m_uiStopTimeout = 100;
    ASSERT_TRUE(thread->Start());
    testing::internal::CaptureStderr();
    const auto start = std::chrono::steady_clock::now();
    EXPECT_FALSE(thread->StopAndWait());
    const auto waited = std::chrono::steady_clock::now() - start;
    EXPECT_NE(testing::internal::GetCapturedStderr().find("did not stop"), std::string::npos);
    EXPECT_GE(waited, std::chrono::milliseconds(100));
    EXPECT_FALSE(state.returned);
    delete thread; // nothing left to wait for: returns at once

    // The body still runs on its own and ends when its own condition says so.
    state.release = true;
    EXPECT_TRUE(WaitFor(state.returned));
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
}
