/*
 * The collision-polygon tree's boxes: the cut, which polygons a box receives, and the segment
 * and sphere tests that the floor's queries and the camera, sight and aiming code run on the
 * leaves.
 */
#include "floor/Quad.h"

#include "entities/BaseEntity.h"
#include "shared/maths/Polygon.h"
#include "shared/maths/Ray.h"
#include "world/LoadingScreen.h"
#include "floor/Scenario.h"

#include <cmath>

namespace
{
// Inner boxes of the cut in progress.
CKvoList<CQuad*> s_InteriorNodes;

// Slack of the segment test's cross-product axes.
constexpr float kSegmentEpsilon = 1.1920929e-7f;

// The owner is cast without a check, so whatever a polygon names as its owner must be a
// CBaseEntity. A polygon without an owner counts as no door.
bool IsDoorPolygon(const CPolygon* polygon)
{
    const CBaseEntity* owner = static_cast<const CBaseEntity*>(polygon->GetOwner());
    return owner && owner->kind == EEntityKind::Door;
}
} // namespace

CQuad::CQuad(const CVector3D& minimumCorner, CScenario* pFloor, const CVector3D& maximumCorner)
    : minimum(minimumCorner), maximum(maximumCorner),
      centre((minimumCorner + maximumCorner) * 0.5f), size(maximumCorner - minimumCorner),
      floor(pFloor)
{
}

void CQuad::Build(CKvoList<CQuad*>& leaves)
{
    Build(leaves, 0);
}

// The polygons are collected first because their number decides between leaf and cut. Each box
// ends in exactly one list, leaves or s_InteriorNodes, and a root that was cut is among the inner
// boxes, so FreeQuadInteriorNodes deletes it as well.
void CQuad::Build(CKvoList<CQuad*>& leaves, int depth)
{
    CollectPolygons();
    if (polygons.GetCount() <= MAX_POLYGONS || depth >= MAX_DEPTH)
    {
        leaves.PushBack(this);
        return;
    }
    CQuad* first = nullptr;
    CQuad* second = nullptr;
    Split(first, second);
    first->Build(leaves, depth + 1);
    second->Build(leaves, depth + 1);
    s_InteriorNodes.PushBack(this);
}

void CQuad::Split(CQuad*& first, CQuad*& second)
{
    // A box 10 long in x and 4 in z is cut at centre.x into two of 5 by 4. The halves share the
    // cutting plane, and since ContainsPoint is inclusive, a polygon with a point on that plane is
    // listed in both.
    if (size.x <= size.z)
    {
        first = new CQuad(minimum, floor, CVector3D(maximum.x, maximum.y, centre.z));
        second = new CQuad(CVector3D(minimum.x, minimum.y, centre.z), floor, maximum);
    }
    else
    {
        first = new CQuad(minimum, floor, CVector3D(centre.x, maximum.y, maximum.z));
        second = new CQuad(CVector3D(centre.x, minimum.y, minimum.z), floor, maximum);
    }
}

void CQuad::CollectPolygons()
{
    // Without a floor the list stays empty, and Build then makes the box a leaf.
    if (!floor)
        return;
    CIntroTitle* loadingScreen = GetLoadingScreen();

    const CVector3D down(0.0f, -1.0f, 0.0f);
    const CVector3D corners[4] = {
        CVector3D(minimum.x, minimum.y, minimum.z), CVector3D(maximum.x, minimum.y, maximum.z),
        CVector3D(minimum.x, minimum.y, maximum.z), CVector3D(maximum.x, minimum.y, minimum.z)};
    for (auto* node = floor->polygons.GetHead(); node; node = node->next)
    {
        DrawLoadingFrame(loadingScreen);
        CPolygon* polygon = node->value;
        bool touches = IsDoorPolygon(polygon);
        // A polygon with fewer than three points has no triangle to test and is left out, unless
        // it is a door's.
        if (!touches && polygon->GetNumPoints() >= 3)
        {
            const CVector3D* p = polygon->GetPoints();
            touches = ContainsPoint(p[0]) || ContainsPoint(p[1]) || ContainsPoint(p[2]) ||
                      IntersectsSegment(p[0], p[1]) || IntersectsSegment(p[0], p[2]) ||
                      IntersectsSegment(p[1], p[2]);
            // A large floor polygon can hold the whole box without a point or edge in it.
            for (int i = 0; !touches && i < 4; ++i)
            {
                float distance = 0.0f;
                touches = polygon->Intersects(CRay(corners[i], down), false, &distance);
            }
        }
        if (touches)
            polygons.PushBack(polygon);
    }
}

bool CQuad::ContainsPoint(const CVector3D& point) const
{
    return minimum.x <= point.x && point.x <= maximum.x && minimum.y <= point.y &&
           point.y <= maximum.y && minimum.z <= point.z && point.z <= maximum.z;
}

bool CQuad::IntersectsSegment(const CVector3D& a, const CVector3D& b) const
{
    // The segment becomes its midpoint m relative to the box centre and its half vector d; e is
    // the enlarged half size. A box from 0 to 10 in x gives e.x = 5.25, so it reaches from -0.25
    // to 10.25.
    const CVector3D d = (b - a) * 0.5f;
    const CVector3D e = (maximum * SEGMENT_BOX_SCALE - minimum * SEGMENT_BOX_SCALE) * 0.5f;
    const CVector3D m = (a + d) - centre;
    const float adx = std::fabs(d.x), ady = std::fabs(d.y), adz = std::fabs(d.z);
    if (std::fabs(m.x) > e.x + adx || std::fabs(m.y) > e.y + ady || std::fabs(m.z) > e.z + adz)
        return false;
    // The three cross-product axes catch a slanted segment that passes a box edge although its
    // extents overlap the box on x, y and z. For a zero-length segment both sides are zero apart
    // from the slack, so the test above alone decides.
    if (std::fabs(m.y * d.z - m.z * d.y) > e.y * adz + e.z * ady + kSegmentEpsilon)
        return false;
    if (std::fabs(m.z * d.x - m.x * d.z) > e.x * adz + e.z * adx + kSegmentEpsilon)
        return false;
    if (std::fabs(m.x * d.y - m.y * d.x) > e.x * ady + e.y * adx + kSegmentEpsilon)
        return false;
    return true;
}

bool CQuad::IntersectsSphere(const CVector3D& c, float radius) const
{
    // Clamps v to the range from lo to hi: for 0 to 10, -3 gives 0, 12 gives 10 and 4 stays 4, so
    // an axis on which the centre lies inside adds no distance.
    auto nearest = [](float lo, float hi, float v) -> double
    { return lo < v ? (hi > v ? v : hi) : lo; };
    const double dx = double(c.x) - nearest(minimum.x, maximum.x, c.x);
    const double dy = double(c.y) - nearest(minimum.y, maximum.y, c.y);
    const double dz = double(c.z) - nearest(minimum.z, maximum.z, c.z);
    // Squares are compared, which needs no root. A centre 2 outside one face with radius 2 gives 4
    // < 4, no hit; a radius of 0 never hits, even inside the box.
    return dx * dx + dy * dy + dz * dz < double(radius) * double(radius);
}

void FreeQuadInteriorNodes()
{
    // Leaves hold no pointer to the box they were cut from, so they outlive this. The list is
    // cleared afterwards so that a later call does not delete the same boxes again.
    for (auto* node = s_InteriorNodes.GetHead(); node; node = node->next)
        delete node->value; // its polygon list goes with it
    s_InteriorNodes.Clear();
}
