/*
 * Infinite planes: classification of points and polygons, splitting rays, and the plane tests
 * against planes, triangles and boxes.
 *
 * d is stored in one of two forms. Form A is n . v + d = 0 (d = -(n . point)): the plane
 * builders here, box planes and culling planes use it. Form B is n . v = d (d = n . point): the
 * collision polygons built from bare points use it. Each plane remembers which form its d is in,
 * so every operation reads it correctly whichever builder made the plane; a plane whose fields
 * are written directly counts as form A.
 *
 * Classification codes (also returned by the box and polygon culls): 0 in front (the side the
 * normal points to), 1 behind, 2 on the plane (within 0.00001), 3 spanning / partly inside,
 * 4 outside (culled), 5 entirely inside. Culling planes point out of the volume.
 */
#pragma once

#include "shared/maths/Vector3D.h"

class CRay;
class CAabb;
class CObb;
class CPolygon;

constexpr int CLASSIFY_FRONT = 0;
constexpr int CLASSIFY_BACK = 1;
constexpr int CLASSIFY_ON = 2;
constexpr int CULL_CLIPPED = 3;
constexpr int CULL_OUTSIDE = 4;
constexpr int CULL_INSIDE = 5;

// The equation a plane's d belongs to.
enum EPlaneForm : int
{
    PLANE_FORM_A = 0, // n . v + d = 0
    PLANE_FORM_B = 1, // n . v = d
};

class CPlane
{
  public:
    CVector3D normal{0.0f, 0.0f, 0.0f};
    CVector3D point{0.0f, 0.0f, 0.0f};
    float d;
    EPlaneForm form = PLANE_FORM_A;

    // d is left unset, as the builders always write it.
    CPlane() = default;

    // normal n (not normalised), point p, d = -(n . p).
    void Set(const CVector3D& n, const CVector3D& p);
    // Stores n, p and d (form A) unchanged.
    void Set(const CVector3D& n, const CVector3D& p, float dA);
    // Through three points: normal = normalised (b - a) x (c - a).
    void Set(const CVector3D& a, const CVector3D& b, const CVector3D& c);

    // d as it would be stored in each form.
    float GetDA() const { return form == PLANE_FORM_A ? d : -d; }
    float GetDB() const { return form == PLANE_FORM_B ? d : -d; }
    // n . v + (form A d): positive in front.
    float SignedDistance(const CVector3D& v) const { return normal * v + GetDA(); }

    // Unsigned distance of v (in units of the normal's length).
    float Distance(const CVector3D& v) const;

    int Classify(const CVector3D& v) const;
    // 2 when every point lies on the plane, 0 when all are in front or on it, 1 when all are
    // behind or on it, otherwise 3.
    int Classify(const CPolygon& poly) const;

    // Splits a ray (within length) at the plane. front and back (either may be null) get the
    // part on each side: the side of the origin keeps the whole ray, the other side starts at the
    // hit point. Returns false when the ray does not reach the plane, and also when it starts on
    // the plane, where neither part is written.
    bool Clip(const CRay* ray, float length, CRay* front, CRay* back) const;

    // Line where two planes meet; false for parallel planes. line may be null.
    bool Intersects(const CPlane& other, CRay* line) const;
    // True unless the three points all classify alike.
    bool Intersects(const CVector3D& a, const CVector3D& b, const CVector3D& c) const;
    bool Intersects(const CAabb& box) const;
    bool Intersects(const CObb& box) const;
};
