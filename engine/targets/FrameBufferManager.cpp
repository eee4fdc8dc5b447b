// CFrameBufferManager: every render target (framebuffer objects with their colour and depth textures), by name.
#include "targets/FrameBufferManager.h"

CFrameBufferManager::CFrameBufferManager() = default;

CFrameBufferManager::~CFrameBufferManager() = default;
