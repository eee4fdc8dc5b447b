// CMaterialManager: the material, colour-set and texture lists, the state cache and the
// model-folder material files.
#include "materials/MaterialManager.h"

#include "device/ResourceFiles.h"
#include "device/V7REngineOGL.h"
#include "materials/MaterialFile.h"
#include "shared/EngineLog.h"
#include "shaders/ShaderManager.h"
#include "shared/FilePacker.h"
#include "state/GLState.h"
#include "textures/TextureFileLoader.h"

#include <cstdio>
#include <cstring>
#include <string>

// ApplyCulling passes a material's mode to the state record unconverted, so both sets of numbers
// must agree; a change on one side alone stops the build here.
static_assert(MATERIAL_CULL_FRONT == GL_CULLING_FRONT && MATERIAL_CULL_BACK == GL_CULLING_BACK &&
                  MATERIAL_CULL_NONE == GL_CULLING_NONE,
              "the shared state record takes the materials' culling modes");

namespace
{
bool LoadWithEngineLoader(const char* path, GLuint* texture)
{
    return CTextureFileLoader::GetInstance()->LoadTexture(path, texture);
}

// Asks for an existing device first, so looking up a file never needs one. Null means there are no
// archives to search.
CFilePacker* DeviceArchives()
{
    return CV7REngineOGL::HasInstance() ? CV7REngineOGL::GetInstance()->GetResourcesArchive()
                                        : nullptr;
}

// Both hooks are shared by the whole program and are never null, because their setters turn null
// into the default. Callers therefore use them without a check.
CMaterialManager::PFN_LoadTexture s_pfnLoadTexture = &LoadWithEngineLoader;
CMaterialManager::PFN_GetArchives s_pfnGetArchives = &DeviceArchives;

// Cuts a long name to fit and always terminates it; a null name becomes an empty one.
void CopyName(char* out, size_t size, const char* name)
{
    std::snprintf(out, size, "%s", name != nullptr ? name : "");
}

// A model folder and a file name in it: a '/' goes between the two unless one side has it.
std::string JoinFolder(const char* folder, const char* file)
{
    // For example, "models/tank" and "hull.tga" give "models/tank/hull.tga", "models/tank/" gives
    // the same, and an empty or null folder leaves the file name as it is.
    std::string path = folder != nullptr ? folder : "";
    const bool folderEnds = !path.empty() && (path.back() == '/' || path.back() == '\\');
    const bool fileStarts = file[0] == '/' || file[0] == '\\';
    if (!path.empty() && !folderEnds && !fileStarts)
    {
        path += '/';
    }
    return path + file;
}
} // namespace

CMaterialColor::CMaterialColor()
{
    for (int i = 0; i < 4; ++i)
    {
        m_Ambient[i] = m_Diffuse[i] = m_Specular[i] = m_Emission[i] = 1.0f;
    }
    m_fShininess = 1.0f;
}

CMaterialColor::CMaterialColor(const float ambient[4], const float diffuse[4],
                               const float specular[4], const float emission[4], float shininess)
{
    for (int i = 0; i < 4; ++i)
    {
        m_Ambient[i] = ambient[i];
        m_Diffuse[i] = diffuse[i];
        m_Specular[i] = specular[i];
        m_Emission[i] = emission[i];
    }
    m_fShininess = shininess;
}

// Compares exactly, with no tolerance: sets that differ in the last bit of one value stay separate
// sets.
bool CMaterialColor::operator==(const CMaterialColor& other) const
{
    for (int i = 0; i < 4; ++i)
    {
        if (m_Ambient[i] != other.m_Ambient[i] || m_Diffuse[i] != other.m_Diffuse[i] ||
            m_Specular[i] != other.m_Specular[i] || m_Emission[i] != other.m_Emission[i])
        {
            return false;
        }
    }
    return m_fShininess == other.m_fShininess;
}

// Goes through the shared state record instead of calling OpenGL directly, so that the record
// keeps matching what is bound.
GLuint CTexture::Bind(int unit) const
{
    CGLState::GetInstance().BindTexture(unit, m_Texture);
    return m_Texture;
}

