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
#include "materials/Material.h"
#include "materials/MaterialManager.h"
#include "settings/EngineSettings.h"
#include "shadows/ShadowManager.h"
#include "skins/SkinManager.h"
#include "view/ShadowProjector.h"
#include "state/GLState.h"

#include <cstdio>

namespace
{
// What the callbacks read of a material: its program, its diffuse texture (0 when it has none
// or its file did not load) and whether it receives shadows.
struct STMaterialLook
{
    int shaderId = 0;
    GLuint texture = 0;
    bool receivesShadows = true;
};

STMaterialLook LookOf(const CMaterial* material)
{
    STMaterialLook look;
    if (!material)
        return look;
    look.shaderId = material->m_nShaderId;
    if (const CTexture* texture = material->GetTexture())
        look.texture = texture->m_Texture;
    look.receivesShadows = material->m_nShadowType != MATERIAL_SHADOW_NO_RECEIVE &&
                           material->m_nShadowType != MATERIAL_SHADOW_NO_CAST_NO_RECEIVE;
    return look;
}

// Binds the depth shadow maps of levels 1 to 3 from *unit on (leaving *unit on the last unit
// used) with their samplers and resolution. False when there is no map to bind yet (before
// the first shadowed frame).
bool BindDepthShadowMaps(int* unit)
{
    return CShadowManager::HasInstance() &&
           CShadowManager::GetInstance()->BindShadowMaps(unit, nullptr);
}

void EnsureTexturing()
{
    CGLState::GetInstance().SetTexturing(true);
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
        // The shadow manager points both depth samplers at their own units when it binds.
        SetCurrentSampler("ShadowMap", colourParking);
        SetCurrentSampler("ShadowMapS", *unit);
        SetCurrentSampler("StaticShadowMapS", *unit);
        bound = BindDepthShadowMaps(unit);
    }
    else if (level == 4)
    {
        CShadowProjector* projector = CShadowProjector::GetInstance();
        SetUniform1f(GetCurrentProgram(), "MaxVariance", projector->m_fMaxVariance);
        projector->BindShadowMap(*unit, nullptr);
        bound = projector->m_nShadowTarget != CShadowProjector::NO_TARGET;
    }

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
    const int program = GetCurrentProgram();
    EnsureTexturing();
    CGLState::GetInstance().SetActiveTexture(0);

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
        CGLState::GetInstance().BindTexture(unit, look.texture);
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
    const int program = GetCurrentProgram();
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
            CGLState::GetInstance().BindTexture(unit, texture ? texture->texture : 0);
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
    CGLState::GetInstance().SetActiveTexture(0);
}

void CShaderManager::SetFxUniforms(CMaterial* material)
{
    const STMaterialLook look = LookOf(material);
    EnsureTexturing();
    if (look.texture)
    {
        CGLState::GetInstance().BindTexture(1, look.texture);
        glMatrixMode(GL_TEXTURE);
        glLoadIdentity();
        glMatrixMode(GL_MODELVIEW);
        SetCurrentSampler("DiffuseMap00", 1);
    }
    CGLState::GetInstance().SetActiveTexture(0);
}

void CShaderManager::BindMaterialTextures(CMaterial* material)
{
    if (material)
    {
        CMaterialManager* materials = CMaterialManager::GetInstance();
        materials->ApplyBlend(material->m_nBlendSource, material->m_nBlendDestination);
        materials->ApplyCulling(material->m_nFaceCulling);
    }
    SetFxUniforms(material);
}

void CShaderManager::ApplyMaterialUniforms(CMaterial* material)
{
    if (!material)
        return;
    const int id = material->m_nShaderId;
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
        BindDepthShadowMaps(unit);
        *unit = *unit + 1;
    }
    else if (level == 4 && id == 17)
    {
        SetUniform1f(id, "shadowsOn", 4.0f);
        CShadowProjector* projector = CShadowProjector::GetInstance();
        SetUniform1f(id, "MaxVariance", projector->m_fMaxVariance);
        projector->BindShadowMap(*unit, nullptr);
        *unit = *unit + 1;
    }
}
