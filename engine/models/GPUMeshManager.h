/*
 * CGPUMeshManager: the owner of all model geometry on the GPU and of the frame's mesh draw
 * queue. Meshes store their vertex data here once (positions, normals, texture coordinates,
 * indices, and extra per-vertex attributes such as packed tangents and skin data) and get a
 * geometry id, its index. During the scene pass every visible mesh queues a draw; FlushQueue
 * then draws the outlines of nearby outlined meshes and every queued mesh, in material order
 * so that consecutive draws share their material. DrawDepth draws one mesh into the current
 * shadow depth pass at once.
 *
 * Everything that needs more than OpenGL 1.1 (buffers, the draw itself) goes through a
 * backend: the OpenGL one by default, a recording one in tests.
 *
 * Created on first use through GetInstance. Deleted by the device's shutdown, after the model
 * manager whose meshes refer to its geometry; the destructor releases every buffer.
 */
#pragma once

#include "models/IGPUMeshBackend.h"
#include "shared/Functor.h"
#include "shared/KvoSortedDList.h"
#include "shared/KvoVector.h"
#include "shared/Singleton.h"

class CMatrix4x4;
class CSkeletonInstance;

constexpr unsigned int NO_INDEX_BUFFER = 0xffff;
constexpr int GEOMETRY_DEFAULT_MATERIAL = 0xffff;

// Outlines are drawn only for meshes whose world position is within 1000 units of the camera.
constexpr float OUTLINE_RANGE_SQUARED = 1000000.0f;

// The depth programs: plain, skinned, and alpha-tested for materials named "..._alpha_...".
constexpr int DEPTH_PROGRAM = 27;
constexpr int DEPTH_PROGRAM_SKINNED = 28;
constexpr int DEPTH_PROGRAM_ALPHA = 29;

// One extra per-vertex attribute, fed to the GLSL attribute of that name.
struct VertexAttrib
{
    char name[32];
    unsigned int buffer;
    int index; // its place in the geometry's list
    int glType;
    int components;
    int unused;
};

// One stored geometry.
struct StaticGeometryData
{
    unsigned int positionBuffer = 0;
    unsigned int indexBuffer = NO_INDEX_BUFFER;
    unsigned int normalBuffer = 0;
    unsigned int uvBuffer = 0;
    int material = GEOMETRY_DEFAULT_MATERIAL; // the geometry's default material
    int indexCount = 0;                       // the vertex count when there is no index array
    CKvoVector<VertexAttrib> attributes{10, 10};
};

// One queued draw. The matrix and the skeleton belong to the model object and must outlive
// the flush.
struct GeometryInfo
{
    int geometry;
    int material; // GEOMETRY_DEFAULT_MATERIAL: the geometry's own
    CMatrix4x4* world;
    CSkeletonInstance* skeleton;
    float receiveShadowFactor;
    float outlineWidth;
    int toonShadeMode;
    float burning;
    float extraBrightness;
    float emergency;
};

class CGPUMeshManager : public ISingleton<CGPUMeshManager>
{
  public:
    // With the backend set by UseBackend (OpenGL unless a test set another), or with the given
    // one. The manager does not own its backend.
    CGPUMeshManager();
    explicit CGPUMeshManager(IGPUMeshBackend* backend);
    ~CGPUMeshManager();
    CGPUMeshManager(const CGPUMeshManager&) = delete;
    CGPUMeshManager& operator=(const CGPUMeshManager&) = delete;

    // Stores the arrays (indices may be null: the geometry is then drawn as a triangle list of
    // its vertices) and returns the new geometry's id.
    int CreateGeometry(int vertexCount, const float* positions, const float* normals,
                       int indexCount, const unsigned* indices, const float* uvs, int material);
    // Adds an attribute of count elements of elementSize bytes to geometry id.
    void AddVertexAttrib(int id, const char* name, int count, int glType, int components,
                         const void* data, int elementSize);

    void QueueGeometry(int geometry, CMatrix4x4* world, CSkeletonInstance* skeleton, int material,
                       float receiveShadowFactor, float outlineWidth, int toonShadeMode,
                       float burning, float emergency, float extraBrightness);
    // Draws the queue (outlines first, then every draw) and empties it.
    void FlushQueue();

    void DrawOutline(int geometry, const CMatrix4x4* world, CSkeletonInstance* skeleton,
                     int material, float width);
    void DrawGeometry(int geometry, const CMatrix4x4* world, CSkeletonInstance* skeleton,
                      int material, float receiveShadowFactor, int toonShadeMode, float burning,
                      float emergency, float extraBrightness);
    void DrawDepth(int geometry, const CMatrix4x4* world, CSkeletonInstance* skeleton);

    // True when b's effective material is not below a's: the queue's order.
    bool CompareMaterials(GeometryInfo a, GeometryInfo b);

    int GetGeometryCount() const { return static_cast<int>(m_Geometries.GetCount()); }
    // Null for an id that is not one.
    const StaticGeometryData* GetGeometry(int id) const;
    int GetQueuedCount() const { return m_Queue.GetCount(); }

    // The backend of managers made afterwards by the default constructor; null restores the
    // OpenGL one. Tests use it to load models without a context.
    static void UseBackend(IGPUMeshBackend* backend);

  private:
    StaticGeometryData* Geometry(int id) const;
    int EffectiveMaterial(const GeometryInfo& info) const;
    // "modelMatrix" and, with a skeleton, "skinMatrixPalete" on program id.
    void SetTransformUniforms(int program, const CMatrix4x4* world,
                              const CSkeletonInstance* skeleton);
    void CountTriangles(const StaticGeometryData& geometry);

    static inline IGPUMeshBackend* s_pNextBackend = nullptr;

    IGPUMeshBackend* m_pBackend;
    CKvoVector<StaticGeometryData*> m_Geometries{10, 10};
    CBinaryPredicateFunctor<CGPUMeshManager, GeometryInfo>* m_pComparator;
    CKvoSortedDList<GeometryInfo> m_Queue;
};
