/*
 * CPolygon: builders, hit tests, culling and clipping.
 */
#include "shared/maths/Polygon.h"

#include "shared/maths/Ray.h"

#include <vector>

namespace
{
// Edges whose unit directions have a cross product shorter than this count as parallel. Rounding
// leaves about 1e-7 on truly collinear points.
constexpr float kParallelCross = 1e-10f;
} // namespace

CPolygon::CPolygon()
{
    // The plane's default constructor leaves d unset. Writing it here gives an empty polygon a
    // defined value to copy.
    m_Plane.d = 0.0f;
}

CPolygon::~CPolygon()
{
    // The polygon owns both arrays. Deleting a null pointer does nothing, so empty polygons need
    // no test.
    delete[] m_pPoints;
    delete[] m_pIndices;
}

// Assignment deletes the arrays held before, so both pointers must already be null when it runs.
CPolygon::CPolygon(const CPolygon& other)
{
    *this = other;
}

CPolygon& CPolygon::operator=(const CPolygon& other)
{
    if (this == &other)
    {
        return *this;
    }
    // The copies are filled before the old arrays are released and the members changed. The plane
    // is copied as it stands, keeping its form, and is not computed again.
    CVector3D* points = other.m_NumPoints > 0 ? new CVector3D[other.m_NumPoints] : nullptr;
    unsigned* indices = other.m_NumIndices > 0 ? new unsigned[other.m_NumIndices] : nullptr;
    for (int i = 0; i < other.m_NumPoints; ++i)
    {
        points[i] = other.m_pPoints[i];
    }
    for (int i = 0; i < other.m_NumIndices; ++i)
    {
        indices[i] = other.m_pIndices[i];
    }
    delete[] m_pPoints;
    delete[] m_pIndices;
    m_pPoints = points;
    m_pIndices = indices;
    m_Plane = other.m_Plane;
    m_Box = other.m_Box;
    m_Flag = other.m_Flag;
    m_bCollision = other.m_bCollision;
    m_NumPoints = other.m_NumPoints;
    m_NumIndices = other.m_NumIndices;
    return *this;
}

// Replaces the arrays and counts only. The plane and box still describe the old points until
// ComputePlane runs, so both Set methods call it straight afterwards.
void CPolygon::Assign(const CVector3D* points, int count, const unsigned* indices, int indexCount)
{
    if (count < 0)
    {
        count = 0;
    }
    if (indexCount < 0)
    {
        indexCount = 0;
    }
    // New arrays first: the source may be this polygon's own arrays.
    CVector3D* newPoints = count > 0 ? new CVector3D[count] : nullptr;
    unsigned* newIndices = indexCount > 0 ? new unsigned[indexCount] : nullptr;
    for (int i = 0; i < count; ++i)
    {
        newPoints[i] = points[i];
    }
    for (int i = 0; i < indexCount; ++i)
    {
        // Without an index list the points are taken in order: 0, 1, 2 and so on.
        newIndices[i] = indices != nullptr ? indices[i] : static_cast<unsigned>(i);
    }
    delete[] m_pPoints;
    delete[] m_pIndices;
    m_pPoints = newPoints;
    m_pIndices = newIndices;
    m_NumPoints = count;
    m_NumIndices = indexCount;
}

// Stores d in form B, unlike the indexed Set. Code reading m_Plane.d directly must check the form,
// or use GetDA or GetDB.
void CPolygon::Set(const CVector3D* points, int count)
{
    Assign(points, count, nullptr, count);
    ComputePlane(PLANE_FORM_B);
}

void CPolygon::Set(const CVector3D* points, int count, const unsigned* indices, int indexCount)
{
    Assign(points, count, indices, indexCount);
    ComputePlane(PLANE_FORM_A);
}

// Rebuilds the plane and box from the current arrays, and leaves d in form A whichever form it
// had.
void CPolygon::Init()
{
    ComputePlane(PLANE_FORM_A);
}

