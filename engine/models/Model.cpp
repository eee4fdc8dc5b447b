// CModel: a model folder read into meshes and materials.
#include "models/Model.h"

#include "animation/AnimationLibrary.h"
#include "device/ResourceFiles.h"
#include "device/V7REngineOGL.h"
#include "materials/MaterialManager.h"
#include "models/ModelFile.h"
#include "settings/EngineSettings.h"
#include "shaders/ShaderManager.h"
#include "shared/EngineLog.h"
#include "shared/FilePacker.h"
#include "shared/MemoryFile.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

namespace
{

// Builds a model in one pass of the constructor: the file is read into memory, checked as a whole,
// then consumed in file order, name first, then materials, then meshes. The settings of
// "model.ini" are read in between, because materials take their shader id and texture override
// from them and meshes their load matrix. The bounding box and the skeleton follow once the meshes
// exist. Afterwards the setters write straight into the meshes, selected by m_nMeshCount and,
// where given, by name.
constexpr float BOX_START = 9999999.0f;

// The file name of a material record's texture: the string itself without a folder part,
// else what follows the last separator before its extension. Empty when a string with a
// folder part has none of the extensions the name is isolated by.
std::string TextureFileName(const char* texture)
{
    if (!strchr(texture, '/') && !strchr(texture, '\\'))
        return texture;
    const char* extension = nullptr;
    // The match is case-sensitive, so ".Tga" is not found and a string with a folder part then
    // gives an empty name.
    for (const char* candidate : {".bmp", ".BMP", ".tga", ".TGA"})
    {
        extension = strstr(texture, candidate);
        if (extension)
            break;
    }
    if (!extension)
        return std::string();
    // The start moves past each separator before the extension: "C:\art\skin.tga" gives
    // "skin.tga", extension included.
    const char* start = texture;
    for (const char* p = texture; p < extension; ++p)
        if (*p == '/' || *p == '\\')
            start = p + 1;
    return start;
}

} // namespace

CModel::CModel(const char* path)
{
    // A model that stays empty keeps this box of zero extent. ComputeBoundingBox later writes only
    // extents and centre, so the axes set here are final.
    for (float& e : m_Box.extent)
        e = 0.0f;
    m_Box.axis[0].Set(1, 0, 0);
    m_Box.axis[1].Set(0, 1, 0);
    m_Box.axis[2].Set(0, 0, 1);
    if (!path)
        return;

    STMemoryFile file;
    const bool fromArchive = ReadResourceFromArchives(path, &file);
    if (!fromArchive && !ReadLooseResourceFile(path, &file))
        return;
    std::string why;
    // The whole file is checked before any of it is used, so the reads below need no tests of
    // their own, and a damaged file is turned away before a name, material or mesh exists.
    if (!CheckModelFile(file.data, static_cast<size_t>(file.size), &why))
    {
        fprintf(stderr, "V7REngine: the model file %s is damaged (%s); the model is left empty\n",
                path, why.c_str());
        file.Release();
        return;
    }

    char field[MODEL_NAME_FIELD];
    file.Read(field, 1, MODEL_NAME_FIELD);
    CopyNameField(m_szName, field);
    g_EngineLog.Write("Trying to load model %s\n", m_szName);
    const char* slash = strrchr(path, '/');
    const char* backslash = strrchr(path, '\\');
    // The later separator wins, so a path may mix both kinds: "a/b\c.cds" gives the folder "a/b".
    const char* separator = slash > backslash ? slash : backslash;
    // A bare file name lies in the working folder.
    if (separator)
        m_Folder.Set(path, static_cast<int>(separator - path));
    else
        m_Folder = ".";

    // Has to come before CreateMaterials and GetLoadMatrix, which use the shader id, texture
    // override, scale and offset it sets.
    ReadModelIni(fromArchive);

    uint32_t materialCount = 0;
    file.Read(&materialCount, 4, 1);
    CreateMaterials(&file, materialCount);
    CV7REngineOGL* device = CV7REngineOGL::GetInstance();
    CMaterialManager* materials = CMaterialManager::GetInstance();
    materials->ApplyMaterialFile(m_szName, GetFolder(), m_nShaderId, device->GetResourcesArchive());

    const CMatrix4x4 loadMatrix = GetLoadMatrix();
    uint32_t meshCount = 0;
    file.Read(&meshCount, 4, 1);
    if (meshCount > 0)
    {
        m_ppMeshes = new CMesh*[meshCount]();
        for (uint32_t i = 0; i < meshCount; ++i)
        {
            m_ppMeshes[i] = new CMesh;
            // Counted before it loads, so that the destructor also deletes a mesh whose loading
            // fails. Such a mesh ends the loop but stays in the list, and later loops over the
            // meshes visit it too.
            m_nMeshCount = static_cast<int>(i + 1);
            if (!m_ppMeshes[i]->Load(&file, &loadMatrix, path))
                break;
        }
    }
    file.Release();
    ComputeBoundingBox();

    // Runs after the mesh loop because the skin blocks go into meshes that must already exist.
    LoadSkeleton((std::string(GetFolder()) + "/" + m_szName + ".skel").c_str());

    materials->CreateOutlineMaterials();
    g_EngineLog.Write("Model %s loaded\n", m_szName);
}

