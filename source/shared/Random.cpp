/*
 * Linear congruential generator with the constants of the Windows C runtime. The state is one
 * atomic word so that the particle thread and the main thread may both draw numbers.
 */
#include "shared/Random.h"

#include <atomic>
#include <cstdint>

namespace
{
std::atomic<uint32_t> g_RandState{1};

uint32_t NextState(uint32_t state)
{
    return state * 214013u + 2531011u;
}
} // namespace

int KvoRand()
{
    uint32_t state = g_RandState.load(std::memory_order_relaxed);
    uint32_t next = NextState(state);
    while (!g_RandState.compare_exchange_weak(state, next, std::memory_order_relaxed))
        next = NextState(state);
    return static_cast<int>((next >> 16) & 0x7fffu);
}

void KvoSrand(unsigned int seed)
{
    g_RandState.store(seed, std::memory_order_relaxed);
}
