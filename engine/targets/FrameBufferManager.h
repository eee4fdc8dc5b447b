/*
 * CFrameBufferManager: every render target (framebuffer objects with their colour and depth textures), by name.
 * Created on first use through GetInstance. Deleted by the device's shutdown.
 */
#pragma once

#include "shared/Singleton.h"

class CFrameBufferManager : public ISingleton<CFrameBufferManager>
{
public:
    CFrameBufferManager();
    ~CFrameBufferManager();
};
