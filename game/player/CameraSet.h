/*
 * CCameraSet: five device cameras with fixed poses. Set-up leaves number 4 on the device's
 * camera stack, under the game camera that the application creates right afterwards, so the
 * stack always has a base camera. A singleton created on first use; deleting it is the first
 * step of the application's shutdown.
 */
#pragma once

#include "shared/KvoVector.h"
#include "shared/Singleton.h"

class IFreeCamera;
class IRenderDevice;

class CCameraSet : public ISingleton<CCameraSet>
{
  public:
    static constexpr int CAMERA_COUNT = 5;
    static constexpr int SELECTED_CAMERA = 4;

    CCameraSet();
    // Deletes every camera but the selected one, which the device's stack keeps (and frees).
    ~CCameraSet();
    CCameraSet(const CCameraSet&) = delete;
    CCameraSet& operator=(const CCameraSet&) = delete;

    // Keeps the device, creates and poses the five cameras and leaves camera 4 on the stack.
    void Setup(IRenderDevice* pRenderDevice);

    int selected = -1;
    CKvoVector<IFreeCamera*> cameras; // exactly CAMERA_COUNT entries, null until set-up
    IRenderDevice* renderDevice = nullptr;
};
