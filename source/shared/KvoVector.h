/*
 * CKvoVector<T>: a growable array. At() is the only element access; it grows the array by a
 * fixed step until the index fits and raises the count to index + 1, for reads as for writes.
 * Appending is assigning to At(GetCount()).
 *
 * At() may move the elements: in "v.At(i) = v.At(j)" with i at or past the capacity, the
 * reference to j dangles. Copy the value out first.
 *
 * The other containers live beside it: KvoList.h, KvoDList.h, KvoSortedDList.h, KvoHash.h,
 * KvoDictionary.h.
 */
#pragma once

#include "shared/Diagnostics.h"

template <class T> class CKvoVector
{
  public:
    explicit CKvoVector(unsigned int nCapacity = 10, unsigned int nGrowStep = 10,
                        bool bGrowable = true)
        : m_pElements(new T[nCapacity]()), m_nCount(0), m_nCapacity(nCapacity),
          m_nGrowStep(nGrowStep ? nGrowStep : 1), // a zero step would never grow
          m_bGrowable(bGrowable)
    {
    }

    CKvoVector(const CKvoVector& other)
        : CKvoVector(other.m_nCapacity, other.m_nGrowStep, other.m_bGrowable)
    {
        *this = other;
    }

    virtual ~CKvoVector() { delete[] m_pElements; }

    T& At(unsigned int nIndex)
    {
        KVO_CHECK_AT(m_bGrowable || nIndex < m_nCapacity, "Vector overflow", "KvoVector", 71);
        while (nIndex >= m_nCapacity)
            Reallocate(m_nCapacity + m_nGrowStep);
        if (m_nCount < nIndex + 1)
            m_nCount = nIndex + 1;
        return m_pElements[nIndex];
    }

    // Within the capacity only the count changes; beyond it the array gets exactly n slots.
    void SetSize(unsigned int n)
    {
        if (n > m_nCapacity)
            Reallocate(n);
        m_nCount = n;
    }

    CKvoVector& operator=(const CKvoVector& other)
    {
        if (this == &other)
            return *this;
        SetSize(other.m_nCount);
        for (unsigned int i = 0; i < other.m_nCount; ++i)
            m_pElements[i] = other.m_pElements[i];
        return *this;
    }

    unsigned int GetCount() const { return m_nCount; }
    unsigned int GetCapacity() const { return m_nCapacity; }
    unsigned int GetGrowStep() const { return m_nGrowStep; }
    bool IsGrowable() const { return m_bGrowable; }

  private:
    void Reallocate(unsigned int nNewCapacity)
    {
        T* pNew = new T[nNewCapacity]();
        for (unsigned int i = 0; i < m_nCapacity; ++i)
            pNew[i] = m_pElements[i];
        delete[] m_pElements;
        m_pElements = pNew;
        m_nCapacity = nNewCapacity;
    }

    T* m_pElements;
    unsigned int m_nCount;    // highest index ever reached through At, plus one
    unsigned int m_nCapacity; // slots in m_pElements
    unsigned int m_nGrowStep;
    bool m_bGrowable;
};