// Unlike assignment, this recomputes the plane in form A and leaves m_Flag and m_bCollision alone.
void CPolygon::CopyOf(const CPolygon& other)
{
    Set(other.m_pPoints, other.m_NumPoints, other.m_pIndices, other.m_NumIndices);
}

void CPolygon::ComputePlane(EPlaneForm form)
{
    CVector3D normal(0.0f, 0.0f, 0.0f);
    // Three index entries, each naming an existing point, are needed for a plane; anything less
    // leaves a zero normal.
    bool usable = m_NumIndices >= 3;
    for (int i = 0; usable && i < m_NumIndices; ++i)
    {
        usable = m_pIndices[i] < static_cast<unsigned>(m_NumPoints);
    }
    if (usable)
    {
        const CVector3D& origin = m_pPoints[m_pIndices[0]];
        CVector3D ea = m_pPoints[m_pIndices[1]] - origin;
        CVector3D eb;
        // Starts with the third index entry and moves on while the directions are parallel. For
        // (0,0,0), (1,0,0), (2,0,0), (0,1,0) in index order, the third point is rejected and the
        // fourth gives the normal (0, 0, 1).
        for (int i = 3; i <= m_NumIndices; ++i)
        {
            eb = m_pPoints[m_pIndices[i - 1]] - origin;
            ea.Normalize();
            eb.Normalize();
            // The first direction not parallel to ea (nor opposite to it) spans the plane.
            if (CVector3D::SCross(ea, eb).GetSqrMagnitude() > kParallelCross)
            {
                break;
            }
        }
        normal = CVector3D::SCross(ea, eb);
        // The cross product of two unit vectors is only as long as the sine of their angle, so it
        // has to be normalised again.
        normal.Normalize();
    }
    m_Plane.normal = normal;
    m_Plane.point = m_NumPoints > 0 ? m_pPoints[0] : CVector3D(0.0f, 0.0f, 0.0f);
    const float dB = normal * m_Plane.point;
    m_Plane.form = form;
    // For normal (0, 1, 0) through (0, 5, 0), form B stores 5 and form A stores -5.
    m_Plane.d = form == PLANE_FORM_B ? dB : -dB;
    CalcBoundingBox();
}

void CPolygon::CalcBoundingBox()
{
    if (m_NumPoints == 0)
    {
        // Replaces the bounds of earlier points, which would otherwise stay behind in an emptied
        // polygon.
        m_Box = CAabb();
        return;
    }
    CVector3D lo = m_pPoints[0], hi = m_pPoints[0];
    for (int i = 1; i < m_NumPoints; ++i)
    {
        const CVector3D& p = m_pPoints[i];
        lo.Set(p.x < lo.x ? p.x : lo.x, p.y < lo.y ? p.y : lo.y, p.z < lo.z ? p.z : lo.z);
        hi.Set(p.x > hi.x ? p.x : hi.x, p.y > hi.y ? p.y : hi.y, p.z > hi.z ? p.z : hi.z);
    }
    m_Box.minimum = lo;
    m_Box.maximum = hi;
    m_Box.centre = (lo + hi) / 2.0f;
}

void CPolygon::SwapFaces()
{
    if (m_NumIndices > 0)
    {
        unsigned* reversed = new unsigned[m_NumIndices];
        for (int i = 0; i < m_NumIndices; ++i)
        {
            // Reversing the whole list turns each triangle round: 0 1 2, 0 2 3 becomes 3 2 0, 2 1
            // 0. The points keep their order, and a later ComputePlane derives its normal from the
            // reversed indices.
            reversed[i] = m_pIndices[m_NumIndices - 1 - i];
        }
        delete[] m_pIndices;
        m_pIndices = reversed;
    }
    m_Plane.normal.Negate();
    // In either form, negating both normal and d describes the same plane with its sides
    // exchanged.
    m_Plane.d = -m_Plane.d;
}

