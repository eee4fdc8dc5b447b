/*
 * CShaderManager's uniform callbacks: the light, shadows and textures of the lit programs, the
 * texture of the effect programs, and the shadow uniforms of the older programs.
 *
 * Texture units: the shadow maps come first (from unit 0), then the diffuse textures. Samplers
 * of the lit programs that a shadow level does not use are parked on the last two texture
 * units, so that a depth sampler and a colour sampler never share a unit (OpenGL refuses to
 * draw when they do).
 */
#include "shaders/ShaderManager.h"

#include "V7R/ISkinManager.h"
#include "lights/LightManager.h"
#include "settings/EngineSettings.h"
#include "skins/SkinManager.h"

#include <cstdio>

namespace
{
// What the callbacks read of a material: its program, its diffuse texture and whether it
// receives shadows. Materials come with the material work; until then a material has no
// texture, receives shadows and keeps the program it was applied with.
struct STMaterialLook
{
    bool hasShaderId = false;
    int shaderId = 0;
    GLuint texture = 0; // 0: none
    bool receivesShadows = true;
};

STMaterialLook LookOf(const CMaterial* material)
{
    (void)material;
    return STMaterialLook();
}

// Binds the shadow maps of levels 1 to 3 from *unit on (leaving *unit on the last unit used)
// and gives the current program their samplers and resolution; level 4 binds the variance map
// on *unit. False when there is no map to bind: shadows come with the shadow work, until then
// there is none.
bool BindShadowMapsForLevel(int level, int* unit)
{
    (void)level;
    (void)unit;
    return false;
}

void EnsureTexturing()
{
    if (!glIsEnabled(GL_TEXTURE_2D))
        glEnable(GL_TEXTURE_2D);
}

int TextureUnitCount()
{
    GLint units = 0;
    glGetIntegerv(GL_MAX_TEXTURE_IMAGE_UNITS, &units);
    return units >= 4 ? units : 4;
}
} // namespace

float CShaderManager::ApplyShadowState(int level, int* unit)
{
    const int units = TextureUnitCount();
    const int depthParking = units - 2, colourParking = units - 1;
    bool bound = false;
    if (level >= 1 && level <= 3)
    {
        // The static map shares the dynamic map's unit unless it exists and gets its own.
        SetCurrentSampler("ShadowMap", colourParking);
        SetCurrentSampler("ShadowMapS", *unit);
        SetCurrentSampler("StaticShadowMapS", *unit);
        bound = BindShadowMapsForLevel(level, unit);
    }
    else if (level == 4)
        bound = BindShadowMapsForLevel(level, unit);

    if (!bound || level == 4)
    {
        // Depth samplers out of the way of the colour textures and of the variance map.
        SetCurrentSampler("ShadowMapS", depthParking);
        SetCurrentSampler("StaticShadowMapS", depthParking);
    }
    if (!bound)
        SetCurrentSampler("ShadowMap", colourParking);
    return bound ? float(level) : 0.0f;
}

void CShaderManager::SetLightingUniforms(CMaterial* material)
{
    const STMaterialLook look = LookOf(material);
    const int program = m_nCurrentProgram;
    EnsureTexturing();
    glActiveTexture(GL_TEXTURE0);

    if (const float* direction = CLightManager::GetInstance()->GetLightDirection(0))
    {
        SetUniform1f(program, "worldLightDirX", -direction[0]);
        SetUniform1f(program, "worldLightDirY", -direction[1]);
        SetUniform1f(program, "worldLightDirZ", -direction[2]);
    }

    const int level = look.receivesShadows ? CEngineSettings::GetInstance()->m_nShadowLevel : 0;
    int unit = 0;
    SetUniform1f(program, "ShadowsOn", ApplyShadowState(level, &unit));
    unit = unit + 1;

    if (look.texture)
    {
        SetUniform1f(program, "DiffuseOn", 1.0f);
        glActiveTexture(GL_TEXTURE0 + unit);
        glBindTexture(GL_TEXTURE_2D, look.texture);
        glMatrixMode(GL_TEXTURE);
        glLoadIdentity();
        glMatrixMode(GL_MODELVIEW);
        SetCurrentSampler("DiffuseMap00", unit);
    }
    else
        SetUniform1f(program, "DiffuseOn", 0.0f);
}

void CShaderManager::SetSkinLightingUniforms(V7R_SKIN* skin)
{
    const int program = m_nCurrentProgram;
    EnsureTexturing();
    int unit = 0;
    const int level = CEngineSettings::GetInstance()->m_nShadowLevel;
    SetUniform1f(program, "ShadowsOn", ApplyShadowState(level, &unit));
    unit = unit + 1;

    int bound = 0;
    if (skin)
    {
        CSkinManager* skins = CSkinManager::GetInstance();
        for (int k = 0; k < skin->textureCount && k < SKIN_MAX_TEXTURES; ++k)
        {
            const STSkinTexture* texture = skins->GetTexture(skin->textures[k]);
            glActiveTexture(GL_TEXTURE0 + unit);
            glBindTexture(GL_TEXTURE_2D, texture ? texture->texture : 0);
            glMatrixMode(GL_TEXTURE);
            glLoadIdentity();
            glMatrixMode(GL_MODELVIEW);
            char name[32];
            snprintf(name, sizeof(name), "DiffuseMap%02d", k);
            SetCurrentSampler(name, unit);
            unit = unit + 1;
            ++bound;
        }
    }
    // The lit programs read their texture only when told there is one.
    SetUniform1f(program, "DiffuseOn", bound > 0 ? 1.0f : 0.0f);
    glActiveTexture(GL_TEXTURE0);
}

void CShaderManager::SetFxUniforms(CMaterial* material)
{
    const STMaterialLook look = LookOf(material);
    EnsureTexturing();
    if (look.texture)
    {
        glActiveTexture(GL_TEXTURE1);
        glBindTexture(GL_TEXTURE_2D, look.texture);
        glMatrixMode(GL_TEXTURE);
        glLoadIdentity();
        glMatrixMode(GL_MODELVIEW);
        SetCurrentSampler("DiffuseMap00", 1);
    }
    glActiveTexture(GL_TEXTURE0);
}

void CShaderManager::BindMaterialTextures(CMaterial* material)
{
    // Blending and culling are the material's own; they come with the material work.
    SetFxUniforms(material);
}

void CShaderManager::ApplyMaterialUniforms(CMaterial* material)
{
    const STMaterialLook look = LookOf(material);
    const int id = look.hasShaderId ? look.shaderId : m_nCurrentProgram;
    if (id >= 0 && id < SHADER_PROGRAM_SLOTS && m_pMaterialCallbacks[id])
        m_pMaterialCallbacks[id]->Invoke(material);
}

void CShaderManager::ApplyShadowUniforms(int id, int* unit)
{
    const int level = CEngineSettings::GetInstance()->m_nShadowLevel;
    if (level == 0 && (id == 6 || id == 8 || id == 11 || id == 16 || id == 17))
        SetUniform1f(id, "shadowsOn", 0.0f);
    else if (level >= 1 && level <= 3 && (id == 11 || id == 16 || id == 17))
    {
        SetUniform1f(id, "shadowsOn", float(level));
        BindShadowMapsForLevel(level, unit);
        *unit = *unit + 1;
    }
    else if (level == 4 && id == 17)
    {
        SetUniform1f(id, "shadowsOn", 4.0f);
        BindShadowMapsForLevel(level, unit);
        *unit = *unit + 1;
    }
}
