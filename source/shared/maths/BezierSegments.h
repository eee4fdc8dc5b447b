/*
 * Quadratic Bezier segments as the flying objects keep them: a plain segment (start, control,
 * end), and one with its own progress and speed for arcs that advance by themselves. Points on
 * either come from QuadraticBezier (MathHelpers.h).
 */
#pragma once

#include "shared/maths/Vector3D.h"

struct STBezierPoints
{
    CVector3D start;
    CVector3D control;
    CVector3D end;
};

struct STBezierTrajectory
{
    CVector3D start;
    CVector3D control;
    CVector3D end;
    float progress = 0.0f; // curve parameter; may run past 1
    float speed = 0.0f;    // progress per second
};
