/*
 * CAStar: the one path search, shared by every searcher (searches never overlap). An A*
 * search: the open set is a binary heap ordered by f = g + h (h: the step cost toward the goal),
 * stale heap entries are skipped when they come up, and a node is expanded at most once. The
 * search writes its bookkeeping into the nodes, stamped with the search's number, so that it
 * allocates nothing once its heap has grown.
 */
#pragma once

#include "floor/AStarNode.h"

#include "shared/KvoDList.h"
#include "shared/Singleton.h"

#include <vector>

class CAStar : public ISingletonStatic<CAStar>
{
  public:
    // A limit above 0 bounds both the expansions and the path length; 0 or below bounds
    // nothing. `path` receives the nodes from the first step after the start to the goal
    // (empty for start == goal). False for a missing start or goal, a goal not reached within
    // the limit, or a path longer than the limit; `path` is then not to be used.
    bool FindPath(IAStarNode* pStart, IAStarNode* pGoal, CKvoDList<IAStarNode*>& path, int limit);

    unsigned int searchCount = 0; // FindPath calls so far; tests count searches per frame

  private:
    struct STOpenEntry
    {
        float f;
        IAStarNode* pNode;
    };

    // Makes the node's bookkeeping that of the running search (nodes left over from an earlier
    // search are never looked at otherwise).
    void Touch(IAStarNode* pNode) const;
    void PushOpen(IAStarNode* pNode);

    unsigned int m_nSearch = 0;
    std::vector<STOpenEntry> m_Open; // a min-heap by f
};
