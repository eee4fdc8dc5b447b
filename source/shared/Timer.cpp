// The frame clock. The minimum frame time used to be held by spinning on the counter; that
// starves a two-core machine, so the timer now sleeps for all but the last millisecond and
// spins only that, which gives the same values with the counter's resolution at the end.
#include "shared/Timer.h"

#include "platform/Platform.h"

namespace
{

class CPlatformClock : public ITimerClock
{
  public:
    bool QueryFrequency(int64_t* frequency) override
    {
        *frequency = Sys_GetCounterFrequency();
        return *frequency > 0;
    }
    int64_t ReadCounter() override { return Sys_GetCounter(); }
    void Sleep(double seconds) override
    {
        Sys_SleepMicroseconds(static_cast<int64_t>(seconds * 1e6));
    }
};

ITimerClock* PlatformClock()
{
    static CPlatformClock clock;
    return &clock;
}

// What is left to wait at the end is spun, not slept: a sleep may overshoot by a scheduler tick.
constexpr float kSpinSeconds = 0.001f;

} // namespace

CTimer::CTimer(ITimerClock* clock)
{
    Reset(clock);
}

CTimer::~CTimer() = default;

void CTimer::Reset(ITimerClock* clock)
{
    m_pClock = clock != nullptr ? clock : PlatformClock();
    m_ucHours = 0;
    m_ucMinutes = 0;
    m_ucSeconds = 0;
    m_fFraction = 0.0f;
    m_fClock = 0.0f;
    m_fDelta = 1.0f;
    m_fTimeScale = 1.0f;
    m_fMinFrameTime = -1.0f;
    m_iCurrentCount = 0;
    m_iLastCount = 0;
    m_iFrequency = 0;
    m_fSecondsPerTick = 0.0f;
    m_bHasCounter = false;
    if (m_pClock->QueryFrequency(&m_iFrequency) && m_iFrequency > 0)
    {
        m_iLastCount = m_pClock->ReadCounter();
        m_bHasCounter = true;
        m_fSecondsPerTick = static_cast<float>(1.0 / static_cast<double>(m_iFrequency));
    }
    else
    {
        m_iFrequency = 0;
    }
}

void CTimer::Update()
{
    if (m_bHasCounter)
    {
        m_iCurrentCount = m_pClock->ReadCounter();
    }
    const float delta = static_cast<float>(m_iCurrentCount - m_iLastCount) * m_fSecondsPerTick;
    m_fDelta = delta;
    m_iLastCount = m_iCurrentCount;

    // Whatever lies beyond the whole second is dropped, so the clock runs slightly slow.
    m_fFraction = m_fFraction + m_fTimeScale * delta;
    if (m_fFraction >= 1.0f)
    {
        ++m_ucSeconds;
        m_fFraction = 0.0f;
    }
    if (m_ucSeconds >= 60)
    {
        ++m_ucMinutes;
        m_ucSeconds = 0;
    }
    if (m_ucMinutes >= 60)
    {
        ++m_ucHours;
        m_ucMinutes = 0;
    }
    if (m_ucHours >= 24)
    {
        m_ucHours = 0;
    }
    float value = m_fFraction + static_cast<float>(m_ucSeconds);
    value = value + static_cast<float>(m_ucMinutes * 100);
    value = value + static_cast<float>(m_ucHours * 10000);
    m_fClock = value;
}

float CTimer::GetDelta()
{
    const float scaled = m_fTimeScale * m_fDelta;
    if (m_fMinFrameTime == -1.0f)
    {
        return scaled;
    }
    if (!(m_fMinFrameTime > scaled))
    {
        m_fDelta = scaled;
        return scaled;
    }
    // Without a counter (or with time frozen) nothing would ever end the wait: the frame
    // simply reports the minimum.
    if (m_bHasCounter && m_fTimeScale > 0.0f)
    {
        float sum = scaled;
        while (sum < m_fMinFrameTime)
        {
            SleepMostOf((m_fMinFrameTime - sum) / m_fTimeScale - GetElapsed());
            Update();
            sum += m_fTimeScale * m_fDelta;
        }
    }
    // A capped frame reports exactly the minimum, not the time that passed.
    m_fDelta = m_fMinFrameTime;
    return m_fMinFrameTime;
}

float CTimer::GetElapsed()
{
    if (!m_bHasCounter)
    {
        return 0.0f;
    }
    const int64_t now = m_pClock->ReadCounter();
    return static_cast<float>(now - m_iLastCount) * m_fSecondsPerTick;
}

void CTimer::Wait(float seconds)
{
    if (m_bHasCounter && m_fTimeScale > 0.0f)
    {
        float sum = m_fTimeScale * m_fDelta;
        while (sum < seconds)
        {
            SleepMostOf((seconds - sum) / m_fTimeScale - GetElapsed());
            Update();
            sum += m_fTimeScale * m_fDelta;
        }
    }
    m_fDelta = m_fDelta + seconds;
}

void CTimer::SleepMostOf(float seconds)
{
    if (seconds > kSpinSeconds)
    {
        m_pClock->Sleep(static_cast<double>(seconds - kSpinSeconds));
    }
}
