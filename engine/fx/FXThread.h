/*
 * CFXThread: the effects thread. It runs one pass of the effects manager per frame, from the
 * end of a frame until the first effects draw of the next, so the effects of the next frame
 * are built while the main thread runs the game update.
 *
 * The hand-over: the done flag says whether the last pass is finished. The frame's end
 * releases a pass (Release: clear the flag, post S1) only when it finds the flag set, so a slow
 * pass makes the effects skip a frame instead of piling up requests. The thread posts S2 after
 * each pass; the draw waits on it for at most 100 ms and then draws only when the flag is set.
 * The flag alone says whether a pass is finished; the semaphores only wake the waiting side,
 * and a post nobody waited for is taken back by the thread before its next post, so neither
 * semaphore ever holds more than one.
 */
#pragma once

#include "shared/Thread.h"

#include <atomic>
#include <semaphore>

class CFXManager;

class CFXThread : public CThread
{
  public:
    explicit CFXThread(CFXManager* manager);
    ~CFXThread() override;

    // Waits for a release, runs the pass, reports it done; returns when asked to stop.
    int Run(int argument) override;

    // Main thread, while the flag is set: clears it and lets the thread run a pass.
    void Release();
    // Main thread: waits at most 100 ms for the running pass; true when it is finished.
    bool WaitDone();
    bool IsDone() const { return m_bDone.load(std::memory_order_acquire); }

    // Main thread: asks the thread to end after its current pass and waits for it. True when
    // it has ended (or never ran); nothing releases it afterwards.
    bool Stop();
    bool IsStopped() const { return m_bStopped; }

  private:
    CFXManager* m_pManager;
    std::atomic<bool> m_bDone{true};
    std::binary_semaphore m_S1{0};
    std::binary_semaphore m_S2{0};
    bool m_bStopped = false;
    bool m_bEnded = false;
};
