// A fixture for models without OpenGL: a temporary working folder for the model files, fresh
// managers, a GPU backend that records buffers and draws, and a texture loader that records
// what it is asked for. Models are written with the writers beside their readers.
#pragma once

#include "TempFolder.h"
#include "device/V7REngineOGL.h"
#include "materials/MaterialManager.h"
#include "models/GPUMeshManager.h"
#include "models/IGPUMeshBackend.h"
#include "models/ModelFile.h"
#include "models/ModelManager.h"
#include "settings/EngineSettings.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

// Keeps the bytes of created buffers and the inputs of draws, so tests can compare what a mesh
// sent without a GPU.
class CRecordingMeshBackend : public IGPUMeshBackend
{
  public:
    struct STDraw
    {
        EMeshPass pass;
        int geometry;
        int material;
        int program;
        bool uvs;
        bool attributes;
    };

    // The name is the vector's size after the append, so the first buffer is 1 and 0 is never
    // handed out. Null data still takes a name, with an empty buffer behind it whatever the byte
    // count says.
    unsigned int CreateBuffer(const void* data, size_t bytes) override
    {
        const char* p = static_cast<const char*>(data);
        buffers.emplace_back(p, p + (p ? bytes : 0));
        return static_cast<unsigned int>(buffers.size());
    }
    // Only noted: the bytes stay in place, as erasing them would shift the later buffers away from
    // their names.
    void DeleteBuffer(unsigned int buffer) override { deleted.push_back(buffer); }
    void DrawTriangles(const StaticGeometryData&, const STMeshDrawInputs& inputs) override
    {
        draws.push_back({inputs.pass, inputs.geometry, inputs.material, inputs.program, inputs.uvs,
                         inputs.attributes});
    }

    // The floats of buffer name (names start at 1).
    std::vector<float> Floats(unsigned int name) const
    {
        // Name 0 wraps round to the largest unsigned value, so at() throws for it as for a name
        // not yet handed out.
        const std::vector<char>& bytes = buffers.at(name - 1);
        // A tail shorter than one float is dropped: 10 bytes give 2 values.
        std::vector<float> values(bytes.size() / 4);
        memcpy(values.data(), bytes.data(), values.size() * 4);
        return values;
    }

    std::vector<std::vector<char>> buffers;
    std::vector<unsigned int> deleted;
    std::vector<STDraw> draws;
};

// Model tests run in the temporary folder, so relative paths such as "models/room/room.cds"
// resolve there. The installed backend is a member of the fixture, so it must be uninstalled
// before the fixture dies.
class ModelTest : public testing::Test
{
  protected:
    void SetUp() override
    {
        // The list is static and outlives a test, so the previous one's entries have to go.
        TextureLoads().clear();
        m_Previous = std::filesystem::current_path();
        std::filesystem::current_path(m_Folder.Path());
        ResetManagers();
        CGPUMeshManager::UseBackend(&m_Backend);
        CMaterialManager::SetTextureLoader(&RecordTextureLoad);
    }

    void TearDown() override
    {
        // Managers go while m_Backend is still installed, so whatever they release has somewhere
        // to go; only then is the pointer cleared.
        ResetManagers();
        CGPUMeshManager::UseBackend(nullptr);
        CMaterialManager::SetTextureLoader(nullptr);
        std::filesystem::current_path(m_Previous);
    }

    static void ResetManagers()
    {
        // Models go first because their meshes refer to geometry and materials by id.
        CModelManager::DestroyInstance();
        CGPUMeshManager::DestroyInstance();
        CV7REngineOGL::DestroyInstance();
        CMaterialManager::DestroyInstance();
    }

    // A file relative to the working folder, with its folders.
    void Write(const std::string& path, const void* data, size_t size)
    {
        const std::filesystem::path file = m_Folder.Path() / path;
        std::filesystem::create_directories(file.parent_path());
        std::ofstream(file, std::ios::binary)
            .write(static_cast<const char*>(data), static_cast<std::streamsize>(size));
    }
    void Write(const std::string& path, const std::string& text)
    {
        Write(path, text.data(), text.size());
    }

    static STModelFileMesh Quad(const char* name, const char* material)
    {
        // Triangle (0, 2, 1) faces -z like the stored normals. Heights run from 0 to 2, which
        // gives the box a y extent of 1 and a centre at 1 before scale and offset.
        STModelFileMesh mesh;
        mesh.name = name;
        mesh.material = material;
        mesh.positions = {0, 0, 0, 4, 0, 0, 0, 2, 0, 4, 2, -1};
        mesh.normals = {0, 0, -1, 0, 0, -1, 0, 0, -1, 0, 0, -1};
        mesh.uvs = {0, 0, 1, 0, 0, 1, 1, 1};
        mesh.indices = {0, 2, 1, 1, 2, 3};
        return mesh;
    }

    static STModelFileMaterial Material(const char* name, const char* texture = "")
    {
        STModelFileMaterial material;
        material.name = name;
        material.texture = texture;
        return material;
    }

    static std::vector<char> ModelBytes(const char* name,
                                        const std::vector<STModelFileMaterial>& materials,
                                        const std::vector<STModelFileMesh>& meshes)
    {
        std::vector<char> file;
        std::string why;
        EXPECT_TRUE(WriteModelFile(name, materials, meshes, &file, &why)) << why;
        return file;
    }

    void WriteModel(const std::string& path, const char* name,
                    const std::vector<STModelFileMaterial>& materials,
                    const std::vector<STModelFileMesh>& meshes)
    {
        const std::vector<char> file = ModelBytes(name, materials, meshes);
        Write(path, file.data(), file.size());
    }

    static CMaterialManager* Materials() { return CMaterialManager::GetInstance(); }

    // The file name a material's texture was loaded under, "" without one.
    static std::string TextureOf(const char* material)
    {
        // An unknown material gives "" just like one without a texture; a test that must tell them
        // apart checks FindMaterial too.
        const CMaterial* m = Materials()->GetMaterial(Materials()->FindMaterial(material));
        const CTexture* texture = m ? m->GetTexture() : nullptr;
        return texture ? texture->m_szName : "";
    }

    // Static because the loader callback is a plain function without a fixture to reach.
    static std::vector<std::string>& TextureLoads()
    {
        static std::vector<std::string> s_Loads;
        return s_Loads;
    }

    CTempFolder m_Folder;
    CRecordingMeshBackend m_Backend;

  private:
    // Reports success without opening the path, so textures named in tests need no file. The
    // number is taken after the append and starts at 1.
    static bool RecordTextureLoad(const char* path, GLuint* texture)
    {
        TextureLoads().push_back(path);
        *texture = static_cast<GLuint>(TextureLoads().size());
        return true;
    }

    std::filesystem::path m_Previous;
};
