/*
 * Processor feature probe, run once by the start-up initialisers of each deliverable. Its one
 * answer, whether SSE may be used, selects the four-wide form of the 4 x 4 matrix product.
 */
#pragma once

class CCPUInfo
{
public:
    CCPUInfo();
    virtual ~CCPUInfo() = default;

    // The instance of this deliverable.
    static CCPUInfo& Instance();

    // True only when the processor reports SSE and an SSE instruction runs. Set by the
    // constructor; tests may overwrite it to force the scalar or the four-wide product.
    bool m_bSSE = false;
};
