/*
 * CMaterialManager: the registry of materials (colours, textures, shader program, blending) that
 * meshes, particle caches and the immediate caches are drawn with. Materials are found by name
 * and by index; equal colour sets, equal textures (by file name) and equal materials are shared.
 * Nothing is ever removed, so an index stays valid for the program's lifetime.
 *
 * A material's OpenGL state goes through the shared state record (state/GLState.h): applying
 * the material whose look is still in place issues nothing, and each part (program, colour set,
 * blend pair, culling) is issued only when it differs from what OpenGL holds.
 *
 * Created on first use through GetInstance. It lives until the library is unloaded: the device's
 * shutdown keeps it, so material indices stay valid.
 */
#pragma once

#include "materials/Material.h"
#include "shared/KvoHash.h"
#include "shared/KvoVector.h"
#include "shared/Singleton.h"

#include <cstddef>

class CFilePacker;

class CMaterialManager : public ISingleton<CMaterialManager>
{
  public:
    // Loads a texture file into a new OpenGL texture, leaving it bound to GL_TEXTURE_2D.
    using PFN_LoadTexture = bool (*)(const char* path, GLuint* texture);
    // Where texture files are looked for besides the disk: the engine's main archive reader,
    // null when it is not open.
    using PFN_GetArchives = CFilePacker* (*)();

    CMaterialManager();
    ~CMaterialManager();
    CMaterialManager(const CMaterialManager&) = delete;
    CMaterialManager& operator=(const CMaterialManager&) = delete;

    // An untextured material with blending off, back-face culling and shadow type 0. A material
    // equal to an existing one (colour set, texture, normal map, blend pair, shader) is that
    // one. A new material whose name is taken keeps its own index, which is returned, but the
    // name keeps finding the first material.
    int AddMaterial(const char* name, const float ambient[4], const float diffuse[4],
                    const float specular[4], const float emission[4], float shininess,
                    int shaderId);
    // The same with a diffuse texture (and its normal map when a file "<base>_NRM<ext>" or
    // "<base>_NRM.dds" is there) and the blend pair GL_SRC_ALPHA, GL_ZERO.
    int AddTexturedMaterial(const char* name, const float ambient[4], const float diffuse[4],
                            const float specular[4], const float emission[4], float shininess,
                            const char* textureName, int shaderId);

    // The index registered for the name, else MATERIAL_NONE.
    int FindMaterial(const char* name) const;
    // Null when the index is not that of a material.
    CMaterial* GetMaterial(int index) const;
    int GetMaterialCount() const { return static_cast<int>(m_Materials.GetCount()); }

    void ApplyMaterial(int index);
    int GetCurrentMaterial() const { return m_nCurrentMaterial; }

    // Each is ignored when the index is not that of a material.
    void SetMaterialColours(int index, const CMaterialColor* colours);
    void SetMaterialTexture(int index, const char* textureName);
    void SetShaderType(int index, int shaderId);
    void SetBlendFunc(int index, int source, int destination);
    void SetFaceCulling(int index, int mode);
    void SetShadowType(int index, int type);

    // "OutlineMaterial" (program 33) and "SkinOutlineMaterial" (program 34): black, front
    // faces culled. Made once.
    void CreateOutlineMaterials();
    int GetOutlineMaterial() const { return m_nOutlineMaterial; }
    int GetSkinOutlineMaterial() const { return m_nSkinOutlineMaterial; }

    // The index of an equal colour set, added when new.
    int AddColourSet(const CMaterialColor& colours);
    CMaterialColor* GetColourSet(int index) const;
    int GetColourSetCount() const { return static_cast<int>(m_ColourSets.GetCount()); }

    // The texture of that exact name, loaded when new. A name whose ".dds" variant (everything
    // from its first "." replaced by ".dds") exists on disk or in the archives is loaded, and
    // kept, under the variant's name.
    int GetOrLoadTexture(const char* name);
    CTexture* GetTexture(int index) const;
    int GetTextureCount() const { return static_cast<int>(m_Textures.GetCount()); }

    // The normal map beside a texture file, tried on disk only: "<base>_NRM<ext>", then
    // "<base>_NRM.dds", the base being the name up to its first ".". False for names without
    // "." and when neither file opens.
    static bool NormalMapName(const char* textureName, char* out, size_t size);

    // Applies the materials of a model's "material.mtl" (in the model folder): each named block
    // becomes, or changes, the material "<model>_<block>". Read through the archive reader
    // when one is given, else from disk. Returns the number of blocks applied.
    int ApplyMaterialFile(const char* modelName, const char* folder, int shaderId,
                          CFilePacker* archives);

    // Parts of a material's state, through the shared state record: a colour set (none turns
    // colour material off and leaves the colours), a blend pair (MATERIAL_NONE in either turns
    // blending off) and a culling mode (MATERIAL_CULL_*).
    void ApplyColourSet(int index);
    void ApplyBlend(int source, int destination);
    void ApplyCulling(int mode);
    // After OpenGL calls made outside the engine (tests): the shared record forgets what it
    // holds, so the next application issues everything again.
    void ForgetAppliedState();

    // Tests replace the texture loader (the engine's texture file loader by default) and the
    // archive look-up (the device's main archive by default); null restores the default.
    static void SetTextureLoader(PFN_LoadTexture loader);
    static void SetArchiveSource(PFN_GetArchives source);

  private:
    // Adds the material or returns the equal one; the shared part of the two Add functions.
    int AddBuiltMaterial(CMaterial* material);
    void FindNormalMap(CMaterial* material, const char* textureName);
    void Apply(CMaterial* material);
    bool ExistsInArchives(const char* name) const;

    CKvoVector<CMaterial*> m_Materials;
    CKvoHash<int> m_Names;
    CKvoVector<CMaterialColor*> m_ColourSets;
    CKvoVector<CTexture*> m_Textures;
    int m_nCurrentMaterial = MATERIAL_NONE;
    int m_nOutlineMaterial = MATERIAL_NONE;
    int m_nSkinOutlineMaterial = MATERIAL_NONE;
};
