/*
 * What the fuzz targets share: a private scratch folder per fuzzing process (readers that take
 * a path get the input written there first), copies of the input into the malloc'd memory
 * files the loaders own, and a GPU mesh backend that stores nothing, so that models load
 * without an OpenGL context.
 */
#pragma once

#include "models/IGPUMeshBackend.h"
#include "shared/MemoryFile.h"

#include <cstddef>
#include <cstdint>
#include <string>

// The process's scratch folder (made on first use, removed at exit), ending in '/'.
const std::string& FuzzScratchFolder();

// Writes the bytes to the file of that name in the scratch folder, replacing it; returns its
// full path. Aborts when the file cannot be written: a fuzz run on a full disk proves nothing.
std::string FuzzWriteFile(const char* name, const uint8_t* data, size_t size);
// The same at a full path (a reader that looks in the save folder, say).
void FuzzWriteFileAt(const std::string& path, const uint8_t* data, size_t size);

// A memory file holding a malloc'd copy of the bytes (the reader releases it, as with an
// archive entry). A zero-length input still gets a buffer.
STMemoryFile FuzzMemoryFile(const uint8_t* data, size_t size);

// Buffers get names and are forgotten; draws do nothing.
class CNullMeshBackend : public IGPUMeshBackend
{
  public:
    unsigned int CreateBuffer(const void* data, size_t bytes) override { return ++m_nNext; }
    void DeleteBuffer(unsigned int buffer) override {}
    void DrawTriangles(const StaticGeometryData&, const STMeshDrawInputs&) override {}

  private:
    unsigned int m_nNext = 0;
};
