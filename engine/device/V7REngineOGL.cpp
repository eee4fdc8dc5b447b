// CV7REngineOGL: construction, start-up, shutdown, and the slots that store flags, post-effect
// parameters and settings or hand out the managers.
#include "device/V7REngineOGL.h"

#include "batch/BatchRenderer.h"
#include "batch/VertexCache.h"
#include "frame/FramePasses.h"
#include "fx/FXManager.h"
#include "input/GamepadManager.h"
#include "lights/LightManager.h"
#include "materials/MaterialManager.h"
#include "models/GPUMeshManager.h"
#include "models/ModelManager.h"
#include "objects/GrassManager.h"
#include "platform/Platform.h"
#include "scene/SceneRegistry.h"
#include "settings/EngineSettings.h"
#include "settings/ResolutionManager.h"
#include "shaders/ShaderManager.h"
#include "shadows/ShadowManager.h"
#include "shared/FilePacker.h"
#include "shared/ProjectionConverter.h"
#include "skins/SkinManager.h"
#include "targets/FrameBufferManager.h"
#include "targets/SceneMapManager.h"
#include "text/TextOverlay.h"
#include "view/FogOfWar.h"
#include "view/ShadowProjector.h"
#include "state/GLState.h"

#include <GL/gl.h>

#include <cstdio>
#include <cstring>

CV7REngineOGL::CV7REngineOGL() : m_CameraStack(10, 10), m_GDIFonts(10, 10), m_TextureFonts(10, 10)
{
    m_nFirstActiveMouse = -1;
    m_nSecondActiveMouse = -1;
    m_bWindowed = false;
    OpenArchives();
}

CV7REngineOGL::~CV7REngineOGL()
{
    Shutdown();
    // The window goes with the device that made it, so no window or display mode outlives it.
    DestroyDeviceWindow();
}

namespace
{

// Null when the archive does not open.
CFilePacker* OpenArchive(const char* path)
{
    CFilePacker* packer = new CFilePacker;
    if (!packer->Open(path))
    {
        delete packer;
        return nullptr;
    }
    return packer;
}

} // namespace

void CV7REngineOGL::OpenArchives()
{
    // A missing archive is no error: resources are then read from loose files.
    m_pResources = OpenArchive("Resources.cvk");
    m_pResourcesExt = OpenArchive("Resources_ext.cvk");
    m_pShaders = OpenArchive("Shaders.cvk");
}

void CV7REngineOGL::CloseArchives()
{
    delete m_pResources;
    m_pResources = nullptr;
    delete m_pResourcesExt;
    m_pResourcesExt = nullptr;
    delete m_pShaders;
    m_pShaders = nullptr;
}

int CV7REngineOGL::Init(int value, void* window)
{
    m_bTextOverlayEnabled = true;
    m_bStoredFlagA = true;
    m_bStoredFlagB = true;
    m_nShadowLevel = 3;

    CEngineSettings* settings = CEngineSettings::GetInstance();
    settings->Init();

    m_nInitValue = value;
    m_pWindow = nullptr;
    m_bOwnWindow = false;
    m_bRenderSuspended = true;

    m_nWidth = settings->m_nWidth;
    m_nHeight = settings->m_nHeight;
    if (!settings->m_bWindowed)
    {
        SetResolution(m_nWidth, m_nHeight);
    }

    // Player records, pads, the joystick or the keyboard, unseen cursors.
    m_Input.Init(window);

    if (window != nullptr)
    {
        // The caller's window already has a current OpenGL context.
        m_pWindow = static_cast<SysWindow*>(window);
    }
    else if (CreateDeviceWindow("Morvane", m_nWidth, m_nHeight, !settings->m_bWindowed) == 2)
    {
        std::fprintf(stderr, "V7REngine: start-up failed: the window or its OpenGL context could "
                             "not be made; nothing will be drawn\n");
        return 2;
    }
    m_bRenderSuspended = false;

    CBatchRenderer::GetInstance()->Init(200000, 2000, 2000);

    m_ViewProjection.SetViewport(m_nWidth, m_nHeight);
    SetClipPlanes(1.0f, 50000.0f);
    CMatrix4x4 identity;
    identity.Identity();
    m_ViewProjection.SetWorld(identity);
    m_ViewProjection.SetView(CVector3D(1.0f, 0.0f, 0.0f), CVector3D(0.0f, 1.0f, 0.0f),
                             CVector3D(0.0f, 0.0f, 1.0f), CVector3D(0.0f, 0.0f, 10.0f));

    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);

    CSkinManager::GetInstance()->RequestBlendMode(6);
    CShaderManager::GetInstance()->LoadPrograms();

    CFXManager::GetInstance()->CreateParticlePool();
    // Every ordinary end of the program (closing the window among them) stops the effects
    // thread before exit() destroys what it reads.
    m_nStopHook = Sys_AddStopHook(
        []
        {
            if (CFXManager::HasInstance())
            {
                CFXManager::GetInstance()->StopThread();
            }
        });

    m_pTextOverlay = new CTextOverlay(this);
    m_pLineCache = new CVertexCache("Cache de lineas", 2000, 1);
    m_pTriangleCache = new CVertexCache("Cache de filled tris", 5000, 2);

    m_bInitialised = true;
    ResetFrameInput(false);

    glFrontFace(GL_CCW);
    // A new context: the shared state record holds nothing of it yet.
    CGLState& state = CGLState::GetInstance();
    state.Reset();
    state.SetCulling(GL_CULLING_BACK);

    // Vertical sync where the driver offers it; virtual displays refuse, which is no error.
    Sys_SetSwapInterval(1);

    if (!m_Input.InitMice())
    {
        std::fprintf(stderr, "V7REngine: start-up failed: mouse input could not be set up\n");
        return 2;
    }
    return 0;
}

