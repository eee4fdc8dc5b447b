// CSkinManager: the skin, colour-set and named-texture lists, and the skins' OpenGL state.
#include "skins/SkinManager.h"

#include "device/ResourceFiles.h"
#include "materials/MaterialManager.h"
#include "settings/EngineSettings.h"
#include "shaders/ShaderManager.h"
#include "textures/TextureFileLoader.h"
#include "view/FogOfWar.h"
#include "view/ShadowProjector.h"
#include "state/GLState.h"

#include <cstdio>
#include <cstring>
#include <string>

namespace
{
// Gives the loader singleton's method the plain function signature that the replaceable hook
// stores.
bool LoadWithEngineLoader(const char* path, GLuint* texture)
{
    return CTextureFileLoader::GetInstance()->LoadTexture(path, texture);
}

// File-level state shared by the whole program. It is never null, because SetTextureLoader turns
// null into the engine's loader, so LoadTexture calls it without a check.
CSkinManager::PFN_LoadTexture s_pfnLoadTexture = &LoadWithEngineLoader;

void CopyColour(float* out, const float* in)
{
    for (int i = 0; i < 4; ++i)
    {
        out[i] = in[i];
    }
}

STSkinColours MakeColours(const float ambient[4], const float diffuse[4], const float emission[4],
                          const float specular[4], float shininess)
{
    STSkinColours colours;
    CopyColour(colours.diffuse, diffuse);
    CopyColour(colours.ambient, ambient);
    CopyColour(colours.specular, specular);
    CopyColour(colours.emission, emission);
    colours.shininess = shininess;
    return colours;
}

// Compares floats exactly: colours that differ in the last bit stay separate sets, and a set
// holding a NaN matches nothing, not even itself, so it is added anew each time.
bool SameColours(const STSkinColours& a, const STSkinColours& b)
{
    for (int i = 0; i < 4; ++i)
    {
        if (a.diffuse[i] != b.diffuse[i] || a.ambient[i] != b.ambient[i] ||
            a.specular[i] != b.specular[i] || a.emission[i] != b.emission[i])
        {
            return false;
        }
    }
    return a.shininess == b.shininess;
}
} // namespace

CSkinManager::CSkinManager() : m_Skins(50, 50), m_ColourSets(50, 50), m_Textures(50, 50) {}

// Skins refer to colour sets and textures by index, so the three lists can be freed in any order.
// Pointers handed out by GetSkin, GetColourSet and GetTexture end here.
CSkinManager::~CSkinManager()
{
    for (unsigned int i = 0; i < m_Skins.GetCount(); ++i)
    {
        delete m_Skins.At(i);
    }
    for (unsigned int i = 0; i < m_ColourSets.GetCount(); ++i)
    {
        delete m_ColourSets.At(i);
    }
    // The OpenGL textures themselves stay: render targets own theirs, the context the rest.
    for (unsigned int i = 0; i < m_Textures.GetCount(); ++i)
    {
        delete m_Textures.At(i);
    }
    CTextureFileLoader::DeleteInstance();
}

void CSkinManager::SetTextureLoader(PFN_LoadTexture loader)
{
    s_pfnLoadTexture = loader != nullptr ? loader : &LoadWithEngineLoader;
}

void CSkinManager::Stub1() {}

int CSkinManager::GetSkinCount()
{
    return static_cast<int>(m_Skins.GetCount());
}

// Null outside the list, which lets ApplySkin, BindSkin and the AddSkinTexture calls take an index
// unchecked. The manager keeps ownership. Records are allocated one by one, so the pointer stays
// good while the list grows.
V7R_SKIN* CSkinManager::GetSkin(int index)
{
    if (index < 0 || static_cast<unsigned int>(index) >= m_Skins.GetCount())
    {
        return nullptr;
    }
    return m_Skins.At(index);
}

STSkinColours* CSkinManager::GetColourSet(int index)
{
    if (index < 0 || static_cast<unsigned int>(index) >= m_ColourSets.GetCount())
    {
        return nullptr;
    }
    return m_ColourSets.At(index);
}

