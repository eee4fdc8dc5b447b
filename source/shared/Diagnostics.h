/*
 * Report-and-continue checks. A failed check reports the condition's text, the source it was
 * raised in and a line, then execution goes on: a report is a note to the developer, never the
 * end of the program. Checks are compiled in where MRVN_DIAGNOSTICS is 1 (the engine library and
 * the shared library's own sources) and compile to nothing elsewhere (the game program).
 * Reports go to stderr unless a hook is installed; tests install one to capture them.
 */
#pragma once

#include <string>
#include <vector>

#ifndef MRVN_DIAGNOSTICS
#define MRVN_DIAGNOSTICS 0
#endif

struct STDiagnosticReport
{
    const char* pszCondition; // text of the condition or message that failed
    const char* pszSource;    // source name, e.g. "KvoVector" or "ShaderManager"
    int nLine;
};

typedef void (*PFN_DIAGNOSTIC_HOOK)(const STDiagnosticReport& report, void* pUser);

// Delivers one report: to the installed hook, else as one line on stderr. Thread-safe.
void KvoReportDiagnostic(const char* pszCondition, const char* pszSource, int nLine);

// Installs a hook that receives every report instead of stderr (null restores stderr).
void KvoSetDiagnosticHook(PFN_DIAGNOSTIC_HOOK pfnHook, void* pUser);

#if MRVN_DIAGNOSTICS
// Reports the condition's own text with the current line when it is false.
#define KVO_CHECK(cond, source)                                                                    \
    do                                                                                             \
    {                                                                                              \
        if (!(cond))                                                                               \
            KvoReportDiagnostic(#cond, source, __LINE__);                                          \
    } while (0)
// Reports the given text and line when the condition is false.
#define KVO_CHECK_AT(cond, text, source, line)                                                     \
    do                                                                                             \
    {                                                                                              \
        if (!(cond))                                                                               \
            KvoReportDiagnostic(text, source, line);                                               \
    } while (0)
#else
#define KVO_CHECK(cond, source) ((void)0)
#define KVO_CHECK_AT(cond, text, source, line) ((void)0)
#endif

// Test helper: collects the reports raised while it lives, restoring stderr output afterwards.
class CDiagnosticCapture
{
  public:
    struct STReport
    {
        std::string condition;
        std::string source;
        int line;
    };

    CDiagnosticCapture() { KvoSetDiagnosticHook(&CDiagnosticCapture::Collect, this); }
    ~CDiagnosticCapture() { KvoSetDiagnosticHook(nullptr, nullptr); }
    CDiagnosticCapture(const CDiagnosticCapture&) = delete;
    CDiagnosticCapture& operator=(const CDiagnosticCapture&) = delete;

    const std::vector<STReport>& GetReports() const { return m_Reports; }

  private:
    static void Collect(const STDiagnosticReport& report, void* pUser)
    {
        static_cast<CDiagnosticCapture*>(pUser)->m_Reports.push_back(
            {report.pszCondition ? report.pszCondition : "",
             report.pszSource ? report.pszSource : "", report.nLine});
    }

    std::vector<STReport> m_Reports;
};