// The material stores an index and asks the manager each time, so the result follows later calls
// of SetMaterialTexture.
CTexture* CMaterial::GetTexture() const
{
    return m_nTexture == MATERIAL_NONE ? nullptr
                                       : CMaterialManager::GetInstance()->GetTexture(m_nTexture);
}

CTexture* CMaterial::GetNormalMap() const
{
    return m_nNormalMap == MATERIAL_NONE
               ? nullptr
               : CMaterialManager::GetInstance()->GetTexture(m_nNormalMap);
}

CMaterialManager::CMaterialManager()
    : m_Materials(10, 10), m_Names(101), m_ColourSets(10, 10), m_Textures(10, 10)
{
}

// The manager owns the records in all three lists, so pointers it handed out end with it. The
// names hash holds only indices and has nothing to free.
CMaterialManager::~CMaterialManager()
{
    for (unsigned int i = 0; i < m_Materials.GetCount(); ++i)
    {
        delete m_Materials.At(i);
    }
    for (unsigned int i = 0; i < m_ColourSets.GetCount(); ++i)
    {
        delete m_ColourSets.At(i);
    }
    // The OpenGL textures go with the context; only the records are freed.
    for (unsigned int i = 0; i < m_Textures.GetCount(); ++i)
    {
        delete m_Textures.At(i);
    }
}

// Null brings back the engine's own loader. The setting is static, so it can be made before the
// manager exists and affects textures loaded from then on.
void CMaterialManager::SetTextureLoader(PFN_LoadTexture loader)
{
    s_pfnLoadTexture = loader != nullptr ? loader : &LoadWithEngineLoader;
}

void CMaterialManager::SetArchiveSource(PFN_GetArchives source)
{
    s_pfnGetArchives = source != nullptr ? source : &DeviceArchives;
}

// Materials with equal colours share one set. For that reason a set must not be edited to change
// one material; SetMaterialColours points the material at another set instead.
int CMaterialManager::AddColourSet(const CMaterialColor& colours)
{
    for (unsigned int i = 0; i < m_ColourSets.GetCount(); ++i)
    {
        if (*m_ColourSets.At(i) == colours)
        {
            return static_cast<int>(i);
        }
    }
    // Assigning to the element one past the end is how these lists grow. Nothing here removes or
    // reorders entries, so an index stays good for the manager's life.
    const unsigned int index = m_ColourSets.GetCount();
    m_ColourSets.At(index) = new CMaterialColor(colours);
    return static_cast<int>(index);
}

CMaterialColor* CMaterialManager::GetColourSet(int index) const
{
    // The check has to come before At, which is also the call that adds elements when a list
    // grows. MATERIAL_NONE normally fails it too and gives null.
    if (index < 0 || static_cast<unsigned int>(index) >= m_ColourSets.GetCount())
    {
        return nullptr;
    }
    // The cast is needed because At is called on a non-const list; with the index in range it only
    // reads.
    return const_cast<CKvoVector<CMaterialColor*>&>(m_ColourSets).At(index);
}

// No archive source counts as "not found". The second archive is asked only when the first lacks
// the name.
bool CMaterialManager::ExistsInArchives(const char* name) const
{
    CFilePacker* archives = s_pfnGetArchives();
    return archives != nullptr &&
           (archives->Exists("Resources.cvk", name) || archives->Exists("Resources_ext.cvk", name));
}

