/*
 * CShadowProjector: the variance-shadow-map projector: the light's view and the blur direction the blur program reads.
 * Created on first use through GetInstance. Deleted by the device's shutdown.
 */
#pragma once

#include "shared/Singleton.h"

class CShadowProjector : public ISingleton<CShadowProjector>
{
public:
    CShadowProjector();
    ~CShadowProjector();
};
