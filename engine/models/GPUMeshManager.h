/*
 * CGPUMeshManager: the owner of all model geometry on the GPU and of the frame's mesh draw queue.
 * Created on first use through GetInstance. Deleted by the device's shutdown, after the model manager whose meshes refer to its geometry.
 */
#pragma once

#include "shared/Singleton.h"

class CGPUMeshManager : public ISingleton<CGPUMeshManager>
{
public:
    CGPUMeshManager();
    ~CGPUMeshManager();
};
