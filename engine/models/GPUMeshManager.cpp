// CGPUMeshManager: stored geometry, the frame's draw queue and the three kinds of mesh draw.
#include "models/GPUMeshManager.h"

#include "device/V7REngineOGL.h"
#include "materials/MaterialManager.h"
#include "models/SkinPalette.h"
#include "settings/EngineSettings.h"
#include "shaders/ShaderManager.h"
#include "shared/maths/Matrix4x4.h"
#include "state/GLState.h"

#include <GL/gl.h>

#include <cstring>

// Keeps uploaded vertex data in a list indexed by geometry id and draws it through a replaceable
// backend. CreateGeometry must come first, because AddVertexAttrib and the draws look the id up
// and do nothing when it is unknown. Scene draws are collected by QueueGeometry in a list sorted
// by material, and FlushQueue turns them into outline and main draws before emptying it. DrawDepth
// bypasses the queue and draws at once. The three draws share one pattern: look up the geometry,
// choose a material and program, set the uniforms, then hand the backend a description of the
// inputs the program needs.
CGPUMeshManager::CGPUMeshManager()
    : CGPUMeshManager(s_pNextBackend ? s_pNextBackend : GetOpenGLMeshBackend())
{
}

void CGPUMeshManager::UseBackend(IGPUMeshBackend* backend)
{
    // A manager that already exists keeps the pointer it took in its constructor, so a backend
    // meant for the singleton has to be set before the first GetInstance.
    s_pNextBackend = backend;
}

// The comparator holds this manager's address, because ordering two draws may need the default
// material of their geometries. It is declared before m_Queue in the class, so it is already built
// when the queue's constructor receives it.
CGPUMeshManager::CGPUMeshManager(IGPUMeshBackend* backend)
    : m_pBackend(backend), m_pComparator(new CBinaryPredicateFunctor<CGPUMeshManager, GeometryInfo>(
                               &CGPUMeshManager::CompareMaterials, this)),
      m_Queue(m_pComparator)
{
}

// Releases the buffers through the backend before freeing each record that holds their names, so
// the backend must still exist at this point.
CGPUMeshManager::~CGPUMeshManager()
{
    // The queue deletes the comparator and its nodes itself.
    for (unsigned int i = 0; i < m_Geometries.GetCount(); ++i)
    {
        StaticGeometryData* geometry = m_Geometries.At(i);
        m_pBackend->DeleteBuffer(geometry->positionBuffer);
        m_pBackend->DeleteBuffer(geometry->normalBuffer);
        m_pBackend->DeleteBuffer(geometry->uvBuffer);
        // Geometry stored without indices keeps the NO_INDEX_BUFFER marker, which is not a buffer
        // name and must not be passed to DeleteBuffer.
        if (geometry->indexBuffer != NO_INDEX_BUFFER)
            m_pBackend->DeleteBuffer(geometry->indexBuffer);
        for (unsigned int a = 0; a < geometry->attributes.GetCount(); ++a)
            m_pBackend->DeleteBuffer(geometry->attributes.At(a).buffer);
        delete geometry;
    }
}

int CGPUMeshManager::CreateGeometry(int vertexCount, const float* positions, const float* normals,
                                    int indexCount, const unsigned* indices, const float* uvs,
                                    int material)
{
    // Negative counts become zero before the conversion to size_t, which would otherwise turn them
    // into huge sizes.
    const size_t vertices = vertexCount > 0 ? static_cast<size_t>(vertexCount) : 0;
    StaticGeometryData* geometry = new StaticGeometryData;
    // Positions and normals take three 4-byte floats per vertex, texture coordinates two. Four
    // vertices therefore give buffers of 48, 48 and 32 bytes, and six indices give 24.
    geometry->positionBuffer = m_pBackend->CreateBuffer(positions, vertices * 12);
    geometry->normalBuffer = m_pBackend->CreateBuffer(normals, vertices * 12);
    geometry->uvBuffer = m_pBackend->CreateBuffer(uvs, vertices * 8);
    if (indices)
    {
        const size_t count = indexCount > 0 ? static_cast<size_t>(indexCount) : 0;
        geometry->indexBuffer = m_pBackend->CreateBuffer(indices, count * 4);
        geometry->indexCount = static_cast<int>(count);
    }
    else
    {
        // Without an index array the vertex count stands in, so CountTriangles works the same way
        // for both kinds of geometry.
        geometry->indexCount = static_cast<int>(vertices);
    }
    geometry->material = material;
    // The id is the count before the append, so the first geometry gets 0. The next line relies on
    // At growing the list when given the index just past its end. Entries are not removed before
    // destruction, which keeps the ids stable.
    const int id = static_cast<int>(m_Geometries.GetCount());
    m_Geometries.At(static_cast<unsigned int>(id)) = geometry;
    return id;
}

