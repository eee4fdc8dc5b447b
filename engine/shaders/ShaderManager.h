/*
 * CShaderManager: the GLSL programs every draw selects by id (0 is the fixed-function
 * pipeline), the callbacks that feed their uniforms when a material or a skin is applied, and
 * the parameters of the post effects. It starts GLEW and checks for OpenGL 2.0. Created on
 * first use, deleted by the device's shutdown.
 *
 * Sixteen programs are built from the sources under "Shaders/". Ids that other code selects
 * but no source builds draw with a built program that stands in for them (GetBuiltProgramId);
 * ShaderPrograms.h lists the programs, their sources and the uniforms each one reads.
 */
#pragma once

#include "shared/Functor.h"
#include "shared/Singleton.h"
#include "state/GLState.h"

#include <GL/glew.h>

#include <cstdio>

class CMaterial;
struct V7R_SKIN;

// Program ids run from 0 (fixed function) to 36.
constexpr int SHADER_PROGRAM_SLOTS = 37;
// The program that composes the scene map on the window with the post effects.
constexpr int FINAL_PASS_PROGRAM_ID = 4;

// What the post-effect programs read; the device's parameter slots write it. The fades start
// at 0 (black, nothing of the overlay shown): the game world fades in from there.
struct STPostEffectParams
{
    float finalFadePower = 0.0f;     // FinalPass: 0 black, 1 the image as drawn
    float highlightFadePower = 0.0f; // HighlightPass
    float overlayFadePower = 0.0f;   // the 2D layer (NoLight and Text programs)
    float grayness = 0.0f;
    bool tvEffect = false;
    float lensCentreX = 0.0f, lensCentreY = 0.0f, lensRadius = 0.0f;
    bool lensOn = false;
    float blurCentreX = 0.0f, blurCentreY = 0.0f, blurRadius = 0.0f;
    bool blurOn = false;
    float shockCentreX = 0.0f, shockCentreY = 0.0f, shockTime = 0.0f;
    bool shockOn = false;
};

class CShaderManager : public ISingleton<CShaderManager>
{
  public:
    CShaderManager();
    ~CShaderManager();
    CShaderManager(const CShaderManager&) = delete;
    CShaderManager& operator=(const CShaderManager&) = delete;

    // Ends the program (status 1, with a message) when the driver lacks OpenGL 2.0; otherwise
    // builds the program list and registers the callbacks. Needs a current OpenGL context.
    void LoadPrograms();

    bool IsEnabled() const { return m_bEnabled; }

    // Selects a program by id (0: fixed function) through the shared state record
    // (state/GLState.h); nothing when it is already selected. The final pass is selected in
    // its plain form (one read of the scene map) while the post effects leave the picture as
    // drawn; its uniforms then go to that form.
    void UseProgram(int id);
    // Whether the post-effect parameters leave every pixel of the scene map as drawn.
    bool ShowsThePictureAsDrawn() const;
    int GetCurrentProgram() const { return CGLState::GetInstance().GetProgram(); }

    // Set a uniform of program id, looked up by name (a missing name does nothing). The
    // program must be the one in use.
    void SetUniform1f(int id, const char* name, float value);
    void SetUniformVector(int id, const char* name, const float* values, int components);
    void SetUniformMatrix4(int id, const char* name, const float* matrices, int count);
    int GetAttribLocation(int id, const char* name);

    // With shaders, points the current program's sampler "text<unit>" at the unit (the caller
    // bound the texture there); without, binds the texture. GL_TEXTURE_2D is on afterwards.
    void SetTextureSampler(GLuint texture, int unit);
    // Binds the texture on the active unit and points the named sampler of the current program
    // at the unit. GL_TEXTURE_2D is on afterwards.
    void BindNamedSampler(GLuint texture, int unit, const char* name);

    // The program id of a material shader type name from a model's "model.ini" (exact case);
    // 17 for any name not in the table.
    static int ShaderIdFromName(const char* name);

    // The id whose program draws for the given id: the id itself when a source builds it, the
    // id of the program that stands in for it otherwise, 0 (fixed function) for ids nothing
    // draws with and for ids out of range.
    static int GetBuiltProgramId(int id);
    // The OpenGL program that an id draws with (0 for the fixed-function pipeline).
    GLuint GetProgramHandle(int id) const;

    // The material callback of the material's program, if it has one.
    void ApplyMaterialUniforms(CMaterial* material);
    // The skin callback of program id, else the post-effect uniforms of programs 4, 5 and 35.
    void ApplyProgramUniforms(int id, V7R_SKIN* skin);
    // The shadow uniforms of the older programs (ids 6, 8, 11, 16 and 17).
    void ApplyShadowUniforms(int id, int* unit);
    // Blending and culling of the material, its diffuse texture on unit 1 as "DiffuseMap00".
    void BindMaterialTextures(CMaterial* material);

    // The callbacks of the callback table.
    void SetLightingUniforms(CMaterial* material);
    void SetSkinLightingUniforms(V7R_SKIN* skin);
    void SetFxUniforms(CMaterial* material);

    // Where compile and link logs go besides the engine log (which keeps nothing); null, the
    // default, sends them nowhere else. The tests point it at stderr.
    static void SetBuildLogStream(FILE* stream);

    STPostEffectParams m_PostEffects;

  private:
    // Starts GLEW on the current context; true when OpenGL 2.0 is there.
    static bool StartGLEW();
    void LogGPUInfo();
    void LoadProgram(int id, const char* vertexPath, const char* fragmentPath);
    // Compiles and links the two sources, the prelude's lines put at the top of the fragment
    // source (after its "#version" line); the shader objects go to shaders.
    GLuint BuildProgram(const char* vertexPath, const char* fragmentPath, const char* prelude,
                        GLuint shaders[2]);
    // The handle UseProgram selects for an id.
    GLuint SelectedHandle(int id) const;
    // The source text from "Shaders.cvk" when the device opened it, else from disk; an empty
    // text (after a report) when it is in neither.
    char* ReadShaderSource(const char* path);
    static char* ReadShaderFile(const char* path);
    void ApplyUniformDefaults(GLuint program);
    void ApplyPostEffectUniforms(int id);
    GLint UniformLocation(int id, const char* name) const;
    GLint CurrentUniformLocation(const char* name) const;
    void SetCurrentSampler(const char* name, int unit);
    // Shadow maps for a lit program from *unit on; returns the "ShadowsOn" value to send.
    float ApplyShadowState(int level, int* unit);
    void ReleasePrograms();
    void ReleasePlainFinalPass();

    bool m_bEnabled = false;
    GLuint m_Programs[SHADER_PROGRAM_SLOTS] = {};
    GLuint m_Shaders[SHADER_PROGRAM_SLOTS][2] = {};
    IParamFunctor<V7R_SKIN*>* m_pSkinCallbacks[SHADER_PROGRAM_SLOTS] = {};
    IParamFunctor<CMaterial*>* m_pMaterialCallbacks[SHADER_PROGRAM_SLOTS] = {};
    GLuint m_PlainFinalPass = 0;
    GLuint m_PlainFinalPassShaders[2] = {};
};
