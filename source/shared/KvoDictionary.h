/*
 * CKvoDictionary<K,V>: a table keyed by an enumeration value, an integer or a pointer, with a
 * fixed prime number of buckets and every entry also chained in insertion order (walk from
 * GetHead() along next). The slot is the key's low 32 bits modulo the bucket count; keys are
 * compared whole, so 64-bit pointers that share their low bits stay apart. Add never looks for
 * an existing key; Find returns the first entry added with the key.
 */
#pragma once

#include "shared/KvoDList.h"
#include "shared/KvoVector.h"
#include "shared/Primes.h"

#include <cstdint>
#include <type_traits>

template <class K, class V> struct CKvoDictionaryEntry
{
    K key;
    V value;
    CKvoDictionaryEntry* next; // insertion order
    CKvoDictionaryEntry* prev;
};

template <class K, class V>
class CKvoDictionaryBucket : public CKvoDList<CKvoDictionaryEntry<K, V>*>
{
};

template <class K, class V> class CKvoDictionary
{
  public:
    typedef CKvoDictionaryEntry<K, V> Entry;
    typedef CKvoDictionaryBucket<K, V> Bucket;

    explicit CKvoDictionary(unsigned int nMinimumBuckets = 101)
        : m_nBucketCount(NextPrime(nMinimumBuckets)), m_Buckets(m_nBucketCount, 10),
          m_pTail(nullptr), m_pHead(nullptr), m_nCount(0), m_nBucketsInUse(0)
    {
    }
    CKvoDictionary(const CKvoDictionary&) = delete;
    CKvoDictionary& operator=(const CKvoDictionary&) = delete;

    ~CKvoDictionary() { Clear(); }

    static uint32_t KeyBits(const K& key)
    {
        if constexpr (std::is_pointer_v<K>)
            return static_cast<uint32_t>(reinterpret_cast<uintptr_t>(key));
        else if constexpr (std::is_enum_v<K>)
            return static_cast<uint32_t>(static_cast<std::underlying_type_t<K>>(key));
        else
            return static_cast<uint32_t>(key);
    }

    void Add(const K& key, const V& value)
    {
        Bucket*& pBucket = m_Buckets.At(KeyBits(key) % m_nBucketCount);
        if (!pBucket)
        {
            pBucket = new Bucket;
            ++m_nBucketsInUse;
        }
        Entry* pEntry = new Entry{key, value, nullptr, m_pTail};
        if (m_pTail)
            m_pTail->next = pEntry;
        else
            m_pHead = pEntry;
        m_pTail = pEntry;
        pBucket->PushBack(pEntry);
        ++m_nCount;
    }

    // The first entry added with the key, or null.
    Entry* Find(const K& key) const
    {
        Bucket* pBucket = m_Buckets.At(KeyBits(key) % m_nBucketCount);
        if (!pBucket)
            return nullptr;
        for (auto* pNode = pBucket->GetHead(); pNode; pNode = pNode->next)
            if (pNode->value->key == key)
                return pNode->value;
        return nullptr;
    }

    void Clear()
    {
        Entry* p = m_pHead;
        while (p)
        {
            Entry* pNext = p->next;
            Bucket*& pBucket = m_Buckets.At(KeyBits(p->key) % m_nBucketCount);
            if (pBucket)
            {
                pBucket->Remove(p);
                if (pBucket->GetCount() == 0)
                {
                    delete pBucket;
                    pBucket = nullptr;
                    --m_nBucketsInUse;
                }
            }
            delete p;
            p = pNext;
        }
        m_pHead = m_pTail = nullptr;
        m_nCount = 0;
    }

    unsigned int GetCount() const { return m_nCount; }
    unsigned int GetBucketCount() const { return m_nBucketCount; }
    unsigned int GetBucketsInUse() const { return m_nBucketsInUse; }
    Entry* GetHead() const { return m_pHead; }
    Entry* GetTail() const { return m_pTail; }

  private:
    unsigned int m_nBucketCount;
    // One slot per bucket, null while the bucket is empty. Mutable because reading a slot
    // through At raises the vector's count; that count means nothing to the table.
    mutable CKvoVector<Bucket*> m_Buckets;
    Entry* m_pTail;
    Entry* m_pHead;
    unsigned int m_nCount;
    unsigned int m_nBucketsInUse;
};
