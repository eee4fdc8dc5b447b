/*
 * CSkinManager: owns every skin, colour set and named texture (render targets register their
 * textures here by name, so a sprite can show "SceneMap" like a texture file). Created on first
 * use, deleted by the device's shutdown.
 */
#pragma once

#include "V7R/ISkinManager.h"
#include "shared/Singleton.h"

class CSkinManager : public ISkinManager, public ISingleton<CSkinManager>
{
public:
    using ISingleton<CSkinManager>::GetInstance;

    // The blend mode given to OpenGL at the next skin application.
    void RequestBlendMode(int mode);
    // The named texture, loaded when new; SKIN_NONE when it cannot be had.
    int GetOrLoadTexture(const char* name);

    void Stub1() override;
    int CreateTexturedSkin(const char* texture, int* outIndex) override;
    int CreateSkin(const float ambient[4], const float diffuse[4], const float emission[4],
                   const float specular[4], float shininess, int* outIndex) override;
    int AddSkinTexture(int skin, const char* texture) override;
    int AddSkinTextureEx(int skin, const char* texture, bool alpha) override;
    int GetSkinCount() override;
    V7R_SKIN* GetSkin(int index) override;
    STSkinColours* GetColourSet(int index) override;
    STSkinTexture* GetTexture(int index) override;

    int m_nCurrentSkin = SKIN_NONE;
    bool m_bBlendApplied = false;
    int m_nBlendMode = 0;
};
