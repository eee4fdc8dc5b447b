// CVertexCache: the vertex storage and drawing come with the immediate-drawing work.
#include "batch/VertexCache.h"

#include <cstdio>

CVertexCache::CVertexCache(const char* name, int capacity, int kind)
    : m_nCapacity(capacity), m_nKind(kind)
{
    std::snprintf(m_szName, sizeof(m_szName), "%s", name != nullptr ? name : "");
}

CVertexCache::~CVertexCache() = default;
