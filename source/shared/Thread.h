// A thread whose body is the Run operation of a derived class; the music stream and the
// effects thread derive from it. Threads end cooperatively: the owner raises the stop flag
// and the body, which polls it, returns. Nothing can force a thread to end, so a body that
// never returns is left running (detached) once the stop time-out has passed.
#pragma once

#include <atomic>
#include <cstdint>
#include <memory>
#include <thread>

class CThread
{
  public:
    CThread();
    // Stops and waits as StopAndWait does. A derived class whose body uses its own members
    // calls StopAndWait in its destructor, before those members are gone.
    virtual ~CThread();

    // Starts the body on a new thread; false when this object was started before or the
    // thread cannot be created. A thread object runs at most once.
    bool Start();

    // Thread priorities need privileges on this system; the call is kept and does nothing.
    void SetPriority(int priority);

    // Raises the stop flag and waits up to the stop time-out for the body to return. True
    // when the body has returned (or never ran); false when it was left running.
    bool StopAndWait();

    // The body of the thread; its result is the thread's exit code.
    virtual int Run(int argument) = 0;

    // A process-unique number once started; 0 before.
    uint32_t m_uiThreadId;
    // Milliseconds StopAndWait waits for the body.
    uint32_t m_uiStopTimeout;
    // Raised by the owner to ask the body to return; bodies poll it.
    std::atomic<bool> m_bStopRequested;

  private:
    struct STRunState;

    CThread(const CThread&) = delete;
    CThread& operator=(const CThread&) = delete;

    std::thread m_Thread;
    bool m_bStarted;
    // Shared with the running thread, so a thread left running never touches freed state.
    std::shared_ptr<STRunState> m_pState;
};
