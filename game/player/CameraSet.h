/*
 * CCameraSet: the floors' fixed cameras. So far it holds none. A singleton created on first
 * use; deleting it is the first step of the application's shutdown.
 */
#pragma once

#include "shared/Singleton.h"

class IRenderDevice;

class CCameraSet : public ISingleton<CCameraSet>
{
  public:
    // Keeps the device and creates the fixed cameras (none yet).
    void Setup(IRenderDevice* pRenderDevice) { renderDevice = pRenderDevice; }

    IRenderDevice* renderDevice = nullptr;
};
