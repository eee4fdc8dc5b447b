/*
 * ILightManager: the directional lights of the scene. Light n is OpenGL light n.
 */
#pragma once

#include "V7R/V7RForward.h"

class ILightManager
{
  public:
    virtual ~ILightManager() = default;

    // ambient and diffuse are RGBA; returns the new light's number.
    virtual int AddLight(const CVector3D* direction, const float* ambient,
                         const float* diffuse) = 0;
    // A transient change moves the GL light only; the stored direction stays.
    virtual void SetLightDirection(int light, const CVector3D* direction, bool transient) = 0;
    // The stored direction (x, y, z, w), null for a number that names no light.
    virtual float* GetLightDirection(int light) = 0;
};