void CGPUMeshManager::AddVertexAttrib(int id, const char* name, int count, int glType,
                                      int components, const void* data, int elementSize)
{
    StaticGeometryData* geometry = Geometry(id);
    if (!geometry || count < 0 || elementSize < 0)
        return;
    // Zeroing the record first guarantees a terminated name: strncpy writes at most 31 of the 32
    // characters and adds no terminator when the source is longer.
    VertexAttrib attribute = {};
    strncpy(attribute.name, name, sizeof(attribute.name) - 1);
    attribute.buffer = m_pBackend->CreateBuffer(data, static_cast<size_t>(count) *
                                                          static_cast<size_t>(elementSize));
    // Taken before the append, so the stored index equals the attribute's position in the list.
    attribute.index = static_cast<int>(geometry->attributes.GetCount());
    attribute.glType = glType;
    attribute.components = components;
    geometry->attributes.At(static_cast<unsigned int>(attribute.index)) = attribute;
}

StaticGeometryData* CGPUMeshManager::Geometry(int id) const
{
    // The check has to come before At, since CreateGeometry uses the same call to append. The
    // negative test comes first because the cast would make a negative id look like a large one.
    if (id < 0 || static_cast<unsigned int>(id) >= m_Geometries.GetCount())
        return nullptr;
    return const_cast<CKvoVector<StaticGeometryData*>&>(m_Geometries)
        .At(static_cast<unsigned int>(id));
}

const StaticGeometryData* CGPUMeshManager::GetGeometry(int id) const
{
    return Geometry(id);
}

// Resolves the material a queued draw will really use, so that a draw with an explicit material
// and one relying on its geometry's default sort together when both come to the same id. An
// unknown geometry yields GEOMETRY_DEFAULT_MATERIAL, which is 65535 for the comparison.
int CGPUMeshManager::EffectiveMaterial(const GeometryInfo& info) const
{
    if (info.material != GEOMETRY_DEFAULT_MATERIAL)
        return info.material;
    const StaticGeometryData* geometry = Geometry(info.geometry);
    return geometry ? geometry->material : GEOMETRY_DEFAULT_MATERIAL;
}

bool CGPUMeshManager::CompareMaterials(GeometryInfo a, GeometryInfo b)
{
    // Equal materials also give true. With a at 3 and b at 5 the result is true; with a at 5 and b
    // at 3 it is false.
    return EffectiveMaterial(b) >= EffectiveMaterial(a);
}

void CGPUMeshManager::QueueGeometry(int geometry, CMatrix4x4* world, CSkeletonInstance* skeleton,
                                    int material, float receiveShadowFactor, float outlineWidth,
                                    int toonShadeMode, float burning, float emergency,
                                    float extraBrightness)
{
    // The initialisers follow the field order of GeometryInfo, where extraBrightness precedes
    // emergency, while the parameters come the other way round. Both are floats, so the compiler
    // would not notice a swap.
    const GeometryInfo info = {
        geometry,     material,      world,   skeleton,        receiveShadowFactor,
        outlineWidth, toonShadeMode, burning, extraBrightness, emergency};
    m_Queue.Insert(info);
}