STSkinTexture* CSkinManager::GetTexture(int index)
{
    if (index < 0 || static_cast<unsigned int>(index) >= m_Textures.GetCount())
    {
        return nullptr;
    }
    return m_Textures.At(index);
}

// Linear, case-sensitive search that returns the position in the list. Skins store that position,
// so entries must not be moved or removed while a skin refers to them.
int CSkinManager::FindTexture(const char* name) const
{
    if (name == nullptr)
    {
        return SKIN_NONE;
    }
    // Entries keep at most 127 characters of a name; a longer name finds its shortened entry.
    char key[sizeof(STSkinTexture::name)];
    std::snprintf(key, sizeof(key), "%s", name);
    // The cast only gives access to At. The loop stays below the count, so it reads entries and
    // never appends one.
    auto& textures = const_cast<CKvoVector<STSkinTexture*>&>(m_Textures);
    for (unsigned int i = 0; i < textures.GetCount(); ++i)
    {
        if (std::strcmp(textures.At(i)->name, key) == 0)
        {
            return static_cast<int>(i);
        }
    }
    return SKIN_NONE;
}

// Fills the entry's OpenGL name through the hook, then sets its sampling. The sampling calls run
// even when the load fails; the result only reports the load.
bool CSkinManager::LoadTexture(STSkinTexture* entry)
{
    const bool result = s_pfnLoadTexture(entry->name, &entry->texture);
    // Nearest filtering applies when the setting is 0 or when "TextureSet" occurs anywhere in the
    // name, so "maps/TextureSet01.bmp" stays unfiltered even with linear filtering on.
    const bool nearest = CEngineSettings::GetInstance()->m_nLinearFiltering == 0 ||
                         std::strstr(entry->name, "TextureSet") != nullptr;
    const GLint filter = nearest ? GL_NEAREST : GL_LINEAR;
    // These calls act on the texture bound to the active unit, not on the entry, so nothing may
    // bind another texture between the load and here. Neither filter reads mipmaps, so the base
    // level is enough.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, filter);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, filter);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_REPEAT);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_REPEAT);
    return result;
}

// Appends without looking for a duplicate, so callers run FindTexture first and pass a name that
// is not null. A failed load keeps its entry too: the next lookup finds it and the file is not
// tried again.
int CSkinManager::AddLoadedTexture(const char* name, bool* loaded)
{
    STSkinTexture* entry = new STSkinTexture();
    entry->alpha = 1.0f;
    std::snprintf(entry->name, sizeof(entry->name), "%s", name);
    *loaded = LoadTexture(entry);
    // Writing at the current count appends, so the count taken beforehand is the new entry's
    // index.
    const unsigned int index = m_Textures.GetCount();
    m_Textures.At(index) = entry;
    return static_cast<int>(index);
}

// SKIN_NONE comes back only for a null name. A file that fails to load still yields a valid index.
int CSkinManager::GetOrLoadTexture(const char* name)
{
    if (name == nullptr)
    {
        return SKIN_NONE;
    }
    const int found = FindTexture(name);
    if (found != SKIN_NONE)
    {
        return found;
    }
    bool loaded = false;
    return AddLoadedTexture(name, &loaded);
}

// Registers a texture that already exists in OpenGL, such as a render target's, under a name;
// nothing is loaded and no sampling parameter is set.
int CSkinManager::AddTextureEntry(const char* name, GLuint texture)
{
    if (name == nullptr)
    {
        return SKIN_NONE;
    }
    const int found = FindTexture(name);
    if (found != SKIN_NONE)
    {
        // Replacing the OpenGL name in place keeps the index, so skins that already hold it draw
        // with the new texture. The previous texture is not deleted here.
        m_Textures.At(found)->texture = texture;
        return found;
    }
    STSkinTexture* entry = new STSkinTexture();
    entry->alpha = 1.0f;
    std::snprintf(entry->name, sizeof(entry->name), "%s", name);
    entry->texture = texture;
    const unsigned int index = m_Textures.GetCount();
    m_Textures.At(index) = entry;
    return static_cast<int>(index);
}

