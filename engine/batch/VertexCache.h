/*
 * CVertexCache: a named buffer of immediate geometry (lines, filled triangles, particle quads)
 * filled during a frame and drawn and emptied once.
 */
#pragma once

class CVertexCache
{
public:
    // kind: 1 lines, 2 filled triangles.
    CVertexCache(const char* name, int capacity, int kind);
    ~CVertexCache();

    const char* GetName() const { return m_szName; }
    int GetCapacity() const { return m_nCapacity; }
    int GetKind() const { return m_nKind; }

private:
    char m_szName[64];
    int m_nCapacity;
    int m_nKind;
};