// Tests the triangle of the first three points and expects v to lie in its plane. Inside, the
// cross products for the three edges point the same way. For (0,0,0), (1,0,0), (0,1,0) and v =
// (1,1,0), c1 is (0,0,-1) and c2 is (0,0,1), so the dot product is -1 and v is outside. The small
// tolerance keeps points on an edge.
bool CPolygon::IsPointInside(const CVector3D& v) const
{
    if (m_NumPoints < 3)
    {
        return false;
    }
    const CVector3D& p0 = m_pPoints[0];
    const CVector3D& p1 = m_pPoints[1];
    const CVector3D& p2 = m_pPoints[2];
    const CVector3D c1 = CVector3D::SCross(v - p0, p1 - p0);
    const CVector3D c2 = CVector3D::SCross(v - p1, p2 - p1);
    if (c1 * c2 < -0.00001f)
    {
        return false;
    }
    const CVector3D c3 = CVector3D::SCross(v - p2, p0 - p2);
    return !(c1 * c3 < -0.00001f);
}

// Stops at the first triangle hit in index order, which need not be the nearest. Indices are used
// without a range check, so each must name an existing point.
bool CPolygon::Intersects(const CRay& ray, bool cull, float* t) const
{
    // Only whole triangles are walked; a trailing partial triangle is ignored.
    for (int i = 0; i + 2 < m_NumIndices; i += 3)
    {
        const CVector3D& a = m_pPoints[m_pIndices[i]];
        const CVector3D& b = m_pPoints[m_pIndices[i + 1]];
        const CVector3D& c = m_pPoints[m_pIndices[i + 2]];
        if (ray.Intersects(a, b, c, false, t))
        {
            return true;
        }
        // Passing the corners backwards reverses the winding, so without culling the other face is
        // tried too.
        if (!cull && ray.Intersects(c, b, a, false, t))
        {
            return true;
        }
    }
    return false;
}

bool CPolygon::Intersects(const CRay& ray, bool cull, float length, float* t) const
{
    // The same walk in steps of three, with the hit limited to length along the ray.
    for (int i = 0; i + 2 < m_NumIndices; i += 3)
    {
        const CVector3D& a = m_pPoints[m_pIndices[i]];
        const CVector3D& b = m_pPoints[m_pIndices[i + 1]];
        const CVector3D& c = m_pPoints[m_pIndices[i + 2]];
        if (ray.Intersects(a, b, c, false, length, t))
        {
            return true;
        }
        if (!cull && ray.Intersects(c, b, a, false, length, t))
        {
            return true;
        }
    }
    return false;
}

bool CPolygon::SphereIntersects(const CVector3D& centre, float radius, CVector3D* point,
                                bool edges) const
{
    const float signedDist = m_Plane.SignedDistance(centre);
    const float dist = m_Plane.Distance(centre);
    // Comparing squares ignores the sign of the radius. A sphere that just touches the plane goes
    // on to the next test.
    if (radius * radius < dist * dist)
    {
        return false;
    }
    // The foot of the centre on the plane, from either side.
    const CVector3D foot = centre - m_Plane.normal * signedDist;
    // The foot is the plane's nearest point to the centre, so if it is inside the triangle no edge
    // can be nearer.
    if (IsPointInside(foot))
    {
        if (point != nullptr)
        {
            *point = foot;
        }
        return true;
    }
    if (!edges || m_NumPoints < 3)
    {
        return false;
    }
    const CVector3D* p = m_pPoints;
    CVector3D best, closest;
    // Distances are taken from the centre itself, not from its foot, so they compare directly with
    // the radius. On a tie the later edge supplies the point.
    float bestDist = Line3DPointDistanceSquared(p[0], p[1], centre, &best);
    float d = Line3DPointDistanceSquared(p[1], p[2], centre, &closest);
    if (d <= bestDist)
    {
        bestDist = d;
        best = closest;
    }
    d = Line3DPointDistanceSquared(p[2], p[0], centre, &closest);
    if (d <= bestDist)
    {
        bestDist = d;
        best = closest;
    }
    // Strict, so a sphere that only touches an edge is not a hit, while one that touches the face
    // is.
    if (radius * radius > bestDist)
    {
        if (point != nullptr)
        {
            *point = best;
        }
        return true;
    }
    return false;
}