int CV7REngineOGL::InitGeoReferenced(int value, const char* latitude, const char* longitude,
                                     void* window)
{
    CProjectionConverter::GetInstance().SetOrigin(latitude, longitude, 1.0f);
    CResolutionManager::GetInstance().EnumerateModes();
    return Init(value, window);
}

void CV7REngineOGL::DeleteCameras()
{
    // Bottom to top; a camera that stands on the stack more than once is deleted once.
    const unsigned int count = m_CameraStack.GetCount();
    for (unsigned int i = 0; i < count; ++i)
    {
        IFreeCamera* camera = m_CameraStack.At(i);
        bool seenBelow = false;
        for (unsigned int j = 0; j < i && !seenBelow; ++j)
        {
            seenBelow = m_CameraStack.At(j) == camera;
        }
        if (!seenBelow)
        {
            delete camera;
        }
    }
    m_CameraStack.SetSize(0);
}

void CV7REngineOGL::DeleteFontLists()
{
    for (unsigned int i = 0; i < m_GDIFonts.GetCount(); ++i)
    {
        glDeleteLists(static_cast<GLuint>(m_GDIFonts.At(i)), 215);
    }
    for (unsigned int i = 0; i < m_TextureFonts.GetCount(); ++i)
    {
        glDeleteLists(static_cast<GLuint>(m_TextureFonts.At(i).firstList), 256);
    }
    m_GDIFonts.SetSize(0);
    m_TextureFonts.SetSize(0);
}

// Deletes the engine's singletons in a fixed order, the one list of the engine's teardown. A
// destructor that runs here must not call the creating getter of a singleton deleted before it
// (that would bring it back, and it is said on stderr); the next use after the shutdown makes a
// fresh, empty one. The keyboard state, the material manager and the two static singletons stay.
void CV7REngineOGL::Shutdown()
{
    BeginSingletonTeardown();
    // The effects thread reads the settings, the caches and the models: it stops first.
    if (m_nStopHook != 0)
    {
        Sys_RemoveStopHook(m_nStopHook);
        m_nStopHook = 0;
    }
    if (CFXManager::HasInstance())
    {
        CFXManager::GetInstance()->StopThread();
    }

    DeleteCameras();
    DeleteFontLists();

    CSceneRegistry::DestroyInstance();

    delete m_pTextOverlay;
    m_pTextOverlay = nullptr;
    delete m_pLineCache;
    m_pLineCache = nullptr;
    delete m_pTriangleCache;
    m_pTriangleCache = nullptr;

    CSkinManager::DestroyInstance();
    CBatchRenderer::DestroyInstance();
    CEngineSettings::DestroyInstance();
    CShaderManager::DestroyInstance();

    CFogOfWar::DestroyInstance();
    CShadowManager::DestroyInstance();
    CShadowProjector::DestroyInstance();
    CSceneMapManager::DestroyInstance();
    CFrameBufferManager::DestroyInstance();
    CModelManager::DestroyInstance();
    // After the model manager, whose meshes name its geometry; a later device starts empty.
    CGPUMeshManager::DestroyInstance();
    CGrassManager::DestroyInstance();

    if (CFXManager::HasInstance())
    {
        CFXManager::GetInstance()->Clear();
        CFXManager::DestroyInstance();
    }

    CLightManager::DestroyInstance();

    CloseArchives();

    m_Input.Shutdown();
    CGamepadManager::DestroyInstance();
    EndSingletonTeardown();
}

