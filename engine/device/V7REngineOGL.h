/*
 * CV7REngineOGL: the render device, the only implementation of IRenderDevice, and the one
 * object behind the library's two exports. One per process: GetInstance creates it on first use
 * and every engine part reaches it that way.
 *
 * The slots are spread over files by area: V7REngineOGL.cpp (life cycle, flags, post effects,
 * managers), V7REngineOGLWindow.cpp (the window and its messages), V7REngineOGLFrame.cpp (the
 * frame), V7REngineOGLInput.cpp (input), V7REngineOGLScene.cpp (cameras, models, sprites,
 * materials), V7REngineOGLDraw.cpp (debug drawing and text).
 */
#pragma once

#include "V7R/IRenderDevice.h"
#include "device/LoadingScreen.h"
#include "input/DeviceInput.h"
#include "shared/KvoVector.h"
#include "shared/Singleton.h"
#include "view/ViewProjection.h"

class CFilePacker;
class CTextOverlay;
class CVertexCache;
struct SysWindow;
struct STSysMessage;

// A font cut from a 16 x 16 glyph texture: its first display list and its skin.
struct STTextureFont
{
    int firstList;
    int skin;
};

class CV7REngineOGL : public IRenderDevice, public ISingleton<CV7REngineOGL>
{
  public:
    CV7REngineOGL();
    ~CV7REngineOGL() override;

