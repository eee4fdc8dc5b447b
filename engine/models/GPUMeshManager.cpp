// CGPUMeshManager: the owner of all model geometry on the GPU and of the frame's mesh draw queue.
#include "models/GPUMeshManager.h"

CGPUMeshManager::CGPUMeshManager() = default;

CGPUMeshManager::~CGPUMeshManager() = default;
