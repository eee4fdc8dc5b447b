/*
 * IRenderDevice: the whole contract between the game program and the engine library. The two
 * are built separately, so the order of the operations, their argument lists and the three
 * data members are binding; add nothing in the middle. The game obtains the device from
 * CreateRenderDevice, calls it only through this table and the interfaces it hands out, and
 * hands it back through ReleaseRenderDevice. Everything the device hands out is created and
 * freed by the engine library.
 *
 * Units: sprite positions and sizes are fractions of the screen; pixels elsewhere. A window
 * handle is the platform window the caller already made current with an OpenGL context, or
 * null for the device's own window.
 */
#pragma once

#include "V7R/IBaseCamera.h"
#include "V7R/IFXManager.h"
#include "V7R/IFreeCamera.h"
#include "V7R/ILightManager.h"
#include "V7R/IMesh.h"
#include "V7R/IModel.h"
#include "V7R/RenderValues.h"
#include "V7R/ISkinManager.h"
#include "V7R/ISprite.h"
#include "V7R/STInputState.h"
#include "V7R/V7RForward.h"

#define V7R_PRINTF_LIKE(fmt, args) [[gnu::format(printf, fmt, args)]]

class IRenderDevice
{
  public:
    // Read in place by the game: the first mouse seen active selects the mouse record of the
    // input state; -1 until a mouse has been used.
    int m_nFirstActiveMouse = -1;
    int m_nSecondActiveMouse = -1;
    // Whether the device's own window was asked for windowed mode.
    bool m_bWindowed = false;

    virtual ~IRenderDevice() = default;

    // Resources.
    virtual CModel* GetModelResource(const char* name) = 0;
    virtual int LoadAnimation(const char* model, const char* animation) = 0;
    virtual int LoadTexture(const char* name) = 0;

    // Post effects.
    virtual void SetGrayness(float grayness) = 0;
    virtual void SetFadePower(float power) = 0; // 0 black, 1 normal
    virtual void SetHighlightFadePower(float power) = 0;
    virtual float GetFadePower() = 0;
    virtual void SetOverlayFadePower(float power) = 0;
    virtual float GetOverlayFadePower() = 0;
    virtual void EnableTVEffect(bool on) = 0;
    // A negative radius is stored as 0. Centres are fractions of the screen.
    virtual void SetLensEffect(float centreX, float centreY, float radius, bool on) = 0;
    virtual void SetRadialBlur(float centreX, float centreY, float radius, bool on) = 0;
    virtual void SetShockWave(float centreX, float centreY, float time, bool on) = 0;
    virtual void SetFogOfWarEnabled(bool on) = 0;

    // Life cycle and display.
    virtual void ResetFrameInput(bool clearArrows) = 0;
    virtual bool IsInitialised() = 0;
    virtual bool IsWindowed() = 0;
    virtual bool IsRenderSuspended() = 0;
    virtual void SuspendRender() = 0;
    virtual void GetScreenSizeF(float* width, float* height) = 0;
    virtual void GetScreenSize(int* width, int* height) = 0;
    // Replaces the contents of out with the names "W x H" of the display modes.
    virtual void GetDisplayModes(CKvoList<CKvoString>& out) = 0;
    virtual void SetResolution(int width, int height) = 0;
    virtual void SetDisplayMode(const char* name) = 0;
    virtual int InitGeoReferenced(int value, const char* latitude, const char* longitude,
                                  void* window) = 0;
    // 0 on success, 2 on failure.
    virtual int Init(int value, void* window) = 0;
    virtual void CycleShadowQuality() = 0;
    virtual void ShowLoadingScreen(const char* texture) = 0;
    virtual void Shutdown() = 0;
    virtual void UnloadLevel() = 0;

    // Materials: the index of the named material, added when new; shaderId is an EProgramId.
    virtual int GetTexturedMaterial(const char* name, const char* texture, int shaderId)
    {
        return -1;
    }
    virtual int GetMaterial(const char* name, int shaderId) { return -1; }

    // Input blocking, frame flags and shadows.
    virtual void BlockInput(float seconds) = 0;
    virtual bool IsInputBlocked() { return false; }
    virtual void Set2DOnly(bool on) = 0;
    virtual void SetTextOverlayEnabled(bool on) = 0;
    virtual void SetStoredFlagA(bool on) = 0;
    virtual void SetShadowQuality(int level) = 0;
    virtual void SetStoredFlagB(bool on) = 0;
    virtual void SetShadowFrustum(float size, const CVector3D* direction,
                                  const CVector3D* centre) = 0;
    virtual void RestrictShadowCasters(float seconds) = 0;
    virtual bool GetStoredFlagA() { return false; }
    virtual bool HasShadows() { return false; }
    virtual bool GetStoredFlagB() { return false; }

    // Scene objects.
    virtual void HighlightModel(IModel* model) = 0;
    virtual void UnhighlightModel(IModel* model) = 0;
    virtual void ClearHighlights() = 0;
    virtual IModel* CreateModel(const char* file, const CVector3D* position,
                                const CVector3D* rotation) = 0;
    virtual void DeleteModel(IModel* model) = 0;
    virtual void DeleteSprite(IMesh* sprite) = 0;
    virtual int CreateSkin(const char* texture) = 0;
    // colour and uvRect may be null for the sprite's defaults; tag is the EProgramId it is
    // drawn with (the game's sprites use PROGRAM_NO_LIGHT).
    virtual ISprite* CreateSprite(float x, float y, float width, float height, const char* texture,
                                  const float* colour, const float* uvRect, int tag) = 0;
    virtual int CreateGrass(const CVector3D* position, float width, float height,
                            const char* texture, float uMin, float vMin, float uMax, float vMax,
                            int blendMode) = 0; // an EBlendMode