// Materials are not deleted here: they were handed to CMaterialManager. For an empty model the
// count is 0 and the array null, which delete[] accepts.
CModel::~CModel()
{
    delete m_pAnimationLibrary;
    for (int i = 0; i < m_nMeshCount; ++i)
        delete m_ppMeshes[i];
    delete[] m_ppMeshes;
}

// Without a file the defaults of STModelIni are applied. A model from an archive does not fall
// back to a loose "model.ini" on disk.
void CModel::ReadModelIni(bool fromArchive)
{
    const std::string path = std::string(GetFolder()) + "/model.ini";
    STMemoryFile file;
    const bool found = fromArchive ? ReadResourceFromArchives(path.c_str(), &file)
                                   : ReadLooseResourceFile(path.c_str(), &file);
    STModelIni ini;
    if (found)
    {
        ParseModelIni(&file, path.c_str(), &ini);
        file.Release();
    }
    m_Scale.Set(ini.scale[0], ini.scale[1], ini.scale[2]);
    m_fVerticalOffset = ini.offset;
    m_nShaderId =
        ini.shader[0] ? CShaderManager::ShaderIdFromName(ini.shader) : MODEL_DEFAULT_SHADER_ID;
    if (ini.texture[0])
        m_TextureOverride = ini.texture;
}

// Expects the file just behind the material count and leaves it at the mesh count. Each record
// must be read in full, even the parts not used, or all that follows would be read from the wrong
// place.
void CModel::CreateMaterials(STMemoryFile* file, unsigned int count)
{
    static const float ambient[4] = {0.3f, 0.3f, 0.3f, 0.0f};
    static const float diffuse[4] = {0.7f, 0.7f, 0.7f, 0.0f};
    static const float black[4] = {0.0f, 0.0f, 0.0f, 0.0f};
    CMaterialManager* materials = CMaterialManager::GetInstance();
    for (unsigned int i = 0; i < count; ++i)
    {
        char field[MODEL_NAME_FIELD];
        char name[MODEL_NAME_FIELD];
        file->Read(field, 1, MODEL_NAME_FIELD);
        CopyNameField(name, field);
        float ignored[13];
        file->Read(ignored, 4, 13); // four colours and a value the materials do not use
        // The texture name field is present only when this byte is not zero, the same rule
        // CheckModelFile walks by.
        char textured = 0;
        file->Read(&textured, 1, 1);
        if (!textured)
        {
            materials->AddMaterial(name, ambient, diffuse, black, black, 0.0f, m_nShaderId);
            continue;
        }
        char texture[MODEL_NAME_FIELD];
        file->Read(field, 1, MODEL_NAME_FIELD);
        CopyNameField(texture, field);
        const std::string fileName = TextureFileName(texture);
        // The material is still added under its name, only without a texture.
        if (fileName.empty())
        {
            materials->AddMaterial(name, ambient, diffuse, black, black, 0.0f, m_nShaderId);
            g_EngineLog.Write("Error intentando cargar una textura para el material %s", name);
            continue;
        }
        // An override replaces the path of every textured material as it stands, without the
        // folder. Otherwise the folder recorded in the file is dropped: "C:\art\skin.tga" in the
        // model folder "models/hero" becomes "models/hero/skin.tga".
        const std::string path = m_TextureOverride.GetLength() > 0
                                     ? std::string(m_TextureOverride.GetText())
                                     : std::string(GetFolder()) + "/" + fileName;
        materials->AddTexturedMaterial(name, ambient, diffuse, black, black, 0.0f, path.c_str(),
                                       m_nShaderId);
    }
}

