/*
 * Processor feature probe, one per deliverable. Its one answer, whether SSE may be used,
 * selects the four-wide form of the 4 x 4 matrix product.
 */
#pragma once

#include "shared/Singleton.h"

class CCPUInfo : public ISingletonStatic<CCPUInfo>
{
  public:
    CCPUInfo();

    // True only when the processor reports SSE and an SSE instruction runs. Set by the
    // constructor; tests may overwrite it to force the scalar or the four-wide product.
    bool m_bSSE = false;
};
