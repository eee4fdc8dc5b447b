/*
 * CTVCamera: one surveillance camera the player can look through from the surveillance desk:
 * the floor it watches, where it sits and what it looks at, and its marker button on the
 * overlay. Not an entity; the player creates seven and deletes them.
 */
#pragma once

#include "shared/KvoString.h"
#include "shared/maths/Vector3D.h"

class CBaseEntity;
class CGUIButton;

class CTVCamera
{
  public:
    CTVCamera() = default;
    ~CTVCamera() = default;
    CTVCamera(const CTVCamera&) = delete;
    CTVCamera& operator=(const CTVCamera&) = delete;

    // Stores the floor, position and target; a "floor5" camera gets its marker button.
    void Set(const char* pszFloorFile, const CVector3D& cameraPosition, const CVector3D& target);
    // The overlay and story effects while this camera is viewed.
    void UpdateView(float dt);
    // Fades in on the camera's floor when it is current, else asks for that floor.
    void ShowFloor();
    // The blinking marker over Mr. Dick's head, while he faces the camera away from the edges.
    void UpdateMarker(CBaseEntity* pDick);

    CKvoString floorFile;
    CVector3D position;
    CVector3D lookAt;
    CGUIButton* marker = nullptr; // owned by the player, who deletes it first
    float viewTime = 0.0f;
    float effectTime = 0.0f; // the marker's clock: time Mr. Dick has been in view
};
