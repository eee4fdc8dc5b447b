// The teardown window of the singletons (see Singleton.h).
#include "shared/Singleton.h"

#include <cstdio>

namespace
{
int g_nTeardowns = 0;
bool g_bInTeardown = false;
} // namespace

void BeginSingletonTeardown()
{
    // Counting before the flag is set makes the first teardown number 1, leaving 0 to mean none. A
    // new number per teardown lets singletons report again in a later one.
    ++g_nTeardowns;
    g_bInTeardown = true;
}

void EndSingletonTeardown()
{
    g_bInTeardown = false;
}

int CurrentSingletonTeardown()
{
    return g_bInTeardown ? g_nTeardowns : 0;
}

void ReportSingletonRemade(const char* pszSignature)
{
    std::fprintf(stderr, "shutdown: a manager was made again after shutdown destroyed it (%s)\n",
                 pszSignature);
}
