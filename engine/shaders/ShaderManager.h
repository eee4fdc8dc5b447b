/*
 * CShaderManager: the GLSL programs every draw selects by id (0 is the fixed-function
 * pipeline), the callbacks that feed their uniforms, and the parameters of the post effects.
 * It starts GLEW and checks for OpenGL 2.0. Created on first use, deleted by the device's
 * shutdown.
 */
#pragma once

#include "shared/Singleton.h"

// What the post-effect programs read; the device's parameter slots write it.
struct STPostEffectParams
{
    float finalFadePower = 1.0f;     // FinalPass: 0 black, 1 normal
    float highlightFadePower = 1.0f; // HighlightPass
    float overlayFadePower = 1.0f;   // the 2D layer (NoLight and Text programs)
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

    // Ends the program with a message when the driver lacks OpenGL 2.0; otherwise builds the
    // program list. Needs a current OpenGL context.
    void LoadPrograms();

    bool IsEnabled() const { return m_bEnabled; }

    STPostEffectParams m_PostEffects;

private:
    // Starts GLEW on the current context; true when OpenGL 2.0 is there.
    static bool StartGLEW();
    void LogGPUInfo();
    void LoadProgramList();

    bool m_bEnabled = false;
    int m_nCurrentProgram = 0;
};