    // IRenderDevice, slot by slot.
    CModel* GetModelResource(const char* name) override;
    int LoadAnimation(const char* model, const char* animation) override;
    int LoadTexture(const char* name) override;
    void SetGrayness(float grayness) override;
    void SetFadePower(float power) override;
    void SetHighlightFadePower(float power) override;
    float GetFadePower() override;
    void SetOverlayFadePower(float power) override;
    float GetOverlayFadePower() override;
    void EnableTVEffect(bool on) override;
    void SetLensEffect(float centreX, float centreY, float radius, bool on) override;
    void SetRadialBlur(float centreX, float centreY, float radius, bool on) override;
    void SetShockWave(float centreX, float centreY, float time, bool on) override;
    void SetFogOfWarEnabled(bool on) override;
    void ResetFrameInput(bool clearArrows) override;
    bool IsInitialised() override;
    bool IsWindowed() override;
    bool IsRenderSuspended() override;
    void SuspendRender() override;
    void GetScreenSizeF(float* width, float* height) override;
    void GetScreenSize(int* width, int* height) override;
    void GetDisplayModes(CKvoList<CKvoString>& out) override;
    void SetResolution(int width, int height) override;
    void SetDisplayMode(const char* name) override;
    int InitGeoReferenced(int value, const char* latitude, const char* longitude,
                          void* window) override;
    int Init(int value, void* window) override;
    void CycleShadowQuality() override;
    void ShowLoadingScreen(const char* texture) override;
    void Shutdown() override;
    void UnloadLevel() override;
    int GetTexturedMaterial(const char* name, const char* texture, int shaderId) override;
    int GetMaterial(const char* name, int shaderId) override;
    void BlockInput(float seconds) override;
    bool IsInputBlocked() override;
    void Set2DOnly(bool on) override;
    void SetTextOverlayEnabled(bool on) override;
    void SetStoredFlagA(bool on) override;
    void SetShadowQuality(int level) override;
    void SetStoredFlagB(bool on) override;
    void SetShadowFrustum(float size, const CVector3D* direction, const CVector3D* centre) override;
    void RestrictShadowCasters(float seconds) override;
    bool GetStoredFlagA() override;
    bool HasShadows() override;
    bool GetStoredFlagB() override;
    void HighlightModel(IModel* model) override;
    void UnhighlightModel(IModel* model) override;
    void ClearHighlights() override;
    IModel* CreateModel(const char* file, const CVector3D* position,
                        const CVector3D* rotation) override;
    void DeleteModel(IModel* model) override;
    void DeleteSprite(IMesh* sprite) override;
    int CreateSkin(const char* texture) override;
    ISprite* CreateSprite(float x, float y, float width, float height, const char* texture,
                          const float* colour, const float* uvRect, int tag) override;
    int CreateGrass(const CVector3D* position, float width, float height, const char* texture,
                    float uMin, float vMin, float uMax, float vMax, int blendMode) override;
    int BeginScene(bool, bool, bool) override;
    void EndScene() override;
    void DrawWireOBB(const CObb* box) override;
    void DrawVertices(const float* vertices, int count, const float* colour) override;
    void DrawRay(const CRay* ray) override;
    CMatrix4x4* GetViewMatrix() override;
    CMatrix4x4* GetWorldMatrix() override;
    IFreeCamera* CreateCamera(int type) override;
    IFreeCamera* CreateFlatCamera() override;
    void PushCamera(IFreeCamera* camera) override;
    void PopCamera() override;
    IFreeCamera* GetActiveCamera() override;
    ISkinManager* GetSkinManager() override;
    ILightManager* GetLightManager() override;
    IFXManager* GetFXManager() override;
    void GetFrustumPlanes(CPlane* out) override;
    bool IsPointVisible(const CVector3D* point) override;
    bool IsOBBVisible(const CObb* box) override;
    void ScreenToWorld(const int* pixel, CVector3D* origin, CVector3D* direction,
                       int mode) override;
    void WorldToScreen(const CVector3D* point, int* pixelXY) override;
    int CreateFont(const char* face, int weight, bool italic, bool underline, bool strikeout,
                   int points, int* outIndex) override;
    int CreateTextureFont(const char* texture, int* outIndex) override;
    V7R_PRINTF_LIKE(8, 9)
    int PrintText(int font, float x, float y, float r, float g, float b, const char* format,
                  ...) override;
    V7R_PRINTF_LIKE(10, 11)
    int PrintTextScaled(int font, float x, float y, float r, float g, float b, float a, float scale,
                        const char* format, ...) override;
    V7R_PRINTF_LIKE(10, 11)
    void DebugPrint(int font, float x, float y, float r, float g, float b, float a, float scale,
                    const char* format, ...) override;
    void RemoveSprite(IMesh* sprite) override;
    void RemoveModel(IModel* model) override;
    void AddModel(IModel* model) override;
    void DrawWireSphere(const CVector3D* centre, float radius, const float* colour, int segments,
                        int rings) override;
    void DrawLine(const CVector3D* a, const CVector3D* b, const float* colour) override;
    void AddLine(const CVector3D* a, const CVector3D* b, const float* colour) override;
    void DrawTriangle(const CVector3D* a, const CVector3D* b, const CVector3D* c,
                      const float* colour) override;
    void AddFilledTriangle(const CVector3D* a, const CVector3D* b, const CVector3D* c,
                           const float* colour) override;
    void SetVibration(int player, float seconds, int leftMotor, int rightMotor) override;
    void DrawWireBox(const CVector3D* position, const CVector3D* rotation, const CVector3D* size,
                     const float* colour) override;
    void DrawWireCylinder(const CVector3D* position, const CVector3D* rotation, float radius,
                          float height, const float* colour) override;
    STInputState* GetInputState() override;
    void SetPolygonMode(int mode) override;
    bool IsJoystickPresent() override;
    bool IsKeyboardInUse() override;
    void SetPadCaptureMode(bool on) override;
    int SavePadConfig(bool invertY) override;
    int SetPadButtons(const int* buttons, int count) override;
    bool IsRightCtrlDown() override;
    bool IsShiftDown() override;
    void RequestStaticShadowUpdate() override;
    void SetStaticShadowsAlwaysUpdate(bool on) override;
    bool GetStaticShadowsAlwaysUpdate() override;
    IModel* GetShadowSphere() override;
    void SetEmergencyMode(bool on) override;
    bool IsEmergencyMode() override;

    // Used inside the engine only.
    virtual void SetClipPlanes(float nearPlane, float farPlane);
    virtual int GetProjectionMode();

    // 0 on success, 2 on failure (the reason shown in a message box).
    int CreateDeviceWindow(const char* title, int width, int height, bool fullscreen);
    void DestroyDeviceWindow();
    // Every message of the device's own window.
    static void EngineWindowProc(void* user, const STSysMessage& message);
    void HandleInputMessage(int mouse, unsigned int message, uintptr_t wParam, intptr_t lParam);
    void PollInput();
    void ApplyScreenSize();
    // The view from the camera's right, up, direction and position vectors.
    void SetViewFromCamera(IFreeCamera* camera);
    void SetView(const CVector3D& right, const CVector3D& up, const CVector3D& direction,
                 const CVector3D& position);
    // rect: x, y, width, height in pixels.
    void SetViewportRect(const int* rect);

