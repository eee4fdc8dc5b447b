// CSceneMapManager: the off-screen scene targets the frame draws into and their full-screen quads.
#include "targets/SceneMapManager.h"

CSceneMapManager::CSceneMapManager() = default;

CSceneMapManager::~CSceneMapManager() = default;
