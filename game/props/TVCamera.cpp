/*
 * CTVCamera: storing a camera; viewing it comes with the surveillance desk.
 */
#include "props/TVCamera.h"

void CTVCamera::Set(const char* pszFloorFile, const CVector3D& cameraPosition,
                    const CVector3D& target)
{
    floorFile = pszFloorFile;
    position = cameraPosition;
    lookAt = target;
}

void CTVCamera::UpdateView(float dt) {}

void CTVCamera::ShowFloor() {}
