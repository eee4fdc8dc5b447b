// The shared path search (see AStar.h).
#include "world/AStar.h"

namespace
{
// The number of times the goal may be reached when the search looks for the cheapest way.
constexpr int CHEAPEST_ARRIVALS = 5;
} // namespace

// Resets a node lazily: a stamp from an earlier search means its open and closed marks are stale.
// Call it before reading or changing those marks.
void CAStar::Touch(IAStarNode* pNode) const
{
    if (pNode->searchStamp == m_nSearch)
        return;
    pNode->searchStamp = m_nSearch;
    pNode->searchOpen = false;
    pNode->searchClosed = 0;
}

void CAStar::PushClosed(IAStarNode* pNode)
{
    Touch(pNode);
    closed.PushFront(pNode);
    // A count and not a flag, because a path node can be on the closed list several times after
    // repeated arrivals.
    ++pNode->searchClosed;
}

void CAStar::InsertOpen(IAStarNode* pNode)
{
    // Stops at the first node whose h is not smaller, so among equals the newest comes first: 5
    // put into 2, 5, 7 lands before the old 5.
    auto* p = open.GetHead();
    while (p && p->value->h < pNode->h)
        p = p->next;
    open.InsertBefore(p, pNode);
    Touch(pNode);
    pNode->searchOpen = true;
}

bool CAStar::FindPath(IAStarNode* pStart, IAStarNode* pGoal, CKvoDList<IAStarNode*>& path,
                      int limit)
{
    path.Clear();
    if (!pStart || !pGoal)
        return false;
    float best = -1.0f;
    int arrivals = 0;
    int expansions = 0;
    const int maxArrivals = limit < 0 ? CHEAPEST_ARRIVALS : 1;
    open.Clear();
    closed.Clear();
    if (++m_nSearch == 0) // a stamp of 0 is what a new node has
        m_nSearch = 1;

    pStart->g = 0.0f;
    pStart->h = pStart->GetCost(pGoal);
    pStart->parent = nullptr;
    pStart->f = pStart->h + pStart->g;
    open.PushFront(pStart);
    Touch(pStart);
    pStart->searchOpen = true;

    while (open.GetCount() > 0)
    {
        IAStarNode* pCurrent = open.GetHead()->value;
        open.RemoveHead();
        pCurrent->searchOpen = false;

        if (pCurrent == pGoal)
        {
            ++arrivals;
            // The first way fills `path`; later ones are compared by their sum of g. The path
            // nodes go to the closed list once more on every arrival.
            CKvoDList<IAStarNode*> scratch;
            CKvoDList<IAStarNode*>& filling = best < 0.0f ? path : scratch;
            float sum = 0.0f;
            // Adds up the running costs, not the step costs: three steps of cost 1 have g 1, 2 and
            // 3 and sum to 6. The start has no parent and is left out.
            for (IAStarNode* pNode = pCurrent; pNode->parent; pNode = pNode->parent)
            {
                sum += pNode->g;
                PushClosed(pNode);
                filling.PushFront(pNode);
                if (limit > 0 && filling.GetCount() > limit)
                    return false;
            }
            if (best < 0.0f || sum < best)
            {
                if (best >= 0.0f)
                    path = scratch;
                best = sum;
            }
        }
        // When more arrivals are wanted, the goal is expanded like any other node and may be
        // reached again.
        if (arrivals == maxArrivals)
            break;
        if (limit > 0 && expansions >= limit)
            break;

        for (auto* p = pCurrent->neighbours.GetHead(); p; p = p->next)
        {
            IAStarNode* pNext = p->value;
            if (!pNext->IsPassable())
                continue;
            Touch(pNext);
            const float newG = pCurrent->GetCost(pNext) + pCurrent->g;
            const bool wasOpen = pNext->searchOpen;
            const bool wasClosed = pNext->searchClosed > 0;
            // A known node is taken up again only for a strictly smaller g; equal costs keep the
            // old parent, which also stops endless reopening.
            if ((wasOpen || wasClosed) && pNext->g <= newG)
                continue;
            pNext->g = newG;
            pNext->parent = pCurrent;
            pNext->h = pNext->GetCost(pGoal);
            pNext->f = pNext->h + pNext->g;
            if (wasClosed)
            {
                closed.Remove(pNext);
                --pNext->searchClosed;
            }
            // An open node keeps its place despite the new g, because the list is ordered by h.
            if (!wasOpen)
                InsertOpen(pNext);
        }
        ++expansions;
        PushClosed(pCurrent);
    }
    return best >= 0.0f;
}
