/*
 * CKvoHash<T>: a table keyed by text, with a fixed prime number of buckets (101 unless the owner
 * asks for another minimum) and every entry also chained in insertion order, so that walking
 * from GetHead() along next visits the entries in the order they were added; later code relies
 * on that order.
 *
 * Add never replaces: a second entry with an equal key is kept behind the first (and reported
 * where diagnostics are built in), and Find returns the first. Keys hold at most 127
 * characters; a longer or null key is refused (Add stores nothing, Find finds nothing).
 *
 * A table is case-sensitive after construction; an owner that wants case-blind keys calls
 * SetCaseSensitive(false), best before the first Add.
 */
#pragma once

#include "shared/Diagnostics.h"
#include "shared/KvoDList.h"
#include "shared/KvoString.h"
#include "shared/KvoVector.h"
#include "shared/Primes.h"

#include <cstdint>
#include <cstring>

constexpr unsigned int KVO_HASH_KEY_SIZE = 128; // key buffer, terminating zero included

template <class T> struct CKvoHashEntry
{
    char key[KVO_HASH_KEY_SIZE];
    T value;
    CKvoHashEntry* next; // insertion order
    CKvoHashEntry* prev;
};

template <class T> class CKvoHashBucket : public CKvoDList<CKvoHashEntry<T>*>
{
};

