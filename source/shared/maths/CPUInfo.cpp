/*
 * The processor probe. On x86 the identification instruction always exists and every x86-64
 * operating system enables SSE, so no fault guard is needed around either step; other
 * processors report no SSE and take the scalar matrix product.
 */
#include "shared/maths/CPUInfo.h"

#if defined(__x86_64__) || defined(__i386__)
#include <cpuid.h>
#include <xmmintrin.h>
#endif

namespace
{
// Probe once while the program starts, not in the middle of the first frame.
const CCPUInfo& s_StartupProbe = CCPUInfo::GetInstance();
} // namespace

CCPUInfo::CCPUInfo()
{
#if defined(__x86_64__) || defined(__i386__)
    unsigned int eax = 0, ebx = 0, ecx = 0, edx = 0;
    bool reported = false;
    if (__get_cpuid(1, &eax, &ebx, &ecx, &edx) != 0)
    {
        reported = (edx & (1u << 25)) != 0;
    }
    bool runs = false;
    if (reported)
    {
        // One SSE instruction: clear a register and store it.
        volatile float sink[4];
        _mm_storeu_ps(const_cast<float*>(sink), _mm_setzero_ps());
        runs = sink[0] == 0.0f;
    }
    m_bSSE = reported && runs;
#else
    m_bSSE = false;
#endif
}