void CV7REngineOGL::UnloadLevel()
{
    CFogOfWar::DestroyInstance();
    CGrassManager::DestroyInstance();
    CFXManager::GetInstance()->Clear();
}

bool CV7REngineOGL::IsInitialised()
{
    return m_bInitialised;
}

bool CV7REngineOGL::IsWindowed()
{
    return m_bWindowed;
}

bool CV7REngineOGL::IsRenderSuspended()
{
    return m_bRenderSuspended;
}

void CV7REngineOGL::SuspendRender()
{
    m_bRenderSuspended = true;
}

void CV7REngineOGL::GetScreenSizeF(float* width, float* height)
{
    *width = static_cast<float>(m_nWidth);
    *height = static_cast<float>(m_nHeight);
}

void CV7REngineOGL::GetScreenSize(int* width, int* height)
{
    *width = m_nWidth;
    *height = m_nHeight;
}

void CV7REngineOGL::GetDisplayModes(CKvoList<CKvoString>& out)
{
    out = CResolutionManager::GetInstance().m_ModeNames;
}

void CV7REngineOGL::SetResolution(int width, int height)
{
    CResolutionManager::GetInstance().SetMode(width, height, 32);
    ApplyDisplayChange();
}

void CV7REngineOGL::SetDisplayMode(const char* name)
{
    CResolutionManager::GetInstance().SetModeByName(name);
    ApplyDisplayChange();
}

void CV7REngineOGL::ApplyDisplayChange()
{
    // Whatever the switch gave (the size is unchanged when it failed), the device, its window
    // and its targets take the settings' size.
    ApplyScreenSize();
    Sys_PlaceCurrentWindow(0, 0, m_nWidth, m_nHeight);
    CFramePasses::ResizeShadowTargets();
    CFramePasses::ResizeSceneMapQuads();
    m_bStaticShadowRequest = true;
}

void CV7REngineOGL::ApplyScreenSize()
{
    CEngineSettings* settings = CEngineSettings::GetInstance();
    m_nWidth = settings->m_nWidth;
    m_nHeight = settings->m_nHeight;
    m_ViewProjection.SetViewport(m_nWidth, m_nHeight);
    m_ViewProjection.SetClipPlanes(1.0f, 50000.0f);
    CFramePasses::ResizeRenderTargets(m_nWidth, m_nHeight);
}

void CV7REngineOGL::CycleShadowQuality()
{
    CEngineSettings* settings = CEngineSettings::GetInstance();
    settings->m_nShadowLevel += 1;
    if (settings->m_nShadowLevel > 4)
    {
        settings->m_nShadowLevel = 0;
    }
}

void CV7REngineOGL::SetShadowQuality(int level)
{
    CEngineSettings::GetInstance()->m_nShadowLevel = level;
    m_nShadowLevel = level;
}

bool CV7REngineOGL::HasShadows()
{
    return m_nShadowLevel != 0;
}

void CV7REngineOGL::SetStoredFlagA(bool on)
{
    m_bStoredFlagA = on;
    CEngineSettings::GetInstance()->m_bStoredFlagA = on;
}

void CV7REngineOGL::SetStoredFlagB(bool on)
{
    m_bStoredFlagB = on;
    CEngineSettings::GetInstance()->m_bStoredFlagB = on;
}

bool CV7REngineOGL::GetStoredFlagA()
{
    return m_bStoredFlagA;
}

bool CV7REngineOGL::GetStoredFlagB()
{
    return m_bStoredFlagB;
}

void CV7REngineOGL::SetFogOfWarEnabled(bool on)
{
    CEngineSettings::GetInstance()->m_bFogOfWar = on;
}

void CV7REngineOGL::Set2DOnly(bool on)
{
    m_b2DOnly = on;
}