// Returns the index of the texture record, loading the file only when no record has this name. A
// null name gives MATERIAL_NONE, which a material can store directly as "no texture".
int CMaterialManager::GetOrLoadTexture(const char* name)
{
    if (name == nullptr)
    {
        return MATERIAL_NONE;
    }
    for (unsigned int i = 0; i < m_Textures.GetCount(); ++i)
    {
        if (std::strcmp(m_Textures.At(i)->m_szName, name) == 0)
        {
            return static_cast<int>(i);
        }
    }

    // Prefers a DDS file of the same base name: "wall.tga" becomes the candidate "wall.dds", which
    // is used if it exists as a loose file or in an archive. Otherwise the name is loaded as
    // given.
    std::string candidate = name;
    const size_t dot = candidate.find('.');
    if (dot != std::string::npos)
    {
        candidate.resize(dot);
    }
    candidate += ".dds";

    CTexture* texture = new CTexture;
    const bool useCandidate =
        LooseResourceFileExists(candidate.c_str()) || ExistsInArchives(candidate.c_str());
    // The record keeps the name of the file that is really loaded, which is also the name that
    // later lookups compare with.
    CopyName(texture->m_szName, sizeof(texture->m_szName), useCandidate ? candidate.c_str() : name);
    // The wrap calls after this act on whatever texture is bound to the active unit, so they must
    // directly follow the load, with no other bind in between.
    s_pfnLoadTexture(texture->m_szName, &texture->m_Texture);
    // The loader's filters stay in force.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_REPEAT);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_REPEAT);

    const unsigned int index = m_Textures.GetCount();
    m_Textures.At(index) = texture;
    return static_cast<int>(index);
}

CTexture* CMaterialManager::GetTexture(int index) const
{
    if (index < 0 || static_cast<unsigned int>(index) >= m_Textures.GetCount())
    {
        return nullptr;
    }
    return const_cast<CKvoVector<CTexture*>&>(m_Textures).At(index);
}

// Tries two names built from the part before the dot: for "wall.tga" first "wall_NRM.tga", then
// "wall_NRM.dds". The output is written only on success; a name without a dot has no normal map.
bool CMaterialManager::NormalMapName(const char* textureName, char* out, size_t size)
{
    if (textureName == nullptr || out == nullptr || size == 0)
    {
        return false;
    }
    const char* dot = std::strchr(textureName, '.');
    if (dot == nullptr)
    {
        return false;
    }
    const std::string base(textureName, static_cast<size_t>(dot - textureName));
    const std::string candidates[] = {base + "_NRM" + dot, base + "_NRM.dds"};
    for (const std::string& candidate : candidates)
    {
        // The comparison is strict because the terminator must fit as well: a buffer of 256 bytes
        // takes names of up to 255 characters. A longer candidate is passed over, not cut, since a
        // cut name would mean another file.
        if (candidate.size() < size && LooseResourceFileExists(candidate.c_str()))
        {
            std::memcpy(out, candidate.c_str(), candidate.size() + 1);
            return true;
        }
    }
    return false;
}

// Sets the index in both cases, so a material that changes to a texture without a normal map does
// not keep the old one.
void CMaterialManager::FindNormalMap(CMaterial* material, const char* textureName)
{
    char normalMap[256];
    material->m_nNormalMap = NormalMapName(textureName, normalMap, sizeof(normalMap))
                                 ? GetOrLoadTexture(normalMap)
                                 : MATERIAL_NONE;
}

// Takes ownership of the material. When an equal one is already listed, the new record is deleted
// and the old index returned, so callers must go on with the index and never with the pointer they
// passed in. The fields compared here have to be filled in before the call.
int CMaterialManager::AddBuiltMaterial(CMaterial* material)
{
    for (unsigned int i = 0; i < m_Materials.GetCount(); ++i)
    {
        const CMaterial* other = m_Materials.At(i);
        if (other->m_nColourSet == material->m_nColourSet &&
            other->m_nTexture == material->m_nTexture &&
            other->m_nNormalMap == material->m_nNormalMap &&
            other->m_nBlendSource == material->m_nBlendSource &&
            other->m_nBlendDestination == material->m_nBlendDestination &&
            other->m_nShaderId == material->m_nShaderId)
        {
            delete material;
            return static_cast<int>(i);
        }
    }
    const int index = static_cast<int>(m_Materials.GetCount());
    m_Materials.At(index) = material;
    if (m_Names.Find(material->m_szName) != nullptr)
    {
        // The new material keeps its index; the name keeps finding the first one.
        g_EngineLog.Write("WARNING: Duplicated material name (%s)\n", material->m_szName);
        return index;
    }
    // Added only after Find has shown that the name is free, so a name leads to one index.
    m_Names.Add(material->m_szName, index);
    return index;
}

