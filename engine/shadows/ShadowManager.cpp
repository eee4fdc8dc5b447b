// CShadowManager: the shadow maps seen from the first light: the dynamic and static caster lists, their depth targets, the light camera and the shadow sphere.
#include "shadows/ShadowManager.h"

CShadowManager::CShadowManager() = default;

CShadowManager::~CShadowManager() = default;