float CPolygon::Line3DPointDistanceSquared(const CVector3D& a, const CVector3D& b,
                                           const CVector3D& p, CVector3D* closest)
{
    const CVector3D ab = b - a;
    const float len = ab.GetSqrMagnitude();
    // s is the position along the segment times its squared length, which avoids a square root.
    // For a = (0,0,0), b = (4,0,0), p = (1,3,0), len is 16 and s is 4, so the closest point is
    // (1,0,0) and the result 9.
    const float s = ab * (p - a);
    // The zero-length case must be caught here, before the division by len. Positions before a
    // clamp to a.
    if (len == 0.0f || s <= 0.0f)
    {
        if (closest != nullptr)
        {
            *closest = a;
        }
        return CVector3D::SqrDist(p, a);
    }
    if (s >= len)
    {
        if (closest != nullptr)
        {
            *closest = b;
        }
        return CVector3D::SqrDist(p, b);
    }
    const CVector3D c = a + ab * s / len;
    if (closest != nullptr)
    {
        *closest = c;
    }
    return CVector3D::SqrDist(p, c);
}

// Runs the cheap tests first: bounding boxes, then points, then edges. Only the last one needs the
// box's planes.
int CPolygon::Cull(const CAabb& box) const
{
    if (!m_Box.Intersects(box))
    {
        return CULL_OUTSIDE;
    }
    bool inside = true;
    for (int i = 0; inside && i < m_NumPoints; ++i)
    {
        inside = box.Intersects(m_pPoints[i]);
    }
    if (inside)
    {
        return CULL_INSIDE;
    }
    CPlane planes[6];
    box.GetPlanes(planes);
    for (const CPlane& plane : planes)
    {
        for (int k = 1; k <= m_NumPoints; ++k)
        {
            const CVector3D& from = m_pPoints[k - 1];
            // The remainder closes the outline: with four points, k = 4 gives the edge from point
            // 3 to point 0.
            const CVector3D& to = m_pPoints[k % m_NumPoints];
            CVector3D dir = to - from;
            const float length = dir.GetMagnitude();
            dir.Normalize();
            // The planes are unbounded, so an edge that crosses one beyond the box's face also
            // counts as clipped.
            if (CRay(from, dir).Intersects(plane, false, length, nullptr, nullptr))
            {
                return CULL_CLIPPED;
            }
        }
    }
    return CULL_OUTSIDE;
}

