/*
 * Free maths helpers beside the maths classes: random numbers in a range, Bezier points for
 * thrown and flying objects, angle wrapping, the sphere and segment tests of the collision and
 * interaction code, the horizontal-plane helpers, interpolation and a tolerance compare. All work
 * in 32-bit floats.
 */
#pragma once

#include "shared/maths/Vector3D.h"

class CPolygon;

// a + r / 32767 x (b - a) with r from the shared generator (0..32767): both ends can come out.
float RandomFloat(float a, float b);
// A point between the two corners, its x, then its y, then its z drawn by RandomFloat in named
// steps; a component on which the corners agree is taken as it is, without a draw. The order in
// which a constructor's arguments are evaluated is left open, so a seeded run replays the same
// points with any compiler only when the draws are sequenced like this.
CVector3D RandomVector(const CVector3D& low, const CVector3D& high);

// start (1 - t)^2 + control 2t(1 - t) + end t^2; t is not clamped.
CVector3D QuadraticBezier(const CVector3D& start, const CVector3D& control, const CVector3D& end,
                          float t);
// start (1 - t)^3 + control1 3t(1 - t)^2 + control2 3t^2(1 - t) + end t^3.
CVector3D CubicBezier(const CVector3D& start, const CVector3D& control1, const CVector3D& control2,
                      const CVector3D& end, float t);

// The angle reduced into (-pi, pi]. Small angles come back with float rounding (they pass
// through angle + 2 pi).
float WrapAngle(float angle);

// True when the centres are closer than r1 + r2 (touching spheres do not overlap). Then
// direction (may be null) = unit vector from c1 to c2, and point (may be null) = c1 + that
// direction x (r1 + r2), where the second sphere would just touch the first.
bool SphereOverlap(const CVector3D& c1, float r1, const CVector3D& c2, float r2,
                   CVector3D* direction, CVector3D* point);

// First point of the segment inside the sphere (the start when it lies inside). A zero-length
// segment never hits.
bool SegmentSphereIntersect(const CVector3D& start, const CVector3D& end, const CVector3D& centre,
                            float radius, CVector3D* point);

// 1 when the segment crosses the polygon's plane for t in [0.0001, 1] (point written), 2 when it
// is parallel to the plane and lies in it, otherwise 0.
int SegmentPlaneIntersect(const CVector3D& start, const CVector3D& end, const CPolygon& polygon,
                          CVector3D* point);

// t clamped to [0, 1].
float Lerp(float a, float b, float t);
CVector3D LerpVector(const CVector3D& from, const CVector3D& to, float t);

// The horizontal plane (x and z only): the vector with y = 0; that made unit length (the zero
// vector stays zero); the distance, and the squared distance as distances are compared.
CVector3D Flat(const CVector3D& v);
CVector3D FlatUnit(const CVector3D& v);
float FlatDistance(const CVector3D& a, const CVector3D& b);
float FlatSquaredDistance(const CVector3D& a, const CVector3D& b);

// A countdown that runs only while not negative: steps it by dt, stopping at 0, and answers
// true in the step in which it stands at 0 (the caller then re-arms or disarms it with -1).
bool StepCountdown(float& countdown, float dt);

// The force that moves a body by `displacement` in one step of dt seconds; a frame time of 0 or
// below counts as 1 s, so a paused frame gives a finite force.
CVector3D ForceForStep(const CVector3D& displacement, float dt);

// abs(a - b) <= tolerance.
bool IsNearlyEqual(float a, float b, float tolerance);

// Distance from p to the segment. closest (may be null) is written only when the nearest point
// lies inside the segment, not when it is one of the ends.
float PointSegmentDistance(const CVector3D& p, const CVector3D& start, const CVector3D& end,
                           CVector3D* closest);
