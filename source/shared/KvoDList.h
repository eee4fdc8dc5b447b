/*
 * CKvoDList<T>: a doubly linked list, walked directly from GetHead() along next (or from
 * GetTail() along prev). It is also the bucket of every hash table and dictionary.
 */
#pragma once

template <class T> struct CKvoDListNode
{
    T value;
    CKvoDListNode* next;
    CKvoDListNode* prev;
};

template <class T> class CKvoDList
{
  public:
    typedef CKvoDListNode<T> Node;

    CKvoDList() : m_nCount(0), m_pHead(nullptr), m_pTail(nullptr) {}

    CKvoDList(const CKvoDList& other) : CKvoDList() { *this = other; }

    // The former contents are discarded; a list assigned to itself is left unchanged.
    CKvoDList& operator=(const CKvoDList& other)
    {
        if (this == &other)
            return *this;
        Clear();
        for (const Node* p = other.m_pHead; p; p = p->next)
            PushBack(p->value);
        return *this;
    }

    ~CKvoDList() { Clear(); }

    Node* PushBack(const T& value)
    {
        Node* pNode = new Node{value, nullptr, m_pTail};
        if (m_pTail)
            m_pTail->next = pNode;
        else
            m_pHead = pNode;
        m_pTail = pNode;
        ++m_nCount;
        return pNode;
    }

    Node* PushFront(const T& value)
    {
        Node* pNode = new Node{value, m_pHead, nullptr};
        if (m_pHead)
            m_pHead->prev = pNode;
        else
            m_pTail = pNode;
        m_pHead = pNode;
        ++m_nCount;
        return pNode;
    }

    // Links a new node right before pNode, which must be a node of this list; at the tail
    // when pNode is null.
    Node* InsertBefore(Node* pNode, const T& value)
    {
        if (!pNode)
            return PushBack(value);
        if (pNode == m_pHead)
            return PushFront(value);
        Node* pNew = new Node{value, pNode, pNode->prev};
        pNode->prev->next = pNew;
        pNode->prev = pNew;
        ++m_nCount;
        return pNew;
    }

    bool Contains(const T& value) const
    {
        for (const Node* p = m_pHead; p; p = p->next)
            if (p->value == value)
                return true;
        return false;
    }

    // Frees the first node holding the value. The ends are tried first, as most removals hit
    // them; nothing happens when the value is absent.
    void Remove(const T& value)
    {
        if (!m_pHead)
            return;
        if (m_pHead->value == value)
        {
            RemoveHead();
            return;
        }
        if (m_pTail->value == value)
        {
            RemoveTail();
            return;
        }
        for (Node* p = m_pHead->next; p; p = p->next)
        {
            if (p->value == value)
            {
                Unlink(p);
                return;
            }
        }
    }

    void RemoveHead()
    {
        if (m_pHead)
            Unlink(m_pHead);
    }

    void RemoveTail()
    {
        if (m_pTail)
            Unlink(m_pTail);
    }

    Node* GetNode(unsigned int nIndex) const
    {
        if (nIndex >= static_cast<unsigned int>(m_nCount))
            return nullptr;
        Node* p = m_pHead;
        for (unsigned int i = 0; i < nIndex; ++i)
            p = p->next;
        return p;
    }

    void Clear()
    {
        Node* p = m_pHead;
        while (p)
        {
            Node* pNext = p->next;
            delete p;
            p = pNext;
        }
        m_pHead = m_pTail = nullptr;
        m_nCount = 0;
    }

    int GetCount() const { return m_nCount; }
    Node* GetHead() const { return m_pHead; }
    Node* GetTail() const { return m_pTail; }

  protected:
    // Unlinks and frees a node of this list.
    void Unlink(Node* pNode)
    {
        if (pNode->prev)
            pNode->prev->next = pNode->next;
        else
            m_pHead = pNode->next;
        if (pNode->next)
            pNode->next->prev = pNode->prev;
        else
            m_pTail = pNode->prev;
        delete pNode;
        --m_nCount;
    }

    int m_nCount;
    Node* m_pHead;
    Node* m_pTail;
};
