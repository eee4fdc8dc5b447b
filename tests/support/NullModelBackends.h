/*
 * Models loaded without a GPU: a mesh backend that hands out buffer names and stores nothing,
 * and a texture loader that decodes nothing. The model benchmarks install both, so what they
 * time is the model code's own work. It needs the engine's private include root.
 */
#pragma once

#include "materials/MaterialManager.h"
#include "models/GPUMeshManager.h"
#include "models/IGPUMeshBackend.h"

class CNullMeshBackend : public IGPUMeshBackend
{
  public:
    unsigned int CreateBuffer(const void*, size_t) override { return ++m_nNext; }
    void DeleteBuffer(unsigned int) override {}
    void DrawTriangles(const StaticGeometryData&, const STMeshDrawInputs&) override {}

  private:
    unsigned int m_nNext = 0;
};

// Every texture becomes name 0, unread.
inline bool LoadNoTexture(const char*, GLuint* texture)
{
    *texture = 0;
    return true;
}

// Meshes go to one null backend for the rest of the program; textures are not loaded.
inline void UseNullModelBackends()
{
    static CNullMeshBackend backend;
    CGPUMeshManager::UseBackend(&backend);
    CMaterialManager::SetTextureLoader(&LoadNoTexture);
}