// Walks the queue twice so that every outline is drawn before the first main draw. The entries
// hold pointers to matrices and skeletons, which are read here and not at queueing time, so a
// matrix changed in between is drawn with its new value.
void CGPUMeshManager::FlushQueue()
{
    CMaterialManager* materials = CMaterialManager::GetInstance();
    // Through the material manager's cache, so a blended material drawn next turns blending
    // on again instead of trusting a pair the cache remembers from before.
    materials->ApplyBlend(MATERIAL_NONE, MATERIAL_NONE);

    IFreeCamera* camera = CV7REngineOGL::GetInstance()->GetActiveCamera();
    const CVector3D* eye = camera ? camera->GetPosition() : nullptr;
    for (auto* node = m_Queue.GetHead(); node; node = node->next)
    {
        const GeometryInfo& info = node->value;
        // Without an active camera there is no distance to measure, so outlines are skipped while
        // the main draws still go ahead.
        if (info.outlineWidth <= 0.0f || !eye || !info.world)
            continue;
        const CVector3D at = info.world->GetTranslation();
        const float dx = at.x - eye->x, dy = at.y - eye->y, dz = at.z - eye->z;
        // Comparing squares avoids a square root. An offset of (600, 800, 0) gives 360000 + 640000
        // = 1000000, which is not below the limit, so a mesh exactly 1000 units away gets no
        // outline.
        if (dx * dx + dy * dy + dz * dz < OUTLINE_RANGE_SQUARED)
            DrawOutline(info.geometry, info.world, info.skeleton, info.material, info.outlineWidth);
    }
    for (auto* node = m_Queue.GetHead(); node; node = node->next)
    {
        const GeometryInfo& info = node->value;
        DrawGeometry(info.geometry, info.world, info.skeleton, info.material,
                     info.receiveShadowFactor, info.toonShadeMode, info.burning, info.emergency,
                     info.extraBrightness);
    }
    m_Queue.Clear();

    CGLState::GetInstance().SetBlend(true);
}

void CGPUMeshManager::SetTransformUniforms(int program, const CMatrix4x4* world,
                                           const CSkeletonInstance* skeleton)
{
    CShaderManager* shaders = CShaderManager::GetInstance();
    if (world)
        shaders->SetUniformMatrix4(program, "modelMatrix", world->m, 1);
    // The palette is uploaded only when the skeleton supplies at least one matrix. A null world or
    // skeleton simply skips its uniform.
    if (skeleton)
    {
        int matrices = 0;
        const float* palette = GetSkinPalette(skeleton, &matrices);
        if (palette && matrices > 0)
            shaders->SetUniformMatrix4(program, "skinMatrixPalete", palette, matrices);
    }
}

void CGPUMeshManager::CountTriangles(const StaticGeometryData& geometry)
{
    // Integer division drops an incomplete triangle: 7 indices count as 2. An outlined mesh is
    // counted once for its outline and again for its main draw.
    CEngineSettings::GetInstance()->m_fStaticTrianglesRendered +=
        static_cast<float>(geometry.indexCount / 3);
}

void CGPUMeshManager::DrawOutline(int geometry, const CMatrix4x4* world,
                                  CSkeletonInstance* skeleton, int material, float width)
{
    (void)material; // outlines have one material of their own
    const StaticGeometryData* data = Geometry(geometry);
    if (!data)
        return;
    CMaterialManager* materials = CMaterialManager::GetInstance();
    // Skinned meshes need an outline material of their own, whose program has to follow the same
    // bones as the main draw.
    const int outline =
        skeleton ? materials->GetSkinOutlineMaterial() : materials->GetOutlineMaterial();
    const CMaterial* outlineMaterial = materials->GetMaterial(outline);
    if (!outlineMaterial)
        return;
    materials->ApplyMaterial(outline);
    const int program = outlineMaterial->m_nShaderId;
    CShaderManager* shaders = CShaderManager::GetInstance();
    shaders->UseProgram(program);
    shaders->SetUniform1f(program, "outlineUnits", width);
    SetTransformUniforms(program, world, skeleton);

    m_pBackend->DrawTriangles(*data,
                              {EMeshPass::Outline, geometry, outline, program, true, false, true});
    CountTriangles(*data);
}