    // The frame. At least one camera must be on the stack.
    virtual int BeginScene(bool, bool, bool) = 0;
    virtual void EndScene() = 0;

    // Debug drawing.
    virtual void DrawWireOBB(const CObb* box) = 0;
    virtual void DrawVertices(const float* vertices, int count, const float* colour) = 0;
    virtual void DrawRay(const CRay* ray) = 0;

    // View and cameras. The last camera pushed is the active one.
    virtual CMatrix4x4* GetViewMatrix() = 0;
    virtual CMatrix4x4* GetWorldMatrix() = 0;
    virtual IFreeCamera* CreateCamera(int type) = 0;
    virtual IFreeCamera* CreateFlatCamera() = 0;
    virtual void PushCamera(IFreeCamera* camera) = 0;
    virtual void PopCamera() = 0;
    virtual IFreeCamera* GetActiveCamera() = 0;

    // Managers.
    virtual ISkinManager* GetSkinManager() = 0;
    virtual ILightManager* GetLightManager() = 0;
    virtual IFXManager* GetFXManager() = 0;

    // Visibility and picking.
    virtual void GetFrustumPlanes(CPlane* out /* [6] */) = 0;
    virtual bool IsPointVisible(const CVector3D* point) = 0;
    virtual bool IsOBBVisible(const CObb* box) = 0;
    virtual void ScreenToWorld(const int* pixel, CVector3D* origin, CVector3D* direction,
                               int mode) = 0;
    virtual void WorldToScreen(const CVector3D* point, int* pixelXY) = 0;

    // Text. The print slots return the number of texts of their kind queued this frame.
    virtual int CreateFont(const char* face, int weight, bool italic, bool underline,
                           bool strikeout, int points, int* outIndex) = 0;
    virtual int CreateTextureFont(const char* texture, int* outIndex) = 0;
    V7R_PRINTF_LIKE(8, 9)
    virtual int PrintText(int font, float x, float y, float r, float g, float b, const char* format,
                          ...) = 0;
    V7R_PRINTF_LIKE(10, 11)
    virtual int PrintTextScaled(int font, float x, float y, float r, float g, float b, float a,
                                float scale, const char* format, ...) = 0;
    V7R_PRINTF_LIKE(10, 11)
    virtual void DebugPrint(int font, float x, float y, float r, float g, float b, float a,
                            float scale, const char* format, ...) = 0;

    // Scene lists; null is ignored.
    virtual void RemoveSprite(IMesh* sprite) = 0;
    virtual void RemoveModel(IModel* model) = 0;
    virtual void AddModel(IModel* model) = 0;

    // Debug shapes and the immediate caches.
    virtual void DrawWireSphere(const CVector3D* centre, float radius, const float* colour,
                                int segments, int rings) = 0;
    virtual void DrawLine(const CVector3D* a, const CVector3D* b, const float* colour) = 0;
    virtual void AddLine(const CVector3D* a, const CVector3D* b, const float* colour) = 0;
    virtual void DrawTriangle(const CVector3D* a, const CVector3D* b, const CVector3D* c,
                              const float* colour) = 0;
    virtual void AddFilledTriangle(const CVector3D* a, const CVector3D* b, const CVector3D* c,
                                   const float* colour) = 0;

    // Pads and input.
    virtual void SetVibration(int player, float seconds, int leftMotor, int rightMotor) = 0;
    virtual void DrawWireBox(const CVector3D* position, const CVector3D* rotation,
                             const CVector3D* size, const float* colour) = 0;
    virtual void DrawWireCylinder(const CVector3D* position, const CVector3D* rotation,
                                  float radius, float height, const float* colour) = 0;
    // Valid for the device's lifetime.
    virtual STInputState* GetInputState() = 0;
    // An EPolygonMode.
    virtual void SetPolygonMode(int mode) = 0;
    virtual bool IsJoystickPresent() = 0;
    virtual bool IsKeyboardInUse() = 0;
    virtual void SetPadCaptureMode(bool on) = 0;
    virtual int SavePadConfig(bool invertY) = 0;
    virtual bool IsRightCtrlDown() { return false; }
    virtual bool IsShiftDown() { return false; }

    // Static shadows, the shadow sphere and emergency lighting.
    virtual void RequestStaticShadowUpdate() = 0;
    virtual void SetStaticShadowsAlwaysUpdate(bool on) = 0;
    virtual bool GetStaticShadowsAlwaysUpdate() = 0;
    virtual IModel* GetShadowSphere() = 0;
    virtual void SetEmergencyMode(bool on) = 0;
    virtual bool IsEmergencyMode() = 0;

    // The joystick buttons the pad set-up captured for A, B, X, Y and Start, in that order,
    // become the joystick's mapping (Back keeps its button); SavePadConfig then stores them.
    // 0 when taken; 2, changing nothing, without a joystick, unless count is 5 or when a
    // button lies outside 0..127.
    virtual int SetPadButtons(const int* buttons, int count) { return 2; }
};

// The library's two exports, bound by name with dlsym. Both return 0 on success and 2 when
// there is nothing to create or release. CreateRenderDevice ignores module and fills *out only
// when it is null; ReleaseRenderDevice deletes the device and leaves *device as it was.
extern "C"
{
    typedef int (*PFN_CreateRenderDevice)(void* module, IRenderDevice** out);
    typedef int (*PFN_ReleaseRenderDevice)(IRenderDevice** device);
}