int CMaterialManager::AddMaterial(const char* name, const float ambient[4], const float diffuse[4],
                                  const float specular[4], const float emission[4], float shininess,
                                  int shaderId)
{
    CMaterial* material = new CMaterial;
    CopyName(material->m_szName, sizeof(material->m_szName), name);
    material->m_nColourSet =
        AddColourSet(CMaterialColor(ambient, diffuse, specular, emission, shininess));
    material->m_nShaderId = shaderId;
    return AddBuiltMaterial(material);
}

int CMaterialManager::AddTexturedMaterial(const char* name, const float ambient[4],
                                          const float diffuse[4], const float specular[4],
                                          const float emission[4], float shininess,
                                          const char* textureName, int shaderId)
{
    CMaterial* material = new CMaterial;
    CopyName(material->m_szName, sizeof(material->m_szName), name);
    material->m_nColourSet =
        AddColourSet(CMaterialColor(ambient, diffuse, specular, emission, shininess));
    material->m_nTexture = GetOrLoadTexture(textureName);
    FindNormalMap(material, textureName);
    // These go in before AddBuiltMaterial, which compares them. With GL_SRC_ALPHA and GL_ZERO the
    // colour is scaled by its own alpha and what lies behind is dropped: 0.8 at alpha 0.5 gives
    // 0.4 on any background.
    material->m_nBlendSource = GL_SRC_ALPHA;
    material->m_nBlendDestination = GL_ZERO;
    material->m_nShaderId = shaderId;
    return AddBuiltMaterial(material);
}

int CMaterialManager::FindMaterial(const char* name) const
{
    // Stored names have at most 127 characters, so a name of 128 or more cannot match and is
    // refused before it reaches the hash.
    if (name == nullptr || std::strlen(name) >= MATERIAL_NAME_SIZE)
    {
        return MATERIAL_NONE;
    }
    const CKvoHash<int>::Entry* entry = m_Names.Find(name);
    return entry != nullptr ? entry->value : MATERIAL_NONE;
}

// Callers may pass the result of FindMaterial straight in: MATERIAL_NONE is 65535, which is out of
// range while the list is shorter than that, and gives null. The setters below rely on this to
// ignore unknown materials.
CMaterial* CMaterialManager::GetMaterial(int index) const
{
    if (index < 0 || static_cast<unsigned int>(index) >= m_Materials.GetCount())
    {
        return nullptr;
    }
    return const_cast<CKvoVector<CMaterial*>&>(m_Materials).At(index);
}

// Moves the material to a set with these colours, found or new. The old set stays in the list
// unchanged, as other materials may use it.
void CMaterialManager::SetMaterialColours(int index, const CMaterialColor* colours)
{
    CMaterial* material = GetMaterial(index);
    if (material != nullptr && colours != nullptr)
    {
        material->m_nColourSet = AddColourSet(*colours);
    }
}

// The normal map is looked up again along with the texture, so the two always belong together. A
// null name changes nothing.
void CMaterialManager::SetMaterialTexture(int index, const char* textureName)
{
    CMaterial* material = GetMaterial(index);
    if (material != nullptr && textureName != nullptr)
    {
        material->m_nTexture = GetOrLoadTexture(textureName);
        FindNormalMap(material, textureName);
    }
}

void CMaterialManager::SetShaderType(int index, int shaderId)
{
    if (CMaterial* material = GetMaterial(index))
    {
        material->m_nShaderId = shaderId;
    }
}

// MATERIAL_NONE as either factor turns blending off when the material is applied.
void CMaterialManager::SetBlendFunc(int index, int source, int destination)
{
    if (CMaterial* material = GetMaterial(index))
    {
        material->m_nBlendSource = source;
        material->m_nBlendDestination = destination;
    }
}

void CMaterialManager::SetFaceCulling(int index, int mode)
{
    if (CMaterial* material = GetMaterial(index))
    {
        material->m_nFaceCulling = mode;
    }
}

void CMaterialManager::SetShadowType(int index, int type)
{
    if (CMaterial* material = GetMaterial(index))
    {
        material->m_nShadowType = type;
    }
}

