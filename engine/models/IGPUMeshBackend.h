/*
 * IGPUMeshBackend: what the GPU mesh manager asks of OpenGL beyond version 1.1: buffer objects
 * and the draw of one stored geometry with the program in use. The OpenGL backend is the one
 * the engine draws with; tests give the manager a recording one, so the queue, the outline
 * rule and the depth rules run without a context.
 */
#pragma once

#include <cstddef>

struct StaticGeometryData;

// Which of the manager's draws is asking.
enum class EMeshPass
{
    Outline,
    Main,
    Depth
};

// What one draw feeds the program with besides the positions.
struct STMeshDrawInputs
{
    EMeshPass pass;
    int geometry;
    int material;    // the material applied, or the depth pass's default material
    int program;     // the program in use
    bool normals;    // the normal array
    bool uvs;        // the texture coordinates on client texture unit 1
    bool attributes; // the geometry's extra attributes
};

class IGPUMeshBackend
{
  public:
    virtual ~IGPUMeshBackend() = default;

    // A GL_ARRAY_BUFFER of the bytes with GL_STATIC_DRAW; returns its name.
    virtual unsigned int CreateBuffer(const void* data, size_t bytes) = 0;
    virtual void DeleteBuffer(unsigned int buffer) = 0;
    // Draws the geometry's triangles and leaves the client arrays and buffer bindings as they
    // were before.
    virtual void DrawTriangles(const StaticGeometryData& geometry,
                               const STMeshDrawInputs& inputs) = 0;
};

// The engine's backend: buffer objects and client arrays of OpenGL 2.0.
IGPUMeshBackend* GetOpenGLMeshBackend();