// Walks the outline once, sending each point to its side and each crossing to both, so the two
// pieces share the cut edge. The square (0,0), (2,0), (2,2), (0,2) cut at x = 1 gives two
// four-point outlines, both containing (1,0) and (1,2).
void CPolygon::Clip(const CPlane& plane, CPolygon* front, CPolygon* back) const
{
    if ((front == nullptr && back == nullptr) || m_NumPoints == 0)
    {
        return;
    }
    std::vector<CVector3D> frontList, backList;
    frontList.reserve(3 * m_NumPoints);
    backList.reserve(3 * m_NumPoints);

    const auto addToSide = [&](const CVector3D& p, int side)
    {
        if (side == CLASSIFY_FRONT)
        {
            frontList.push_back(p);
        }
        else if (side == CLASSIFY_BACK)
        {
            backList.push_back(p);
        }
        else
        {
            frontList.push_back(p);
            backList.push_back(p);
        }
    };

    // The first point is listed before the loop, so the closing step adds at most a crossing.
    addToSide(m_pPoints[0], plane.Classify(m_pPoints[0]));
    for (int k = 1; k <= m_NumPoints; ++k)
    {
        const bool closing = k == m_NumPoints;
        const CVector3D& prev = m_pPoints[k - 1];
        const CVector3D& cur = m_pPoints[k % m_NumPoints];
        const int side = plane.Classify(cur);
        if (side == CLASSIFY_ON)
        {
            // On the closing step cur is the first point, already listed.
            if (!closing)
            {
                addToSide(cur, CLASSIFY_ON);
            }
            continue;
        }
        CVector3D dir = cur - prev;
        const float length = dir.GetMagnitude();
        dir.Normalize();
        CVector3D crossing;
        // When prev lies on the plane it is already in both lists, and intersecting from it could
        // list it twice.
        if (plane.Classify(prev) != CLASSIFY_ON &&
            CRay(prev, dir).Intersects(plane, false, length, nullptr, &crossing))
        {
            addToSide(crossing, CLASSIFY_ON);
        }
        if (!closing)
        {
            addToSide(cur, side);
        }
    }

    const auto build = [&](const std::vector<CVector3D>& list, CPolygon* out)
    {
        // With fewer than three points nothing is written and out keeps its old content. A caller
        // that passes a fresh polygon can tell by its point count.
        if (out == nullptr || list.size() < 3)
        {
            return;
        }
        const int count = static_cast<int>(list.size());
        std::vector<unsigned> fan;
        fan.reserve(3 * (count - 2));
        // Five points give 0 1 2, 0 2 3, 0 3 4. A fan from the first point covers the outline
        // properly only if it is convex.
        for (int i = 1; i + 1 < count; ++i)
        {
            fan.push_back(0);
            fan.push_back(static_cast<unsigned>(i));
            fan.push_back(static_cast<unsigned>(i + 1));
        }
        out->Set(list.data(), count, fan.data(), static_cast<int>(fan.size()));
        // Set derives the normal from the piece's own points, so it is checked against this
        // polygon's to keep both facing the same way.
        if (out->m_Plane.normal * m_Plane.normal < 0.0f)
        {
            out->SwapFaces();
        }
    };
    build(frontList, front);
    build(backList, back);
}

void CPolygon::Clip(const CAabb& box)
{
    CPolygon copy;
    // The cuts are made on a copy, so this polygon changes only at the end, and only if a plane
    // cut it.
    copy.CopyOf(*this);
    CPlane planes[6];
    box.GetPlanes(planes);
    bool clipped = false;
    for (const CPlane& plane : planes)
    {
        // Only spanning planes cut. A polygon wholly in front of or behind a plane passes on
        // unchanged.
        if (plane.Classify(copy) == CULL_CLIPPED)
        {
            CPolygon part;
            // The box planes point outwards, so the back piece is the part towards the inside. It
            // becomes the input for the next plane.
            copy.Clip(plane, nullptr, &part);
            if (part.GetNumPoints() > 0)
            {
                copy = part;
            }
            clipped = true;
        }
    }
    if (clipped)
    {
        // Leaves d in form A. An uncut polygon skips this and keeps the form it had.
        Set(copy.m_pPoints, copy.m_NumPoints, copy.m_pIndices, copy.m_NumIndices);
    }
}

void CPolygon::Print(FILE* file) const
{
    if (file == nullptr)
    {
        return;
    }
    std::fprintf(file, "POLYGON { \n");
    // Only the number of indices is printed, so the output does not show how the points are joined
    // into triangles.
    std::fprintf(file, "   NumPoints %d \n", m_NumPoints);
    std::fprintf(file, "   NumIndis  %d \n", m_NumIndices);
    std::fprintf(file, "   Vertices { \n");
    for (int i = 0; i < m_NumPoints; ++i)
    {
        const CVector3D& p = m_pPoints[i];
        std::fprintf(file, "      (%f, %f, %f)\n", static_cast<double>(p.x),
                     static_cast<double>(p.y), static_cast<double>(p.z));
    }
    std::fprintf(file, "      } \n");
    std::fprintf(file, "   } // END_POLYGON \n");
}
