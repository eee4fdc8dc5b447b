/*
 * Oriented boxes: three half-extents along three unit, mutually perpendicular axes (kept so by
 * whoever builds the box) about a centre. The engine culls model boxes with them every frame
 * and picks models with rays against them.
 */
#pragma once

#include "shared/maths/Vector3D.h"

class CMatrix4x4;
class CPlane;
class CRay;

class CObb
{
  public:
    float extent[3]; // left unset by the constructor
    CVector3D axis[3] = {{0.0f, 0.0f, 0.0f}, {0.0f, 0.0f, 0.0f}, {0.0f, 0.0f, 0.0f}};
    CVector3D centre{0.0f, 0.0f, 0.0f};

    CObb() = default;

    // this = box moved by m (axes turned, centre turned and translated, extents copied).
    void DeTransform(const CObb& box, const CMatrix4x4& m);

    // With a_i = axis_i e_i and c the centre: c+a0+a1+a2, c-a0+a1+a2, c-a0-a1+a2, c-a0-a1-a2,
    // c+a0+a1-a2, c+a0-a1-a2, c+a0-a1+a2, c-a0+a1-a2.
    void GetCorners(CVector3D* eight) const;

    // Against planes in form A pointing out of the volume: 4 outside one, 3 reaching one,
    // 5 inside all.
    int Cull(const CPlane* planes, int count) const;

    bool Intersects(const CRay& ray, float* t) const;
    bool Intersects(const CRay& ray, float length, float* t) const;
    // Separating-axis test over the fifteen axes; touching boxes intersect.
    bool Intersects(const CObb& other) const;
    // Separating-axis test of the triangle p0, p1, p2; touching counts.
    bool Intersects(const CVector3D& p0, const CVector3D& p1, const CVector3D& p2) const;

    // Half-length of the box's shadow on the direction n: sum of e_i |n . axis_i|.
    float ProjectedRadius(const CVector3D& n) const;

  private:
    static void ObbProj(const CObb& box, const CVector3D& axis, float* min, float* max);
    static void TriProj(const CVector3D& p0, const CVector3D& p1, const CVector3D& p2,
                        const CVector3D& axis, float* min, float* max);
};