// The record is not in the list yet: the caller must either append it or delete it.
V7R_SKIN* CSkinManager::NewSkin(int blendMode)
{
    V7R_SKIN* skin = new V7R_SKIN();
    skin->alpha = 0;
    skin->colourSet = SKIN_NONE;
    skin->textureCount = 0;
    skin->blendMode = blendMode;
    // Every slot is filled, not just the used ones, because CreateSkinWithColours compares the
    // whole array with memcmp.
    for (int& texture : skin->textures)
    {
        texture = SKIN_NONE;
    }
    skin->bumpTexture = SKIN_NONE;
    return skin;
}

// Returns the index of an equal set or appends a copy. Since sets are shared, a change made
// through GetColourSet shows in each skin that uses that set.
int CSkinManager::ShareColourSet(const STSkinColours& colours)
{
    for (unsigned int i = 0; i < m_ColourSets.GetCount(); ++i)
    {
        if (SameColours(*m_ColourSets.At(i), colours))
        {
            return static_cast<int>(i);
        }
    }
    const unsigned int index = m_ColourSets.GetCount();
    m_ColourSets.At(index) = new STSkinColours(colours);
    return static_cast<int>(index);
}

// Appends a new skin on every call, even when an equal one exists, unlike CreateSkinWithColours.
// It starts with blend mode 0 and no textures; AddSkinTexture can add them afterwards.
int CSkinManager::CreateSkin(const float ambient[4], const float diffuse[4],
                             const float emission[4], const float specular[4], float shininess,
                             int* outIndex)
{
    V7R_SKIN* skin = NewSkin(0);
    const unsigned int index = m_Skins.GetCount();
    m_Skins.At(index) = skin;
    if (outIndex != nullptr)
    {
        *outIndex = static_cast<int>(index);
    }
    skin->colourSet = ShareColourSet(MakeColours(ambient, diffuse, emission, specular, shininess));
    return 0;
}

// The colours are fixed, so asking twice for one texture normally ends in the same colour set and
// the same skin index.
int CSkinManager::CreateTexturedSkin(const char* texture, int* outIndex)
{
    const float ambient[4] = {0.0f, 0.0f, 0.0f, 1.0f};
    const float diffuse[4] = {1.0f, 1.0f, 1.0f, 1.0f};
    const float emission[4] = {0.0f, 0.0f, 0.0f, 1.0f};
    const float specular[4] = {0.35f, 0.35f, 0.35f, 1.0f};
    CreateSkinWithColours(ambient, diffuse, emission, specular, 20.0f, texture, outIndex);
    return 0;
}

int CSkinManager::CreateSkinWithColours(const float ambient[4], const float diffuse[4],
                                        const float emission[4], const float specular[4],
                                        float shininess, const char* texture, int* outIndex)
{
    // The skin is built outside the list first, so that the search below can compare it with
    // finished skins. Mode 6 is the usual alpha blend, source alpha with one minus source alpha.
    V7R_SKIN* skin = NewSkin(6);
    skin->colourSet = ShareColourSet(MakeColours(ambient, diffuse, emission, specular, shininess));

    if (texture != nullptr)
    {
        AddTextureToSkin(skin, texture, false);
        std::string bump = texture;
        // The bump map's name is the texture's name cut at its first dot plus a suffix:
        // "textures/wall.bmp" gives "textures/wall-B.bmp". A name without a dot just gets the
        // suffix.
        const size_t dot = bump.find('.');
        if (dot != std::string::npos)
        {
            bump.resize(dot);
        }
        bump += "-B.bmp";
        // Without this test a missing bump map would still get a texture entry, and its failed
        // load would set the skin's alpha back to 0.
        if (LooseResourceFileExists(bump.c_str()))
        {
            AddTextureToSkin(skin, bump.c_str(), true);
        }
    }

    // Comparing indices is enough, since FindTexture and ShareColourSet give equal names and equal
    // colours the same index.
    for (unsigned int i = 0; i < m_Skins.GetCount(); ++i)
    {
        const V7R_SKIN* other = m_Skins.At(i);
        if (other->alpha == skin->alpha && other->colourSet == skin->colourSet &&
            std::memcmp(other->textures, skin->textures, sizeof(skin->textures)) == 0)
        {
            // Only the record goes. Its colour set and textures stay in their lists, where the
            // skin found here uses them.
            delete skin;
            if (outIndex != nullptr)
            {
                *outIndex = static_cast<int>(i);
            }
            return 0;
        }
    }
    const unsigned int index = m_Skins.GetCount();
    m_Skins.At(index) = skin;
    if (outIndex != nullptr)
    {
        *outIndex = static_cast<int>(index);
    }
    return 0;
}

