// The monotonic counter and sleeping, on clock_gettime and nanosleep.
#include "platform/Platform.h"

#include <cerrno>
#include <sched.h>
#include <time.h>

int64_t Sys_GetCounter()
{
    timespec now;
    clock_gettime(CLOCK_MONOTONIC, &now);
    return static_cast<int64_t>(now.tv_sec) * 1000000000 + now.tv_nsec;
}

int64_t Sys_GetCounterFrequency()
{
    return 1000000000;
}

void Sys_SleepMicroseconds(int64_t microseconds)
{
    if (microseconds <= 0)
    {
        sched_yield();
        return;
    }
    timespec wait;
    wait.tv_sec = static_cast<time_t>(microseconds / 1000000);
    wait.tv_nsec = static_cast<long>((microseconds % 1000000) * 1000);
    // A signal cuts the sleep short; go on sleeping for what is left.
    while (nanosleep(&wait, &wait) == -1 && errno == EINTR)
    {
    }
}

void Sys_Sleep(uint32_t milliseconds)
{
    Sys_SleepMicroseconds(static_cast<int64_t>(milliseconds) * 1000);
}