void CV7REngineOGL::SetTextOverlayEnabled(bool on)
{
    m_bTextOverlayEnabled = on;
}

void CV7REngineOGL::RequestStaticShadowUpdate()
{
    m_bStaticShadowRequest = true;
}

void CV7REngineOGL::SetStaticShadowsAlwaysUpdate(bool on)
{
    m_bStaticShadowsAlways = on;
    m_bStaticShadowRequest = true;
}

bool CV7REngineOGL::GetStaticShadowsAlwaysUpdate()
{
    return m_bStaticShadowsAlways;
}

void CV7REngineOGL::SetEmergencyMode(bool on)
{
    m_bEmergencyMode = on;
}

bool CV7REngineOGL::IsEmergencyMode()
{
    return m_bEmergencyMode;
}

void CV7REngineOGL::SetGrayness(float grayness)
{
    CShaderManager::GetInstance()->m_PostEffects.grayness = grayness;
}

void CV7REngineOGL::SetFadePower(float power)
{
    CShaderManager::GetInstance()->m_PostEffects.finalFadePower = power;
}

void CV7REngineOGL::SetHighlightFadePower(float power)
{
    CShaderManager::GetInstance()->m_PostEffects.highlightFadePower = power;
}

float CV7REngineOGL::GetFadePower()
{
    return CShaderManager::GetInstance()->m_PostEffects.finalFadePower;
}

void CV7REngineOGL::SetOverlayFadePower(float power)
{
    CShaderManager::GetInstance()->m_PostEffects.overlayFadePower = power;
}

float CV7REngineOGL::GetOverlayFadePower()
{
    return CShaderManager::GetInstance()->m_PostEffects.overlayFadePower;
}

void CV7REngineOGL::EnableTVEffect(bool on)
{
    CShaderManager::GetInstance()->m_PostEffects.tvEffect = on;
}

void CV7REngineOGL::SetLensEffect(float centreX, float centreY, float radius, bool on)
{
    STPostEffectParams& p = CShaderManager::GetInstance()->m_PostEffects;
    p.lensCentreX = centreX;
    p.lensCentreY = centreY;
    p.lensRadius = radius < 0.0f ? 0.0f : radius;
    p.lensOn = on;
}

void CV7REngineOGL::SetRadialBlur(float centreX, float centreY, float radius, bool on)
{
    STPostEffectParams& p = CShaderManager::GetInstance()->m_PostEffects;
    p.blurCentreX = centreX;
    p.blurCentreY = centreY;
    p.blurRadius = radius < 0.0f ? 0.0f : radius;
    p.blurOn = on;
}

void CV7REngineOGL::SetShockWave(float centreX, float centreY, float time, bool on)
{
    STPostEffectParams& p = CShaderManager::GetInstance()->m_PostEffects;
    p.shockCentreX = centreX;
    p.shockCentreY = centreY;
    p.shockTime = time;
    p.shockOn = on;
}

ISkinManager* CV7REngineOGL::GetSkinManager()
{
    return CSkinManager::GetInstance();
}

ILightManager* CV7REngineOGL::GetLightManager()
{
    return CLightManager::GetInstance();
}

IFXManager* CV7REngineOGL::GetFXManager()
{
    return CFXManager::GetInstance();
}

void CV7REngineOGL::SetPolygonMode(int mode)
{
    CBatchRenderer::GetInstance()->SetPolygonMode(mode);
}

void CV7REngineOGL::SetClipPlanes(float nearPlane, float farPlane)
{
    m_ViewProjection.SetClipPlanes(nearPlane, farPlane);
}

int CV7REngineOGL::GetProjectionMode()
{
    return m_ViewProjection.GetProjectionMode();
}

CMatrix4x4* CV7REngineOGL::GetViewMatrix()
{
    return m_ViewProjection.GetViewMatrix();
}

CMatrix4x4* CV7REngineOGL::GetWorldMatrix()
{
    return m_ViewProjection.GetWorldMatrix();
}

void CV7REngineOGL::SetView(const CVector3D& right, const CVector3D& up, const CVector3D& direction,
                            const CVector3D& position)
{
    m_ViewProjection.SetView(right, up, direction, position);
}

void CV7REngineOGL::SetViewportRect(const int* rect)
{
    m_ViewProjection.SetViewportRect(rect);
}
