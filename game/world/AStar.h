/*
 * CAStar: the one path search, shared by every searcher (searches never overlap). It is a
 * greedy best-first search: the open list is ordered by the estimate h alone, so the node that
 * looks closest to the goal is expanded first; g only decides which parent a node keeps and
 * which of several arrivals wins. The list orders are part of its behaviour.
 */
#pragma once

#include "world/AStarNode.h"

#include "shared/KvoDList.h"
#include "shared/Singleton.h"

class CAStar : public ISingletonStatic<CAStar>
{
  public:
    // With limit < 0 the search goes on until the goal was taken from the open list five times
    // (or the list ran empty) and keeps the way with the smallest sum of g; otherwise it stops
    // at the first arrival. A positive limit bounds both the expansions and the path length;
    // 0 bounds nothing. `path` receives the nodes from the first step after the start to the
    // goal (empty for start == goal). False for a missing start or goal, no arrival, or a path
    // longer than the limit; `path` is then not to be used.
    bool FindPath(IAStarNode* pStart, IAStarNode* pGoal, CKvoDList<IAStarNode*>& path, int limit);

    CKvoDList<IAStarNode*> open;
    CKvoDList<IAStarNode*> closed;

  private:
    unsigned int m_nSearch = 0;

    // Makes the node's bookkeeping that of the running search (nodes left over from an earlier
    // search, possibly deleted since, are never looked at through the lists).
    void Touch(IAStarNode* pNode) const;
    void PushClosed(IAStarNode* pNode);
    void InsertOpen(IAStarNode* pNode);
};
