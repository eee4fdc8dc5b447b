/*
 * CModelManager: the cache of shared model resources, one per ".cds" path.
 * Created on first use through GetInstance. Deleted by the device's shutdown.
 */
#pragma once

#include "shared/Singleton.h"

class CModelManager : public ISingleton<CModelManager>
{
public:
    CModelManager();
    ~CModelManager();
};
