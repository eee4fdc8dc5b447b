/*
 * CFogOfWar: the fog-of-war inputs of the lit programs: a texture of what the player has seen,
 * its resolution and the world scale, and the engine settings' switch. Nothing sets the values
 * yet, so they stay zero. Created on first use through GetInstance; deleted by the device's
 * shutdown and when a level is unloaded.
 */
#pragma once

#include "shared/KvoString.h"
#include "shared/Singleton.h"

class CFogOfWar : public ISingleton<CFogOfWar>
{
  public:
    CFogOfWar();
    ~CFogOfWar();

    // Binds the fog texture to the unit as the current program's sampler "FogOfWar" (with an
    // identity texture matrix) and sets "fogOn", "FogResolution" and "WorldScale" on the
    // current program. The unit stays active.
    void Apply(int unit);

    float m_fWorldScale;
    float m_fFogResolution;
    CKvoString m_TextureName;
    int m_nTexture; // GL texture name, 0 for none
    int m_nReserved;
};
