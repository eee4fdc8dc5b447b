// CModelManager: the cache of shared model resources, one per ".cds" path.
#include "models/ModelManager.h"

CModelManager::CModelManager() = default;

CModelManager::~CModelManager() = default;