// Returns 2 for a null argument or a full skin, else 0, even when the file did not load. The
// skin's alpha follows the texture added last. A bump map takes no slot, yet a full skin refuses
// it as well.
int CSkinManager::AddTextureToSkin(V7R_SKIN* skin, const char* texture, bool bump)
{
    if (skin == nullptr || texture == nullptr || skin->textureCount >= SKIN_MAX_TEXTURES)
    {
        return 2;
    }
    skin->alpha = 0;
    int index = FindTexture(texture);
    if (index != SKIN_NONE)
    {
        if (m_Textures.At(index)->alpha != 0.0f)
        {
            skin->alpha = 1;
        }
    }
    else
    {
        bool loaded = false;
        index = AddLoadedTexture(texture, &loaded);
        // The outcome is kept on the entry, so a later skin that finds this texture gets the same
        // alpha without another load.
        m_Textures.At(index)->alpha = loaded ? 1.0f : 0.0f;
        skin->alpha = loaded ? 1 : 0;
    }
    if (bump)
    {
        skin->bumpTexture = index;
    }
    else
    {
        skin->textures[skin->textureCount++] = index;
    }
    return 0;
}

int CSkinManager::AddSkinTexture(int skin, const char* texture)
{
    V7R_SKIN* record = GetSkin(skin);
    if (record == nullptr)
    {
        return 2;
    }
    return AddTextureToSkin(record, texture, false);
}

// Here the caller decides the alpha instead of the load result. True raises the skin's flag and
// false leaves it as it was; a texture already in the list keeps its own alpha.
int CSkinManager::AddSkinTextureEx(int skin, const char* texture, bool alpha)
{
    V7R_SKIN* record = GetSkin(skin);
    if (record == nullptr || texture == nullptr || record->textureCount >= SKIN_MAX_TEXTURES)
    {
        return 2;
    }
    if (alpha)
    {
        record->alpha = 1;
    }
    int index = FindTexture(texture);
    if (index == SKIN_NONE)
    {
        bool loaded = false;
        index = AddLoadedTexture(texture, &loaded);
        m_Textures.At(index)->alpha = alpha ? 1.0f : 0.0f;
    }
    record->textures[record->textureCount++] = index;
    return 0;
}

// For an unknown mode it returns false with the destination unset, so the outputs may be used only
// after true. Modes 6 and 10 give the same pair.
bool CSkinManager::BlendFactors(int mode, GLenum* source, GLenum* destination)
{
    *source = GL_SRC_ALPHA;
    switch (mode)
    {
    case 0:
        *destination = GL_ZERO;
        return true;
    case 1:
        *source = GL_ONE;
        *destination = GL_ONE;
        return true;
    case 2:
        *destination = GL_SRC_COLOR;
        return true;
    case 3:
        *destination = GL_ONE_MINUS_SRC_COLOR;
        return true;
    case 4:
        *destination = GL_DST_COLOR;
        return true;
    case 5:
        *destination = GL_SRC_ALPHA;
        return true;
    case 6:
    case 10:
        *destination = GL_ONE_MINUS_SRC_ALPHA;
        return true;
    case 7:
        *destination = GL_DST_ALPHA;
        return true;
    case 8:
        *destination = GL_ONE_MINUS_DST_ALPHA;
        return true;
    case 9:
        *destination = GL_SRC_ALPHA_SATURATE;
        return true;
    default:
        return false;
    }
}

