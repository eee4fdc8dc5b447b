/*
 * IAStarNode: a node of the path search. The search writes f, g, h and parent into the nodes
 * themselves, so a search allocates only list cells; neighbours are the nodes one step away.
 * The floor's tiles are the only node type.
 */
#pragma once

#include "shared/KvoDList.h"

class IAStarNode
{
  public:
    virtual ~IAStarNode() = default;
    // Cost of a step from this node to the other (the search's estimate too); 0 here.
    virtual float GetCost(const IAStarNode* pOther) const { return 0.0f; }
    virtual bool IsPassable() const { return true; }

    float f = 0.0f; // g + h
    float g = 0.0f; // cost of the best known way from the start
    float h = 0.0f; // GetCost towards the goal
    IAStarNode* parent = nullptr;
    CKvoDList<IAStarNode*> neighbours;

    // The search's own bookkeeping, valid only while searchStamp is the running search's:
    // whether the node has a g in that search, and whether it was expanded.
    unsigned int searchStamp = 0;
    bool searchOpen = false;
    int searchClosed = 0;
};
