/*
 * CMaterialManager: the registry of materials (colours, textures, shader program, blending) that meshes are drawn with.
 * Created on first use through GetInstance. It lives until the library is unloaded: the device's shutdown keeps it, so material indices stay valid.
 */
#pragma once

#include "shared/Singleton.h"

class CMaterialManager : public ISingleton<CMaterialManager>
{
public:
    CMaterialManager();
    ~CMaterialManager();
};
