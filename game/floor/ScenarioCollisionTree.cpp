// The floor's tree of collision boxes over its polygons (see Scenario.h and Quad.h): the cut,
// the leaves, and the polygons added to or taken out of a floor that is already cut.
#include "floor/Scenario.h"

#include "shared/maths/Polygon.h"
#include "world/LoadingScreen.h"
#include "floor/Quad.h"

#include <cfloat>

void CScenario::BuildCollisionTree()
{
    // The upper corner starts at the origin, so the box always reaches the origin's planes.
    CVector3D minimum(FLT_MAX, FLT_MAX, FLT_MAX);
    CVector3D maximum(0.0f, 0.0f, 0.0f);
    CIntroTitle* loadingScreen = GetLoadingScreen();
    for (auto* node = polygons.GetHead(); node; node = node->next)
    {
        DrawLoadingFrame(loadingScreen);
        const CPolygon* polygon = node->value;
        for (int i = 0; i < 3 && i < polygon->GetNumPoints(); ++i)
        {
            const CVector3D& p = polygon->GetPoints()[i];
            minimum.Set(p.x < minimum.x ? p.x : minimum.x, p.y < minimum.y ? p.y : minimum.y,
                        p.z < minimum.z ? p.z : minimum.z);
            maximum.Set(p.x > maximum.x ? p.x : maximum.x, p.y > maximum.y ? p.y : maximum.y,
                        p.z > maximum.z ? p.z : maximum.z);
        }
    }
    FreeQuadLeaves();
    CQuad* root = new CQuad(minimum, this, maximum);
    // The root is a leaf or, once cut, one of the inner boxes freed here.
    root->Build(quadLeaves);
    FreeQuadInteriorNodes();
}

void CScenario::FreeQuadLeaves()
{
    for (auto* node = quadLeaves.GetHead(); node; node = node->next)
        delete node->value;
    quadLeaves.Clear();
}

void CScenario::AddPolygonsToLeaves(const CKvoDList<CPolygon*>& list)
{
    bool added = false;
    for (auto* p = list.GetHead(); p; p = p->next)
    {
        if (!polygons.Contains(p->value))
        {
            polygons.PushBack(p->value);
            added = true;
        }
    }
    if (!added)
        return;
    // No box test: every leaf gets them, as door polygons.
    for (auto* leaf = quadLeaves.GetHead(); leaf; leaf = leaf->next)
        for (auto* p = list.GetHead(); p; p = p->next)
            if (!leaf->value->polygons.Contains(p->value))
                leaf->value->polygons.PushBack(p->value);
}

void CScenario::RemovePolygons(const CKvoDList<CPolygon*>& list)
{
    // Every entry goes, a polygon registered twice included: the owner frees it next.
    for (auto* p = list.GetHead(); p; p = p->next)
    {
        while (polygons.Contains(p->value))
            polygons.Remove(p->value);
        for (auto* leaf = quadLeaves.GetHead(); leaf; leaf = leaf->next)
            leaf->value->polygons.Remove(p->value);
    }
}
