// The floor's tree of collision boxes over its polygons (see Scenario.h). So far the floor is
// not cut: there are no leaves, and the polygon list alone is kept.
#include "world/Scenario.h"

void CScenario::BuildCollisionTree()
{
    FreeQuadLeaves();
}

void CScenario::FreeQuadLeaves()
{
    quadLeaves.Clear();
}

void CScenario::AddPolygonsToLeaves(const CKvoDList<CPolygon*>& list)
{
    for (auto* p = list.GetHead(); p; p = p->next)
        if (!polygons.Contains(p->value))
            polygons.PushBack(p->value);
}

void CScenario::RemovePolygons(const CKvoDList<CPolygon*>& list)
{
    for (auto* p = list.GetHead(); p; p = p->next)
        polygons.Remove(p->value);
}
