/*
 * IBaseCamera: a position and an orientation, from which the device builds the view matrix.
 * The getters return pointers into the camera.
 */
#pragma once

#include "V7R/V7RForward.h"

class IBaseCamera
{
  public:
    virtual ~IBaseCamera() = default;

    virtual void Update(float t) = 0;
    virtual float GetZoom() = 0;
    virtual CVector3D* GetPosition() = 0;
    virtual CVector3D* GetRight() = 0;
    virtual CVector3D* GetUp() = 0;
    virtual CVector3D* GetDirection() = 0;
    virtual CVector3D* GetVelocity() = 0;
    virtual float GetPitch() = 0;
    virtual float GetYaw() = 0;
    virtual float GetRoll() = 0;
    virtual CMatrix4x4* GetRotationMatrix() = 0;
    virtual void Reset() = 0;
    virtual void UpdateOrientation() = 0;
};
