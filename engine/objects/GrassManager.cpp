// CGrassManager: the grass patches of the current floor.
#include "objects/GrassManager.h"

CGrassManager::CGrassManager() = default;

CGrassManager::~CGrassManager() = default;
