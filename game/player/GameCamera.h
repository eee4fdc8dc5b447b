/*
 * CGameCamera: the camera that frames play. It drives one device camera, made at start-up,
 * from its own position and view direction every frame. A singleton created on first use and
 * deleted by the application's shutdown.
 */
#pragma once

#include "shared/KvoString.h"
#include "shared/Singleton.h"
#include "shared/maths/Vector3D.h"

class IFreeCamera;
class IRenderDevice;

class CGameCamera : public ISingleton<CGameCamera>
{
  public:
    // Once per gameplay frame: hands the position and view direction to the device camera.
    void Update(float dt);
    // The vector turned about the vertical axis by the camera's heading, so that a stick
    // pushed forward walks into the picture (GameCameraSteering.cpp).
    CVector3D RotateByYaw(const CVector3D& v) const;

    IRenderDevice* renderDevice = nullptr;
    IFreeCamera* deviceCamera = nullptr; // made by the device; the device deletes it
    CVector3D position;                  // where the camera stands; the sounds' listener
    CVector3D direction = CVector3D(0.0f, 0.0f, 1.0f); // view direction for the device camera
    CKvoString focusName;                              // the entity the camera follows
    CKvoString targetName;                             // the entity the camera looks at
    // A shake request: amplitude and duration replace a running shake only when its time
    // left is at most the new duration.
    float shakeAmplitude = 0.0f; // half the width of the random offset
    float shakeTime = 0.0f;      // seconds left; 0 = no shake
};
