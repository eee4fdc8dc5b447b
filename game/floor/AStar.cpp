// The shared path search (see AStar.h).
#include "floor/AStar.h"

#include <algorithm>

namespace
{
// The heap keeps its smallest f on top; entries of equal f keep the heap's own order.
struct STGreaterF
{
    template <class T> bool operator()(const T& a, const T& b) const { return a.f > b.f; }
};
} // namespace

void CAStar::Touch(IAStarNode* pNode) const
{
    if (pNode->searchStamp == m_nSearch)
        return;
    pNode->searchStamp = m_nSearch;
    pNode->searchOpen = false;
    pNode->searchClosed = 0;
}

void CAStar::PushOpen(IAStarNode* pNode)
{
    m_Open.push_back({pNode->f, pNode});
    std::push_heap(m_Open.begin(), m_Open.end(), STGreaterF());
}

bool CAStar::FindPath(IAStarNode* pStart, IAStarNode* pGoal, CKvoDList<IAStarNode*>& path,
                      int limit)
{
    ++searchCount;
    path.Clear();
    if (!pStart || !pGoal)
        return false;
    if (++m_nSearch == 0) // a stamp of 0 is what a new node has
        m_nSearch = 1;
    m_Open.clear();

    // searchOpen: the node has a g in this search; searchClosed: it was expanded.
    Touch(pStart);
    pStart->g = 0.0f;
    pStart->h = pStart->GetCost(pGoal);
    pStart->f = pStart->h;
    pStart->parent = nullptr;
    pStart->searchOpen = true;
    PushOpen(pStart);

    int expansions = 0;
    while (!m_Open.empty())
    {
        std::pop_heap(m_Open.begin(), m_Open.end(), STGreaterF());
        IAStarNode* pCurrent = m_Open.back().pNode;
        m_Open.pop_back();
        if (pCurrent->searchClosed > 0)
            continue; // a stale entry of a node reached more cheaply since
        pCurrent->searchClosed = 1;

        if (pCurrent == pGoal)
        {
            for (IAStarNode* pNode = pGoal; pNode != pStart; pNode = pNode->parent)
            {
                path.PushFront(pNode);
                if (limit > 0 && path.GetCount() > limit)
                    return false;
            }
            return true;
        }
        if (limit > 0 && expansions >= limit)
            return false;
        ++expansions;

        for (auto* p = pCurrent->neighbours.GetHead(); p; p = p->next)
        {
            IAStarNode* pNext = p->value;
            if (!pNext->IsPassable())
                continue;
            Touch(pNext);
            if (pNext->searchClosed > 0)
                continue;
            const float newG = pCurrent->g + pCurrent->GetCost(pNext);
            if (pNext->searchOpen && pNext->g <= newG)
                continue;
            pNext->g = newG;
            pNext->parent = pCurrent;
            pNext->searchOpen = true;
            pNext->h = pNext->GetCost(pGoal);
            pNext->f = newG + pNext->h;
            PushOpen(pNext);
        }
    }
    return false;
}
