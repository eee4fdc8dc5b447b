// The frame clock. It measures the time between frames on the monotonic counter, can hold the
// frame rate down to a minimum frame time, and keeps a game clock (hours, minutes, seconds and
// the fraction of a second) whose single float value serves as the current time for time
// stamps. Each deliverable has its own, CTimer::GetInstance(); tests build timers of their own
// on a fake clock.
#pragma once

#include "shared/Singleton.h"

#include <atomic>
#include <cstdint>

// Where a timer reads time. The default reads the platform counter and really sleeps; tests
// give the timer a clock of their own.
class ITimerClock
{
  public:
    virtual ~ITimerClock() = default;
    // Ticks per second; false when there is no counter.
    virtual bool QueryFrequency(int64_t* frequency) = 0;
    virtual int64_t ReadCounter() = 0;
    // Suspends the caller for about the given seconds.
    virtual void Sleep(double seconds) = 0;
};

class CTimer : public ISingletonStatic<CTimer>
{
  public:
    // Reads the platform counter when `clock` is null; the clock is not owned.
    explicit CTimer(ITimerClock* clock = nullptr);
    ~CTimer() override;

    // Starts over as if just constructed, reading the given clock (null: the platform's).
    void Reset(ITimerClock* clock = nullptr);

    // Once per frame: measures the delta and advances the game clock.
    void Update();
    // The frame time to use this frame, waiting first when it is below the minimum frame time.
    float GetDelta();
    // Seconds since the last update; changes nothing.
    float GetElapsed();
    // Waits the given scaled seconds while keeping the clock running, then adds them to the
    // stored delta.
    void Wait(float seconds);

    // The game clock read back as hours, minutes and seconds (for display and tests).
    unsigned char GetHours() const { return m_ucHours; }
    unsigned char GetMinutes() const { return m_ucMinutes; }
    unsigned char GetSeconds() const { return m_ucSeconds; }

  private:
    // Sleeps all of `seconds` but the last millisecond, which is spun away by the caller.
    void SleepMostOf(float seconds);

    ITimerClock* m_pClock;
    int64_t m_iCurrentCount;
    int64_t m_iFrequency;
    bool m_bHasCounter;
    int64_t m_iLastCount;

  public:
    // Length of the last frame in seconds; 1.0 at construction. The engine's effects thread
    // writes it while the main thread reads it.
    std::atomic<float> m_fDelta;
    // -1.0: no minimum; written by the frame-rate option.
    float m_fMinFrameTime;

  private:
    float m_fSecondsPerTick;
    unsigned char m_ucHours;
    unsigned char m_ucMinutes;
    unsigned char m_ucSeconds;
    float m_fFraction;
    float m_fTimeScale;

  public:
    // hours x 10000 + minutes x 100 + seconds + fraction: 12:30:45 reads 123045. The steps are
    // not uniform (a minute boundary jumps by 41) and it falls back below 1 at midnight.
    std::atomic<float> m_fClock;
};
