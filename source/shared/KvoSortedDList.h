/*
 * CKvoSortedDList<T>: a doubly linked list kept in the order its predicate defines. A new value
 * goes before the first element e for which predicate(e, new) is false, or at the tail. With
 * "new is not less than e" the list is ascending and equal values keep their insertion order
 * (the engine's mesh draw queue relies on that). The list owns and deletes its predicate.
 */
#pragma once

#include "shared/Functor.h"
#include "shared/KvoDList.h"

template <class T> class CKvoSortedDList : public CKvoDList<T>
{
  public:
    typedef typename CKvoDList<T>::Node Node;

    explicit CKvoSortedDList(IBinaryPredicateFunctor<T>* pPredicate) : m_pPredicate(pPredicate) {}
    CKvoSortedDList(const CKvoSortedDList&) = delete;
    CKvoSortedDList& operator=(const CKvoSortedDList&) = delete;

    virtual ~CKvoSortedDList() { delete m_pPredicate; }

    Node* Insert(const T& value)
    {
        for (Node* e = this->m_pHead; e; e = e->next)
        {
            if (m_pPredicate->Invoke(e->value, value))
                continue;
            Node* pNode = new Node{value, e, e->prev};
            if (e->prev)
                e->prev->next = pNode;
            else
                this->m_pHead = pNode;
            e->prev = pNode;
            ++this->m_nCount;
            return pNode;
        }
        return this->PushBack(value);
    }

  private:
    IBinaryPredicateFunctor<T>* m_pPredicate;
};
