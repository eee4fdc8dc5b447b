/*
 * Delivery of diagnostic reports: one lock so that reports from worker threads do not
 * interleave and a hook is never swapped while it runs.
 */
#include "shared/Diagnostics.h"

#include <cstdio>
#include <mutex>

namespace
{
std::mutex g_DiagnosticLock;
PFN_DIAGNOSTIC_HOOK g_pfnDiagnosticHook = nullptr;
void* g_pDiagnosticUser = nullptr;
} // namespace

void KvoReportDiagnostic(const char* pszCondition, const char* pszSource, int nLine)
{
    std::lock_guard<std::mutex> lock(g_DiagnosticLock);
    STDiagnosticReport report = {pszCondition, pszSource, nLine};
    if (g_pfnDiagnosticHook)
    {
        g_pfnDiagnosticHook(report, g_pDiagnosticUser);
        return;
    }
    std::fprintf(stderr, "Assertion failed: %s, file %s, line %d\n",
                 pszCondition ? pszCondition : "?", pszSource ? pszSource : "?", nLine);
}

void KvoSetDiagnosticHook(PFN_DIAGNOSTIC_HOOK pfnHook, void* pUser)
{
    std::lock_guard<std::mutex> lock(g_DiagnosticLock);
    g_pfnDiagnosticHook = pfnHook;
    g_pDiagnosticUser = pUser;
}
