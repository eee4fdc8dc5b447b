// The game camera's frame (see GameCamera.h).
#include "player/GameCamera.h"

#include "V7R/IRenderDevice.h"

void CGameCamera::Update(float dt)
{
    if (!deviceCamera)
        return;
    deviceCamera->SetPosition(&position);
    deviceCamera->SetDirection(&direction);
}