// Only stores the mode. It reaches OpenGL at the next SetBlendMode or BindSkin, while ApplySkin
// overwrites it with the skin's own mode.
void CSkinManager::RequestBlendMode(int mode)
{
    m_nBlendMode = mode;
}

void CSkinManager::SetBlendMode()
{
    GLenum source, destination;
    // An unknown mode leaves the blend function in force unchanged.
    if (BlendFactors(m_nBlendMode, &source, &destination))
    {
        CGLState::GetInstance().SetBlendFunc(source, destination);
    }
}

void CSkinManager::ForgetAppliedState()
{
    CGLState::GetInstance().Reset();
}

// The stored skin counts only while the state's look is still the one recorded with it. Once other
// drawing code has set another look, the answer is SKIN_NONE.
int CSkinManager::GetCurrentSkin() const
{
    const long look = CGLState::GetInstance().GetLook();
    return look == m_nAppliedLook ? m_nCurrentSkin : SKIN_NONE;
}

void CSkinManager::ApplySkin(int skin, int programId)
{
    CShaderManager* shaders = CShaderManager::GetInstance();
    CGLState& state = CGLState::GetInstance();
    V7R_SKIN* record = GetSkin(skin);
    // Comes before the early return, so the requested program is in use even when the skin index
    // is invalid or the look is already applied.
    shaders->UseProgram(programId);
    // Applied already with this program and nothing changed since: textures, colours and blend
    // are in place. Another program binds its textures on other units and reads other
    // uniforms, so it applies again.
    const long look = CGLState::SkinLook(skin, programId);
    if (record == nullptr || look == state.GetLook())
    {
        return;
    }
    shaders->ApplyProgramUniforms(programId, record);

    const STSkinColours* colours = GetColourSet(record->colourSet);
    // While colour material is on, OpenGL makes the tracked material colours follow the current
    // vertex colour, and setting them directly has no lasting effect. It is therefore off while
    // the set is applied and on again afterwards.
    state.SetColourMaterial(false);
    if (colours != nullptr)
    {
        state.SetMaterialColours(CGLState::SkinColoursKey(record->colourSet), colours->ambient,
                                 colours->diffuse, colours->specular, colours->emission,
                                 colours->shininess);
    }
    state.SetColourMaterial(true);

    // Programs 26 and 30 get no textures from this step even when the skin has some; they take the
    // same branch as an untextured skin.
    if (record->textureCount > 0 && programId != 26 && programId != 30)
    {
        BindProgramTextures(record, programId);
    }
    else
    {
        state.SetTexturing(false);
    }

    m_nBlendMode = record->blendMode;
    SetBlendMode();
    state.SetBlend(true);

    m_nCurrentSkin = skin;
    // The look is recorded here and in the shared state once everything is applied. The two copies
    // must agree: the early return above tests the shared one, and GetCurrentSkin compares both.
    m_nAppliedLook = look;
    state.SetLook(look);
}

namespace
{
// The texture matrix belongs to the active unit, so this must follow the bind that selects the
// unit. It leaves the modelview matrix selected.
void ResetTextureMatrix()
{
    glMatrixMode(GL_TEXTURE);
    glLoadIdentity();
    glMatrixMode(GL_MODELVIEW);
}

bool SamplesFog(int programId)
{
    switch (programId)
    {
    case 2:
    case 6:
    case 8:
    case 11:
    case 12:
    case 16:
    case 17:
        return true;
    default:
        return false;
    }
}
} // namespace

