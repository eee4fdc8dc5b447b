/*
 * CSceneMapManager: the off-screen scene targets the frame draws into and their full-screen quads.
 * Created on first use through GetInstance. Deleted by the device's shutdown.
 */
#pragma once

#include "shared/Singleton.h"

class CSceneMapManager : public ISingleton<CSceneMapManager>
{
public:
    CSceneMapManager();
    ~CSceneMapManager();
};
