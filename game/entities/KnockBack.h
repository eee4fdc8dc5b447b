/*
 * STKnockBack: a character thrown off its catchers flies along a quadratic Bezier path from
 * start over control to end, smashing a named entity on the way at a given point of the path.
 */
#pragma once

#include "shared/KvoString.h"
#include "shared/maths/Vector3D.h"

class CCharacterEntity;

struct STKnockBack
{
    // Starts the flight along the points written beforehand (by the object flown over).
    void Start(const char* pszTargetName, bool bCameraFollow, float fEventTime);
    // One step of the flight of the character; runs instead of its normal update while active.
    void Update(float dt, CCharacterEntity* pCharacter);

    CVector3D start;
    CVector3D control;
    CVector3D end;
    CKvoString targetName; // smashed during the flight
    float duration = 1.0f; // seconds for the path parameter to go from 0 to 1
    float elapsed = 0.0f;
    float eventTime = 1.0f; // path parameter at which the target is smashed
    bool active = false;
    bool eventFired = false;
    bool cameraFollow = false;
};