void CGPUMeshManager::DrawGeometry(int geometry, const CMatrix4x4* world,
                                   CSkeletonInstance* skeleton, int material,
                                   float receiveShadowFactor, int toonShadeMode, float burning,
                                   float emergency, float extraBrightness)
{
    const StaticGeometryData* data = Geometry(geometry);
    if (!data)
        return;
    // The marker is replaced before the lookup, so the backend is also told the real material id.
    if (material == GEOMETRY_DEFAULT_MATERIAL)
        material = data->material;
    CMaterialManager* materials = CMaterialManager::GetInstance();
    CMaterial* applied = materials->GetMaterial(material);
    if (!applied)
        return;
    materials->ApplyMaterial(material);
    const int program = applied->m_nShaderId;
    CShaderManager* shaders = CShaderManager::GetInstance();
    // The program is made current before the uniforms are set, because OpenGL 2.0 writes uniforms
    // to the program in use.
    shaders->UseProgram(program);

    CV7REngineOGL* device = CV7REngineOGL::GetInstance();
    SetTransformUniforms(program, world, skeleton);
    shaders->SetUniform1f(program, "ReceiveShadowFactor", receiveShadowFactor);
    shaders->SetUniform1f(program, "ToonShadeMode", static_cast<float>(toonShadeMode));
    shaders->SetUniform1f(program, "BurningFactor", burning);
    shaders->SetUniform1f(program, "ExtraBrightnessFactor", extraBrightness);
    shaders->SetUniform1f(program, "InverseCasterMode",
                          device->GetStaticShadowsAlwaysUpdate() ? 1.0f : 0.0f);
    // The uniform is 1 only when the mesh asks for it and the device is in emergency mode; the
    // size of a positive emergency value makes no difference.
    shaders->SetUniform1f(program, "EmergencyMode",
                          emergency > 0.0f && device->IsEmergencyMode() ? 1.0f : 0.0f);

    const bool textured = applied->m_nTexture != MATERIAL_NONE;
    m_pBackend->DrawTriangles(*data,
                              {EMeshPass::Main, geometry, material, program, true, textured, true});
    CountTriangles(*data);
}

void CGPUMeshManager::DrawDepth(int geometry, const CMatrix4x4* world, CSkeletonInstance* skeleton)
{
    const StaticGeometryData* data = Geometry(geometry);
    if (!data)
        return;
    CMaterialManager* materials = CMaterialManager::GetInstance();
    CMaterial* material = materials->GetMaterial(data->material);
    // Only the geometry's default material is consulted, since this path takes no override. A
    // missing material does not stop the draw, which then uses the plain or the skinned program.
    if (material && (material->m_nShadowType == MATERIAL_SHADOW_NO_CAST ||
                     material->m_nShadowType == MATERIAL_SHADOW_NO_CAST_NO_RECEIVE))
        return;

    materials->ApplyBlend(MATERIAL_NONE, MATERIAL_NONE);
    CShaderManager* shaders = CShaderManager::GetInstance();
    int program = DEPTH_PROGRAM;
    bool uvs = false;
    // A skeleton takes precedence over the name test, so a skinned mesh is drawn without texture
    // coordinates even if its material name contains "_alpha_".
    if (skeleton)
        program = DEPTH_PROGRAM_SKINNED;
    else if (material && strstr(material->m_szName, "_alpha_"))
    {
        program = DEPTH_PROGRAM_ALPHA;
        uvs = true;
    }
    shaders->UseProgram(program);
    // The alpha-tested program samples the material's texture; without programs there is
    // nothing to bind it for.
    if (uvs && shaders->IsEnabled())
        shaders->BindMaterialTextures(material);
    SetTransformUniforms(program, world, skeleton);

    // Normals are not needed for depth. The extra attributes are enabled only with a skeleton,
    // because the skin data travels in them.
    m_pBackend->DrawTriangles(*data, {EMeshPass::Depth, geometry, data->material, program, false,
                                      uvs, skeleton != nullptr});

    CGLState::GetInstance().SetBlend(true);
}