// May be called repeatedly; the stored index shows that the materials exist. The two differ only
// in name and shader (33 and 34), and it is the shader number that keeps AddBuiltMaterial from
// merging them into one.
void CMaterialManager::CreateOutlineMaterials()
{
    if (m_nOutlineMaterial != MATERIAL_NONE)
    {
        return;
    }
    const float black[4] = {0.0f, 0.0f, 0.0f, 1.0f};
    m_nOutlineMaterial = AddMaterial("OutlineMaterial", black, black, black, black, 1.0f, 33);
    m_nSkinOutlineMaterial =
        AddMaterial("SkinOutlineMaterial", black, black, black, black, 1.0f, 34);
    // Culling front faces leaves only the back faces to be drawn. It is set afterwards because
    // AddMaterial has no parameter for it and new materials cull back faces.
    SetFaceCulling(m_nOutlineMaterial, MATERIAL_CULL_FRONT);
    SetFaceCulling(m_nSkinOutlineMaterial, MATERIAL_CULL_FRONT);
}

void CMaterialManager::ApplyMaterial(int index)
{
    CGLState& state = CGLState::GetInstance();
    // The look stands for this material in the shared state record. When it is already the
    // recorded one, the whole set of program, uniform and state calls is skipped.
    const long look = CGLState::MaterialLook(index);
    if (look == state.GetLook())
    {
        return;
    }
    if (CMaterial* material = GetMaterial(index))
    {
        Apply(material);
    }
    m_nCurrentMaterial = index;
    // Recorded after the state has been set, so that the next call with the same index can return
    // early.
    state.SetLook(look);
}

// The program has to be in use before its uniforms are set, since OpenGL sends uniform values to
// the current program. The order of the other steps does not matter to them.
void CMaterialManager::Apply(CMaterial* material)
{
    CShaderManager* shaders = CShaderManager::GetInstance();
    shaders->UseProgram(material->m_nShaderId);
    shaders->ApplyMaterialUniforms(material);
    ApplyColourSet(material->m_nColourSet);
    ApplyBlend(material->m_nBlendSource, material->m_nBlendDestination);
    ApplyCulling(material->m_nFaceCulling);
}

void CMaterialManager::ApplyColourSet(int index)
{
    CGLState& state = CGLState::GetInstance();
    // While colour material is on, OpenGL takes material colours from the current vertex colour,
    // which would override the set chosen here.
    state.SetColourMaterial(false);
    if (const CMaterialColor* colours = GetColourSet(index))
    {
        // The key is made from the set's index, and equal colours share an index, so materials
        // with the same colours also give the same key.
        state.SetMaterialColours(CGLState::MaterialColoursKey(index), colours->m_Ambient,
                                 colours->m_Diffuse, colours->m_Specular, colours->m_Emission,
                                 colours->m_fShininess);
    }
}

// One missing factor is enough to turn blending off, and the factors are then left as they were.
// Unknown factor words from a material file arrive here as well, because MATERIAL_BLEND_OFF has
// the same value as MATERIAL_NONE.
void CMaterialManager::ApplyBlend(int source, int destination)
{
    CGLState& state = CGLState::GetInstance();
    if (source == MATERIAL_NONE || destination == MATERIAL_NONE)
    {
        state.SetBlend(false);
        return;
    }
    state.SetBlend(true);
    state.SetBlendFunc(static_cast<GLenum>(source), static_cast<GLenum>(destination));
}

void CMaterialManager::ApplyCulling(int mode)
{
    CGLState::GetInstance().SetCulling(mode);
}

// Clears the manager's own current index together with the shared record, so that the two do not
// disagree about which material is in force.
void CMaterialManager::ForgetAppliedState()
{
    m_nCurrentMaterial = MATERIAL_NONE;
    CGLState::GetInstance().Reset();
}