    CViewProjection& GetViewProjection() { return m_ViewProjection; }
    CFilePacker* GetResourcesArchive() { return m_pResources; }
    CFilePacker* GetShadersArchive() { return m_pShaders; }
    CFilePacker* GetResourcesExtArchive() { return m_pResourcesExt; }
    SysWindow* GetWindow() { return m_pWindow; }
    int GetInitValue() const { return m_nInitValue; }
    int GetDeviceShadowLevel() const { return m_nShadowLevel; }
    bool Is2DOnly() const { return m_b2DOnly; }
    bool IsTextOverlayEnabled() const { return m_bTextOverlayEnabled; }
    bool IsStaticShadowUpdateRequested() const { return m_bStaticShadowRequest; }
    void ClearStaticShadowUpdateRequest() { m_bStaticShadowRequest = false; }
    CTextOverlay* GetTextOverlay() { return m_pTextOverlay; }
    // Text (V7REngineOGLText.cpp). One stored text at its place on the screen, drawn with the
    // font's display lists; 2 when the index is not one of the device's fonts of that kind.
    int DrawScreenText(int font, float x, float y, float r, float g, float b, const char* text);
    int DrawScaledText(int font, float x, float y, float r, float g, float b, float a, float scale,
                       const char* text);
    int GetGDIFontCount() const { return static_cast<int>(m_GDIFonts.GetCount()); }
    int GetGDIFontList(int font) { return m_GDIFonts.At(static_cast<unsigned int>(font)); }
    // Null when the index is not that of a texture font.
    const STTextureFont* GetTextureFont(int font);
    CVertexCache* GetLineCache() { return m_pLineCache; }
    CVertexCache* GetTriangleCache() { return m_pTriangleCache; }
    const float* GetClearColour() const { return m_fClearColour; }

  private:
    void OpenArchives();
    void CloseArchives();
    void DeleteCameras();
    void DeleteFontLists();
    // A frame's camera set-up (clip planes 1 and 50000, the camera's projection mode) and view
    // set-up (the camera's view and zoom).
    void SetupCamera(IFreeCamera* camera);
    void SetupView(IFreeCamera* camera);
    // After a display switch: the screen size, the window and the targets follow the settings.
    void ApplyDisplayChange();

    bool m_bInitialised = false;
    bool m_bRenderSuspended = false;
    CViewProjection m_ViewProjection;
    int m_nWidth = 0;
    int m_nHeight = 0;
    int m_nInitValue = 0;
    float m_fClearColour[4] = {0.0f, 0.0f, 0.0f, 1.0f};
    // The device's own window, or the caller's (which the device neither owns nor destroys).
    SysWindow* m_pWindow = nullptr;
    bool m_bOwnWindow = false;
    bool m_bVideoStarted = false;
    int m_nMessageWatch = 0;
    int m_nStopHook = 0;
    CTextOverlay* m_pTextOverlay = nullptr;
    CVertexCache* m_pLineCache = nullptr;
    CVertexCache* m_pTriangleCache = nullptr;
    CKvoVector<IFreeCamera*> m_CameraStack;
    CKvoVector<int> m_GDIFonts;
    CKvoVector<STTextureFont> m_TextureFonts;
    // The input record, the pads and the block time; the active-mouse indices stay first in
    // the device, where the game reads them.
    CDeviceInput m_Input{nullptr, &m_nFirstActiveMouse, &m_nSecondActiveMouse};
    CLoadingScreen m_LoadingScreen;
    CFilePacker* m_pResources = nullptr;
    CFilePacker* m_pShaders = nullptr;
    CFilePacker* m_pResourcesExt = nullptr;
    bool m_bTextOverlayEnabled = false;
    bool m_bStoredFlagA = false;
    bool m_bStoredFlagB = false;
    int m_nShadowLevel = 0;
    bool m_bStaticShadowRequest = false;
    bool m_bStaticShadowsAlways = false;
    bool m_bEmergencyMode = false;
    bool m_b2DOnly = false;
};
