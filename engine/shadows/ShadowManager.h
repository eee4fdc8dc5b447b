/*
 * CShadowManager: the shadow maps seen from the first light: the dynamic and static caster lists, their depth targets, the light camera and the shadow sphere.
 * Created on first use through GetInstance. Deleted by the device's shutdown.
 */
#pragma once

#include "shared/Singleton.h"

class CShadowManager : public ISingleton<CShadowManager>
{
public:
    CShadowManager();
    ~CShadowManager();
};
