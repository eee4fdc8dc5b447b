/*
 * CSkinManager: owns every skin, colour set and named texture (render targets register their
 * textures here by name, so a sprite can show "SceneMap" like a texture file). A skin is the
 * look of a 2D or immediate-mode object: a colour set, up to eight textures, an optional bump
 * texture and a blend mode. Entries are never removed, so indices stay valid.
 *
 * A skin's OpenGL state goes through the shared state record (state/GLState.h): applying the
 * skin whose look (skin and program) is still in place costs only the program check, and the
 * blend function is issued only when it differs from what OpenGL holds.
 *
 * Created on first use, deleted by the device's shutdown.
 */
#pragma once

#include "V7R/ISkinManager.h"
#include "shared/KvoVector.h"
#include "shared/Singleton.h"
#include "state/GLState.h"

#include <GL/glew.h>

class CSkinManager : public ISkinManager, public ISingleton<CSkinManager>
{
  public:
    using ISingleton<CSkinManager>::GetInstance;

    // Loads a texture file into a new OpenGL texture, leaving it bound to GL_TEXTURE_2D; the
    // result is the texture loader's.
    using PFN_LoadTexture = bool (*)(const char* path, GLuint* texture);

    CSkinManager();
    ~CSkinManager() override;
    CSkinManager(const CSkinManager&) = delete;
    CSkinManager& operator=(const CSkinManager&) = delete;

    // ISkinManager.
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

    // A skin of blend mode 6 with the colours and, when a name is given, the texture and the
    // bump texture beside it ("<base>-B.bmp" on disk). An existing skin with the same alpha,
    // colour set and texture slots is that skin. Always 0.
    int CreateSkinWithColours(const float ambient[4], const float diffuse[4],
                              const float emission[4], const float specular[4], float shininess,
                              const char* texture, int* outIndex);
    // Adds a named texture (loaded when new) to the skin's textures, or makes it the bump
    // texture. 2 when the skin already holds eight textures, else 0.
    int AddTextureToSkin(V7R_SKIN* skin, const char* texture, bool bump);

    // The index of the named texture (exact, case-sensitive), else SKIN_NONE.
    int FindTexture(const char* name) const;
    int GetTextureCount() const { return static_cast<int>(m_Textures.GetCount()); }
    // The named texture, loaded when new.
    int GetOrLoadTexture(const char* name);
    // Registers a texture made elsewhere (a render target) under a name. An entry of that name
    // takes the new texture, so a name looked up before its target existed reaches the target
    // from now on. Returns the entry's index.
    int AddTextureEntry(const char* name, GLuint texture);
    // Loads the entry's file into its texture with the filtering of the settings (nearest for
    // texture atlases, whose names hold "TextureSet"); the loader's result.
    bool LoadTexture(STSkinTexture* entry);

    // Selects the program and, unless the skin is already applied with that program, gives
    // OpenGL the skin's colours, textures and blend mode for shader drawing.
    void ApplySkin(int skin, int programId);
    // The skin's textures and blend mode for fixed-function drawing.
    void BindSkin(int skin);

    // The blend mode given to OpenGL at the next SetBlendMode (skins replace it with their own).
    void RequestBlendMode(int mode);
    int GetBlendMode() const { return m_nBlendMode; }
    // Gives the blend function of the requested mode to OpenGL (through the shared record, so
    // a function in place is not issued again).
    void SetBlendMode();

    // After OpenGL calls made outside the engine (tests): the shared record forgets what it
    // holds, so the next skin is applied whole.
    void ForgetAppliedState();
    // The skin whose look is in place, else SKIN_NONE.
    int GetCurrentSkin() const;

    // The blend pair of a mode; false for modes that change nothing.
    static bool BlendFactors(int mode, GLenum* source, GLenum* destination);

    // Tests replace the texture loader (the engine's texture file loader by default); null
    // restores the default.
    static void SetTextureLoader(PFN_LoadTexture loader);

    int m_nBlendMode = 0;

  private:
    V7R_SKIN* NewSkin(int blendMode);
    int ShareColourSet(const STSkinColours& colours);
    // A new entry for a file, loaded, appended; its index.
    int AddLoadedTexture(const char* name, bool* loaded);
    void BindProgramTextures(V7R_SKIN* skin, int programId);

    CKvoVector<V7R_SKIN*> m_Skins;
    CKvoVector<STSkinColours*> m_ColourSets;
    CKvoVector<STSkinTexture*> m_Textures;
    // The skin last applied or bound, and the look it left (LOOK_NONE after BindSkin).
    int m_nCurrentSkin = SKIN_NONE;
    long m_nAppliedLook = CGLState::LOOK_NONE;
};
