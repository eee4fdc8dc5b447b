/*
 * CFogOfWar: the fog-of-war state: which parts of the floor the player has seen, sent to the lit programs as a texture and uniforms.
 * Created on first use through GetInstance. Deleted by the device's shutdown and when a level is unloaded.
 */
#pragma once

#include "shared/Singleton.h"

class CFogOfWar : public ISingleton<CFogOfWar>
{
public:
    CFogOfWar();
    ~CFogOfWar();
};