// Units are handed out in order: skin textures, shadow maps, fog, then scene depth. With two
// textures, program 6 has fog on unit 2 and scene depth on unit 3. Program 17 at shadow level 1 to
// 3 has the depth maps on units 2 and 3 and fog on 4; at level 4 the single variance map takes
// unit 2 and fog unit 3.
void CSkinManager::BindProgramTextures(V7R_SKIN* skin, int programId)
{
    CShaderManager* shaders = CShaderManager::GetInstance();
    const CEngineSettings* settings = CEngineSettings::GetInstance();
    CGLState::GetInstance().SetTexturing(true);
    for (int k = 0; k < skin->textureCount; ++k)
    {
        const STSkinTexture* texture = GetTexture(skin->textures[k]);
        const GLuint name = texture != nullptr ? texture->texture : 0;
        CGLState::GetInstance().BindTexture(k, name);
        ResetTextureMatrix();
        shaders->SetTextureSampler(name, k);
    }
    int unit = skin->textureCount;
    // Advances the unit past the maps it binds and leaves it alone for programs or levels without
    // any, so the fog below must use the updated value.
    shaders->ApplyShadowUniforms(programId, &unit);
    if (SamplesFog(programId))
    {
        CFogOfWar::GetInstance()->Apply(unit);
        unit += 1;
    }
    const float width = static_cast<float>(settings->m_nWidth);
    const float height = static_cast<float>(settings->m_nHeight);
    if (programId == 6)
    {
        shaders->SetUniform1f(6, "screenResX", width);
        shaders->SetUniform1f(6, "screenResY", height);
        // Looked up by name on each call, so a new OpenGL name registered through AddTextureEntry
        // is picked up. If nothing is registered yet, the name is tried as a file and keeps an
        // entry.
        const STSkinTexture* depth = GetTexture(GetOrLoadTexture("SceneMapDepth"));
        const GLuint name = depth != nullptr ? depth->texture : 0;
        CGLState::GetInstance().BindTexture(unit, name);
        ResetTextureMatrix();
        shaders->SetTextureSampler(name, unit);
        glClientActiveTexture(GL_TEXTURE0 + unit);
        unit += 1;
    }
    else if (programId == 9)
    {
        shaders->SetUniform1f(9, "screenResX", width);
        shaders->SetUniform1f(9, "screenResY", height);
    }
    else if (programId == 25)
    {
        const float f = settings->m_fReducedTargetScale;
        // At 1920 by 1080 with a scale of 0.5, the sum is (960 + 540) x 0.1 = 150 and the step is
        // 1/150, about 0.0067. A zero sum gives a zero step instead of a division by zero.
        const float sum = (width * f + height * f) * 0.1f;
        const float c = sum != 0.0f ? 1.0f / sum : 0.0f;
        const bool horizontal = CShadowProjector::GetInstance()->m_bBlurHorizontal;
        // Each blur pass steps along one axis only, so the other component is zero.
        const float scale[2] = {horizontal ? c : 0.0f, horizontal ? 0.0f : c};
        shaders->SetUniformVector(25, "ScaleU", scale, 2);
    }
    // Leaves unit 0 active, because later calls that name no unit act on the active one.
    CGLState::GetInstance().SetActiveTexture(0);
}

// Binds a skin's textures without choosing a program or setting material colours. An invalid or
// untextured skin leaves texturing as it was, but blending and the current skin are still set.
void CSkinManager::BindSkin(int skin)
{
    CGLState& state = CGLState::GetInstance();
    V7R_SKIN* record = GetSkin(skin);
    if (record != nullptr && record->textureCount > 0)
    {
        state.SetTexturing(true);
        for (int k = 0; k < record->textureCount; ++k)
        {
            const STSkinTexture* texture = GetTexture(record->textures[k]);
            state.BindTexture(texture != nullptr ? texture->texture : 0);
        }
    }
    // Uses the mode last requested or applied, not the skin's own, so a caller that wants a
    // particular blend calls RequestBlendMode first.
    SetBlendMode();
    state.SetBlend(true);
    // Bound for the fixed pipeline: no program's look, so the next ApplySkin gives it whole.
    state.ClearLook();
    m_nCurrentSkin = skin;
    m_nAppliedLook = CGLState::LOOK_NONE;
}
