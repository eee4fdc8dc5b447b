/*
 * CBezierParticle: a slot particle thrown along a quadratic Bezier arc (a blood drop), growing
 * as it flies, drawn with a tapering trail of five more quads behind it. It keeps following the
 * curve's continuation after the end point until its life ends.
 */
#pragma once

#include "fx/Particle.h"

class CBezierParticle : public CParticle
{
  public:
    CBezierParticle(const char* texture, const CVector3D* position, const float colour[4],
                    float size, float maximumSize, float life, int blendSource,
                    int blendDestination, FXParticleCallback callback);

    // The quad at the particle and its trail along the path behind it.
    void Render() override;

    float m_fMaximumSize;
    float m_fT = 0.0f;
    // Curve parameter per second.
    float m_fSpeed;
    CVector3D m_Start;
    CVector3D m_Control;
    CVector3D m_End;
    int m_nMaterial;
};