// Merges the folder's "material.mtl" into the list. Each named block is looked up as
// "<model>_<block>"; a registered material is updated and an unknown one is added with the given
// shader. A registered material keeps its own shader. Returns the number of named blocks handled,
// which is 0 when the file cannot be opened.
int CMaterialManager::ApplyMaterialFile(const char* modelName, const char* folder, int shaderId,
                                        CFilePacker* archives)
{
    const std::string path = JoinFolder(folder, "material.mtl");
    CMaterialFile file(path.c_str(), archives);
    int applied = 0;
    while (const STMaterialBlock* block = file.NextMaterial())
    {
        // Covers the lines before the first "newmtl", such as a file header, which would otherwise
        // become a material.
        if (!block->hasName)
        {
            continue;
        }
        char name[MATERIAL_NAME_SIZE];
        std::snprintf(name, sizeof(name), "%s_%s", modelName != nullptr ? modelName : "",
                      block->name);

        // When the name is unknown, the index is MATERIAL_NONE and the pointer null; the pointer
        // is what selects between adding and updating below.
        const int existing = FindMaterial(name);
        CMaterial* material = GetMaterial(existing);
        CMaterialColor colours;
        std::string textureName;
        // Starts from the registered material's values, so keys missing in the block leave them as
        // they are. A new material starts from white with shininess 1.
        if (material != nullptr)
        {
            if (const CMaterialColor* current = GetColourSet(material->m_nColourSet))
            {
                colours = *current;
            }
            if (const CTexture* texture = material->GetTexture())
            {
                textureName = texture->m_szName;
            }
        }
        if (block->hasDiffuse)
        {
            // Copies all four components; the alpha is the block's transparency, 1 when the block
            // gives none.
            std::memcpy(colours.m_Diffuse, block->diffuse, sizeof(colours.m_Diffuse));
        }
        if (block->hasAmbient)
        {
            std::memcpy(colours.m_Ambient, block->ambient, sizeof(colours.m_Ambient));
        }
        if (block->hasSpecular)
        {
            std::memcpy(colours.m_Specular, block->specular, sizeof(colours.m_Specular));
        }
        if (block->hasEmission)
        {
            std::memcpy(colours.m_Emission, block->emission, sizeof(colours.m_Emission));
        }
        if (block->hasShininess)
        {
            colours.m_fShininess = block->shininess;
        }
        // The file's texture names are relative to the model folder, for new and registered
        // materials alike.
        if (block->hasTexture)
        {
            // With the folder "models/tank", "hull.tga" becomes "models/tank/hull.tga". A name
            // taken over from a registered material is already complete and must not be joined
            // again.
            textureName = JoinFolder(folder, block->texture);
        }

        int index;
        if (material == nullptr)
        {
            // A block without a texture goes through AddMaterial, which leaves blending off; a
            // textured one starts with the blend factors that AddTexturedMaterial sets.
            index =
                textureName.empty()
                    ? AddMaterial(name, colours.m_Ambient, colours.m_Diffuse, colours.m_Specular,
                                  colours.m_Emission, colours.m_fShininess, shaderId)
                    : AddTexturedMaterial(name, colours.m_Ambient, colours.m_Diffuse,
                                          colours.m_Specular, colours.m_Emission,
                                          colours.m_fShininess, textureName.c_str(), shaderId);
            g_EngineLog.Write("Adding new material from %s: (%s)\n", path.c_str(), name);
        }
        else
        {
            index = existing;
            SetMaterialColours(index, &colours);
            if (!textureName.empty())
            {
                SetMaterialTexture(index, textureName.c_str());
            }
        }

        // Both factors are needed; with only one in the file, the material keeps the pair it has.
        if (block->hasBlendSource && block->hasBlendDestination)
        {
            SetBlendFunc(index, block->blendSource, block->blendDestination);
        }
        // Runs for every block: without a "FACE_CULLING" line the material is drawn from both
        // sides, even if it was registered with another mode. This differs from the reader, which
        // gives back-face culling for an unknown word.
        SetFaceCulling(index, block->hasFaceCulling ? block->faceCulling : MATERIAL_CULL_NONE);
        // Unlike culling, a missing shadow type leaves the material's own one in place.
        if (block->hasShadowType)
        {
            SetShadowType(index, block->shadowType);
        }
        ++applied;
    }
    return applied;
}