template <class T> class CKvoHash
{
  public:
    typedef CKvoHashEntry<T> Entry;
    typedef CKvoHashBucket<T> Bucket;

    explicit CKvoHash(unsigned int nMinimumBuckets = 101)
        : m_nBucketCount(NextPrime(nMinimumBuckets)), m_Buckets(m_nBucketCount, 10),
          m_pTail(nullptr), m_pHead(nullptr), m_nCount(0), m_nBucketsInUse(0),
          m_bCaseSensitive(true)
    {
    }
    CKvoHash(const CKvoHash&) = delete;
    CKvoHash& operator=(const CKvoHash&) = delete;

    ~CKvoHash() { Clear(); }

    // h = h ^ (c ^ (h << 5)) over the characters taken as signed bytes, lower-cased first when
    // the table is case-blind. The slot is the hash modulo the bucket count.
    unsigned int HashKey(const char* pszKey) const
    {
        uint32_t h = 0;
        for (const char* p = pszKey; p && *p; ++p)
        {
            const char c = m_bCaseSensitive ? *p : KvoToLower(*p);
            const uint32_t wide =
                static_cast<uint32_t>(static_cast<int32_t>(static_cast<signed char>(c)));
            h = h ^ (wide ^ (h << 5));
        }
        return h;
    }

    void Add(const char* pszKey, const T& value)
    {
        if (!IsUsableKey(pszKey))
            return;
        const unsigned int nSlot = HashKey(pszKey) % m_nBucketCount;
        Bucket*& pBucket = m_Buckets.At(nSlot);
        KVO_CHECK_AT(!pBucket || !FindInBucket(pBucket, pszKey), "Key already added", "KvoHash",
                     158);
        if (!pBucket)
        {
            pBucket = new Bucket;
            ++m_nBucketsInUse;
        }
        Entry* pEntry = new Entry;
        std::memcpy(pEntry->key, pszKey, std::strlen(pszKey) + 1);
        pEntry->value = value;
        pEntry->next = nullptr;
        pEntry->prev = m_pTail;
        if (m_pTail)
            m_pTail->next = pEntry;
        else
            m_pHead = pEntry;
        m_pTail = pEntry;
        pBucket->PushBack(pEntry);
        ++m_nCount;
    }

    // The first entry added with an equal key, or null.
    Entry* Find(const char* pszKey) const
    {
        if (!IsUsableKey(pszKey))
            return nullptr;
        Bucket* pBucket = m_Buckets.At(HashKey(pszKey) % m_nBucketCount);
        return pBucket ? FindInBucket(pBucket, pszKey) : nullptr;
    }

    // Removes the first entry with an equal key; nothing when there is none.
    void Remove(const char* pszKey)
    {
        if (!IsUsableKey(pszKey))
            return;
        const unsigned int nSlot = HashKey(pszKey) % m_nBucketCount;
        Bucket* pBucket = m_Buckets.At(nSlot);
        Entry* pEntry = pBucket ? FindInBucket(pBucket, pszKey) : nullptr;
        if (!pEntry)
            return;
        if (pEntry->prev)
            pEntry->prev->next = pEntry->next;
        else
            m_pHead = pEntry->next;
        if (pEntry->next)
            pEntry->next->prev = pEntry->prev;
        else
            m_pTail = pEntry->prev;
        DropFromBucket(nSlot, pEntry);
        delete pEntry;
        --m_nCount;
    }

    void Clear()
    {
        Entry* p = m_pHead;
        while (p)
        {
            Entry* pNext = p->next;
            DropFromBucket(HashKey(p->key) % m_nBucketCount, p);
            delete p;
            p = pNext;
        }
        m_pHead = m_pTail = nullptr;
        m_nCount = 0;
    }

    // Changing the rule of a filled table moves its entries to the buckets of the new rule, so
    // none becomes unreachable; insertion order is kept.
    void SetCaseSensitive(bool bCaseSensitive)
    {
        if (bCaseSensitive == m_bCaseSensitive)
            return;
        for (Entry* p = m_pHead; p; p = p->next)
            DropFromBucket(HashKey(p->key) % m_nBucketCount, p);
        m_bCaseSensitive = bCaseSensitive;
        for (Entry* p = m_pHead; p; p = p->next)
        {
            Bucket*& pBucket = m_Buckets.At(HashKey(p->key) % m_nBucketCount);
            if (!pBucket)
            {
                pBucket = new Bucket;
                ++m_nBucketsInUse;
            }
            pBucket->PushBack(p);
        }
    }

    bool IsCaseSensitive() const { return m_bCaseSensitive; }
    unsigned int GetCount() const { return m_nCount; }
    unsigned int GetBucketCount() const { return m_nBucketCount; }
    unsigned int GetBucketsInUse() const { return m_nBucketsInUse; }
    Entry* GetHead() const { return m_pHead; }
    Entry* GetTail() const { return m_pTail; }
    // The bucket of a slot, null while the slot is empty.
    Bucket* GetBucket(unsigned int nSlot) const { return m_Buckets.At(nSlot); }

  private:
    bool IsUsableKey(const char* pszKey) const
    {
        if (!pszKey)
            return false;
        const bool bFits = strnlen(pszKey, KVO_HASH_KEY_SIZE) < KVO_HASH_KEY_SIZE;
        KVO_CHECK_AT(bFits, "Key too long", "KvoHash", __LINE__);
        return bFits;
    }

    bool KeysEqual(const char* pszA, const char* pszB) const
    {
        return m_bCaseSensitive ? std::strcmp(pszA, pszB) == 0 : KvoCompareNoCase(pszA, pszB) == 0;
    }

    Entry* FindInBucket(Bucket* pBucket, const char* pszKey) const
    {
        for (auto* pNode = pBucket->GetHead(); pNode; pNode = pNode->next)
            if (KeysEqual(pNode->value->key, pszKey))
                return pNode->value;
        return nullptr;
    }

    // Unlinks an entry from its bucket; an emptied bucket is freed and its slot nulled.
    void DropFromBucket(unsigned int nSlot, Entry* pEntry)
    {
        Bucket*& pBucket = m_Buckets.At(nSlot);
        if (!pBucket)
            return;
        pBucket->Remove(pEntry);
        if (pBucket->GetCount() == 0)
        {
            delete pBucket;
            pBucket = nullptr;
            --m_nBucketsInUse;
        }
    }

    unsigned int m_nBucketCount;
    // One slot per bucket, null while the bucket is empty. Mutable because reading a slot
    // through At raises the vector's count; that count means nothing to the table.
    mutable CKvoVector<Bucket*> m_Buckets;
    Entry* m_pTail;
    Entry* m_pHead;
    unsigned int m_nCount;
    unsigned int m_nBucketsInUse;
    bool m_bCaseSensitive;
};