// Encloses the corners of all mesh boxes in one box along the axes. Corners from x = -1 to x = 3
// give an extent of 2, which is half the width, and a centre of 1.
void CModel::ComputeBoundingBox()
{
    // The limits start inverted, so the first corner replaces both.
    CVector3D lo(BOX_START, BOX_START, BOX_START), hi(-BOX_START, -BOX_START, -BOX_START);
    bool any = false;
    for (int i = 0; i < m_nMeshCount; ++i)
    {
        // A mesh without vertices has no box to widen this one with.
        if (m_ppMeshes[i]->GetVertexCount() == 0)
            continue;
        any = true;
        CVector3D corners[8];
        m_ppMeshes[i]->GetBoundingBox().GetCorners(corners);
        for (const CVector3D& c : corners)
        {
            // fmin and fmax return the other operand when one is NaN, so a NaN corner does not
            // spread into the box.
            lo.Set(std::fmin(lo.x, c.x), std::fmin(lo.y, c.y), std::fmin(lo.z, c.z));
            hi.Set(std::fmax(hi.x, c.x), std::fmax(hi.y, c.y), std::fmax(hi.z, c.z));
        }
    }
    if (!any)
        return;
    m_Box.extent[0] = (hi.x - lo.x) / 2;
    m_Box.extent[1] = (hi.y - lo.y) / 2;
    m_Box.extent[2] = (hi.z - lo.z) / 2;
    m_Box.centre = (hi + lo) / 2;
}

// The offset is not scaled: with a y scale of 2 and an offset of 5, a height of 3 becomes 11.
CMatrix4x4 CModel::GetLoadMatrix() const
{
    CMatrix4x4 m;
    m.Identity();
    m.m[0] = m_Scale.x;
    m.m[5] = m_Scale.y;
    m.m[10] = m_Scale.z;
    m.m[13] = m_fVerticalOffset;
    return m;
}

// Gives null for an index out of range. The model keeps ownership of the mesh.
CMesh* CModel::GetMesh(int index) const
{
    return index >= 0 && index < m_nMeshCount ? m_ppMeshes[index] : nullptr;
}

void CModel::DrawDebug(const CMatrix4x4* world)
{
    if (CEngineSettings::GetInstance()->m_nDebugLevel != 1)
        return;
    for (int i = 0; i < m_nMeshCount; ++i)
        m_ppMeshes[i]->DrawBoundingBox(world);
}

// The members that need the skeleton (CreateSkeletonInstance to LoadAnimation) and
// LoadSkeleton live with the animation code, in animation/ModelAnimation.cpp.

CKvoString CModel::GetAnimationPath(const char* animation) const
{
    const bool isPath = strstr(animation, ".anm") != nullptr;
    std::string path =
        isPath ? std::string(animation)
               : std::string(GetFolder()) + "/Anm/" + m_szName + "_" + animation + ".anm";
    CFilePacker* resources = CV7REngineOGL::GetInstance()->GetResourcesArchive();
    // Without an open archive the first path is returned untested. The second path is not looked
    // up either, so a returned path does not prove that the file exists.
    if (resources && !resources->Exists("Resources.cvk", path.c_str()))
    {
        // For "walk" of the model "hero" this gives "models_ext/hero/Anm/hero_walk.anm".
        path = std::string("models_ext/") + m_szName + "/Anm/" + m_szName + "_" + animation;
        if (!isPath)
            path += ".anm";
    }
    return CKvoString(path.c_str());
}

void CModel::SetReceiveShadowFactor(float factor)
{
    for (int i = 0; i < m_nMeshCount; ++i)
        m_ppMeshes[i]->m_fReceiveShadowFactor = factor;
}

// Names are compared with case. The loop does not stop at the first match, so meshes sharing a
// name all change, and an unknown name changes nothing without a report.
void CModel::SetReceiveShadowFactor(const char* mesh, float factor)
{
    for (int i = 0; i < m_nMeshCount; ++i)
        if (strcmp(m_ppMeshes[i]->GetName(), mesh) == 0)
            m_ppMeshes[i]->m_fReceiveShadowFactor = factor;
}

// Overwrites widths set earlier for single meshes, so a general value has to be set before the
// exceptions.
void CModel::SetOutlineWidth(float width)
{
    for (int i = 0; i < m_nMeshCount; ++i)
        m_ppMeshes[i]->m_fOutlineWidth = width;
}

void CModel::SetOutlineWidth(const char* mesh, float width)
{
    for (int i = 0; i < m_nMeshCount; ++i)
        if (strcmp(m_ppMeshes[i]->GetName(), mesh) == 0)
            m_ppMeshes[i]->m_fOutlineWidth = width;
}

void CModel::SetToonShadeMode(int mode)
{
    for (int i = 0; i < m_nMeshCount; ++i)
        m_ppMeshes[i]->m_nToonShadeMode = mode;
}

void CModel::SetToonShadeMode(const char* mesh, int mode)
{
    for (int i = 0; i < m_nMeshCount; ++i)
        if (strcmp(m_ppMeshes[i]->GetName(), mesh) == 0)
            m_ppMeshes[i]->m_nToonShadeMode = mode;
}

// Lets a caller find out beforehand whether a setter by name would reach any mesh, by the same
// exact comparison.
bool CModel::HasMesh(const char* mesh) const
{
    for (int i = 0; i < m_nMeshCount; ++i)
        if (strcmp(m_ppMeshes[i]->GetName(), mesh) == 0)
            return true;
    return false;
}
