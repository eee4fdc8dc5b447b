/*
 * CKvoList<T>: a singly linked list. Callers walk it directly from GetHead() along next.
 *
 * Removing while walking: Erase() returns the node BEFORE the erased one, or the new head when
 * the head was erased (null when the list became empty). Continue from the returned node
 * itself, not from its next, or a new head is skipped. The returned predecessor is then looked
 * at once more, which is harmless when the test is pure:
 *
 *     for (CKvoListNode<T>* p = list.GetHead(); p;)
 *         p = ShouldDrop(p->value) ? list.Erase(p) : p->next;
 */
#pragma once

template <class T> struct CKvoListNode
{
    T value;
    CKvoListNode* next;
};

template <class T> class CKvoList
{
  public:
    typedef CKvoListNode<T> Node;

    CKvoList() : m_nCount(0), m_pHead(nullptr), m_pTail(nullptr) {}

    CKvoList(const CKvoList& other) : CKvoList()
    {
        for (const Node* p = other.m_pHead; p; p = p->next)
            PushBack(p->value);
    }

    // The former contents are discarded; a list assigned to itself is left unchanged.
    CKvoList& operator=(const CKvoList& other)
    {
        if (this == &other)
            return *this;
        Clear();
        for (const Node* p = other.m_pHead; p; p = p->next)
            PushBack(p->value);
        return *this;
    }

    virtual ~CKvoList() { Clear(); }

    Node* PushBack(const T& value)
    {
        Node* pNode = new Node{value, nullptr};
        if (m_pTail)
            m_pTail->next = pNode;
        else
            m_pHead = pNode;
        m_pTail = pNode;
        ++m_nCount;
        return pNode;
    }

    // Links a new node right after pNode, which must be a node of this list (or null, or the
    // list empty: then the value goes to the tail).
    Node* InsertAfter(Node* pNode, const T& value)
    {
        if (!pNode || !m_pHead || pNode == m_pTail)
            return PushBack(value);
        Node* pNew = new Node{value, pNode->next};
        pNode->next = pNew;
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

    // See the file comment for what is returned. A node of another list: null, no change.
    Node* Erase(Node* pNode)
    {
        Node* pPrev = nullptr;
        for (Node* p = m_pHead; p; pPrev = p, p = p->next)
        {
            if (p != pNode)
                continue;
            Unlink(pPrev, p);
            return pPrev ? pPrev : m_pHead;
        }
        return nullptr;
    }

    bool RemoveFirst(const T& value)
    {
        for (Node* p = m_pHead; p; p = p->next)
        {
            if (p->value == value)
            {
                Erase(p);
                return true;
            }
        }
        return false;
    }

    void Remove(const T& value)
    {
        Node* pPrev = nullptr;
        Node* p = m_pHead;
        while (p)
        {
            Node* pNext = p->next;
            if (p->value == value)
                Unlink(pPrev, p);
            else
                pPrev = p;
            p = pNext;
        }
    }

    // Erases the element at the index and returns as Erase does; null when out of range.
    Node* RemoveAt(int nIndex)
    {
        if (nIndex < 0 || nIndex >= m_nCount)
            return nullptr;
        Node* p = m_pHead;
        for (int i = 0; i < nIndex; ++i)
            p = p->next;
        return Erase(p);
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

  private:
    // Unlinks and frees a node of this list, given the node before it (null for the head).
    void Unlink(Node* pPrev, Node* pNode)
    {
        if (pPrev)
            pPrev->next = pNode->next;
        else
            m_pHead = pNode->next;
        if (m_pTail == pNode)
            m_pTail = pPrev;
        delete pNode;
        --m_nCount;
    }

    int m_nCount;
    Node* m_pHead;
    Node* m_pTail;
};
