// The performance-item table's lifetime (see PerformanceItem.h).
#include "world/PerformanceItem.h"

namespace
{
CKvoHash<STPerformanceItem>* g_pPerformanceItems = nullptr;
}

CKvoHash<STPerformanceItem>* GetPerformanceItems()
{
    if (!g_pPerformanceItems)
        g_pPerformanceItems = new CKvoHash<STPerformanceItem>();
    return g_pPerformanceItems;
}

bool HasPerformanceItems()
{
    // Only looks at the pointer, so asking never creates the table.
    return g_pPerformanceItems != nullptr;
}

void DestroyPerformanceItems()
{
    delete g_pPerformanceItems;
    // Makes HasPerformanceItems false again and a second destroy harmless, since deleting null
    // does nothing.
    g_pPerformanceItems = nullptr;
}
