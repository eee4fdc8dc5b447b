// The thread wrapper on std::thread, with a timed join built from a "body returned" flag.
#include "shared/Thread.h"

#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <mutex>
#include <system_error>

// The thread body holds its own shared_ptr to this, so the mutex and the flag still exist when a
// detached body finishes after the CThread is gone.
struct CThread::STRunState
{
    std::mutex mutex;
    std::condition_variable returned;
    bool bReturned = false;
    int iExitCode = 0;
};

namespace
{
std::atomic<uint32_t> g_NextThreadId{1};
}

CThread::CThread()
    : m_uiThreadId(0), m_uiStopTimeout(2000), m_bStopRequested(false), m_bStarted(false),
      m_pState(std::make_shared<STRunState>())
{
}

CThread::~CThread()
{
    StopAndWait();
}

bool CThread::Start()
{
    // The flag is never cleared, so an object runs at most one thread. A failed creation leaves it
    // false, and Start may be tried again.
    if (m_bStarted)
    {
        return false;
    }
    std::shared_ptr<STRunState> state = m_pState;
    try
    {
        m_Thread = std::thread(
            [this, state]()
            {
                // Run executes without the lock; holding it would block the timed wait in
                // StopAndWait.
                const int code = Run(0);
                std::lock_guard<std::mutex> lock(state->mutex);
                state->iExitCode = code;
                state->bReturned = true;
                state->returned.notify_all();
            });
    }
    catch (const std::system_error&)
    {
        return false;
    }
    m_bStarted = true;
    m_uiThreadId = g_NextThreadId.fetch_add(1);
    // The counter can wrap to 0, the value of a thread not started, so that number is skipped.
    if (m_uiThreadId == 0)
    {
        m_uiThreadId = g_NextThreadId.fetch_add(1);
    }
    return true;
}

void CThread::SetPriority(int priority) {}

bool CThread::StopAndWait()
{
    if (!m_Thread.joinable())
    {
        // Reached when never started, already joined or detached earlier. In the last case the
        // answer tells whether the body has returned since.
        std::lock_guard<std::mutex> lock(m_pState->mutex);
        return !m_bStarted || m_pState->bReturned;
    }
    m_bStopRequested = true;
    bool returned;
    {
        std::unique_lock<std::mutex> lock(m_pState->mutex);
        returned = m_pState->returned.wait_for(lock, std::chrono::milliseconds(m_uiStopTimeout),
                                               [this]() { return m_pState->bReturned; });
    }
    if (returned)
    {
        m_Thread.join();
        return true;
    }
    std::fprintf(stderr, "CThread: thread %u did not stop within %u ms and is left running\n",
                 m_uiThreadId, m_uiStopTimeout);
    // Destroying a joinable std::thread terminates the process, so it must be detached here.
    m_Thread.detach();
    return false;
}
