/*
 * CGrassManager: the grass patches of the current floor.
 * Created on first use through GetInstance. Deleted by the device's shutdown and when a level is unloaded.
 */
#pragma once

#include "shared/Singleton.h"

class CGrassManager : public ISingleton<CGrassManager>
{
public:
    CGrassManager();
    ~CGrassManager();
};
