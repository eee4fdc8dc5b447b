// CFXThread: the pass loop and the two-semaphore hand-over with the main thread.
#include "fx/FXThread.h"

#include "fx/FXManager.h"

#include <chrono>

namespace
{
// The idle thread wakes this often to see whether it is asked to stop (a stop also wakes it).
constexpr auto kIdleWake = std::chrono::milliseconds(250);
constexpr auto kDrawWait = std::chrono::milliseconds(100);
} // namespace

CFXThread::CFXThread(CFXManager* manager) : m_pManager(manager) {}

CFXThread::~CFXThread()
{
    Stop();
}

int CFXThread::Run(int argument)
{
    while (!m_bStopRequested.load())
    {
        if (!m_S1.try_acquire_for(kIdleWake))
            continue;
        if (m_bStopRequested.load())
            break;
        m_pManager->RunThreadPass();
        // A post of the previous pass that the draw never took is taken back first.
        (void)m_S2.try_acquire();
        m_bDone.store(true, std::memory_order_release);
        m_S2.release();
    }
    return 0;
}

void CFXThread::Release()
{
    if (m_bStopped || !IsDone())
        return;
    m_bDone.store(false, std::memory_order_release);
    m_S1.release();
}

bool CFXThread::WaitDone()
{
    const auto deadline = std::chrono::steady_clock::now() + kDrawWait;
    while (!IsDone())
    {
        // A post left from an earlier pass wakes this early; the flag decides.
        if (!m_S2.try_acquire_until(deadline))
            return IsDone();
    }
    return true;
}

bool CFXThread::Stop()
{
    if (m_bStopped)
        return m_bEnded;
    m_bStopped = true;
    m_bStopRequested = true;
    // While the flag is set the thread is idle and S1 is empty: wake it. Otherwise a pass is
    // requested or running and the thread looks at the stop request when it is over.
    if (IsDone())
        m_S1.release();
    m_bEnded = StopAndWait();
    return m_bEnded;
}
