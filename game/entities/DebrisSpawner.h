/*
 * DebrisSpawner: the one record holding the render device for debris pieces. The world hands
 * it the device at start-up and deletes it at shutdown; the debris code takes the device from
 * it.
 */
#pragma once

#include "shared/Singleton.h"

class IRenderDevice;

class DebrisSpawner : public ISingleton<DebrisSpawner>
{
  public:
    IRenderDevice* renderDevice = nullptr;
};
