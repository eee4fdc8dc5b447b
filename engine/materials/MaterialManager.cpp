// CMaterialManager: the registry of materials (colours, textures, shader program, blending) that meshes are drawn with.
#include "materials/MaterialManager.h"

CMaterialManager::CMaterialManager() = default;

CMaterialManager::~CMaterialManager() = default;
