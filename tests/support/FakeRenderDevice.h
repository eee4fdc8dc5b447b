/*
 * A render device for headless tests of the game: it implements the whole IRenderDevice
 * contract without a window or OpenGL, keeps the values the game sets (fade powers, grayness,
 * flags), lets a test fill the input record and choose the answers (screen size, suspended
 * rendering, the result of Init), and logs the calls a test may want to see in order
 * ("Init", "BeginScene", "EndScene", "CreateTextureFont Textures/fontx2.tga", ...).
 *
 * The cameras, sprites, light manager and effects manager it hands out are fakes that record
 * what they are told; the device owns them all. Models are made only when a test asks for them
 * (makeModels): CreateModel then hands out a CFakeModel the device owns; otherwise it returns
 * null, as for a model file that is missing.
 */
#pragma once

#include "FakeModel.h"
#include "V7R/IRenderDevice.h"
#include "shared/maths/Vector3D.h"

#include <map>
#include <memory>
#include <string>
#include <vector>

class CFakeLightManager : public ILightManager
{
  public:
    struct STLight
    {
        CVector3D direction;
        float ambient[4];
        float diffuse[4];
    };

    int AddLight(const CVector3D* direction, const float* ambient, const float* diffuse) override;
    void SetLightDirection(int light, const CVector3D* direction, bool transient) override;
    float* GetLightDirection(int light) override;

    std::vector<STLight> lights;
};

class CFakeFXManager : public IFXManager
{
  public:
    struct STEffect
    {
        int type;
        CVector3D position;
        float scale;
        IModel* model;
    };

    int CreateEffect(int type, const CVector3D* position, float duration, IModel* model,
                     const CVector3D* vector, int* outSlots) override;
    void SpawnBloodTrail(const CVector3D* position, int count) override { ++bloodTrails; }
    void Pause() override
    {
        paused = true;
        ++pauseCount;
    }
    void Resume() override
    {
        paused = false;
        ++resumeCount;
    }
    void KillEffect(int slot) override { killed.push_back(slot); }
    void Clear() override {}

    std::vector<STEffect> created; // every effect made, in order; its handle is its index
    std::vector<int> killed;       // every handle given to KillEffect, in order
    int bloodTrails = 0;           // SpawnBloodTrail calls
    bool paused = false;
    int pauseCount = 0;
    int resumeCount = 0;
};

class CFakeCamera : public IFreeCamera
{
  public:
    // IBaseCamera
    void Update(float t) override {}
    float GetZoom() override { return zoom; }
    CVector3D* GetPosition() override { return &position; }
    CVector3D* GetRight() override { return &right; }
    CVector3D* GetUp() override { return &up; }
    CVector3D* GetDirection() override { return &direction; }
    CVector3D* GetVelocity() override { return &velocity; }
    float GetPitch() override { return 0.0f; }
    float GetYaw() override { return 0.0f; }
    float GetRoll() override { return 0.0f; }
    CMatrix4x4* GetRotationMatrix() override { return nullptr; }
    void Reset() override {}
    void UpdateOrientation() override {}
    // IFreeCamera
    void MoveForward(float d) override {}
    void MoveBackward(float d) override {}
    void Rotate(float dPitch, float dYaw, float dRoll) override {}
    void StrafeLeft(float d) override {}
    void StrafeRight(float d) override {}
    void AddAngleOffsets(float a, float b, float c) override {}
    void SetAngleOffsets(float a, float b, float c) override {}
    void SetAngleOffsetA(float value) override {}
    void SetAngleOffsetB(float value) override {}
    void SetAngleOffsetC(float value) override {}
    void AddSpeed(float value) override {}
    void SetSpeed(float value) override {}
    bool IsInDrawRange(const CVector3D* point) override { return true; }
    void SetAngles(float pitch, float yaw, float roll) override {}
    void SetPosition(const CVector3D* value) override { position = *value; }
    void SetRight(const CVector3D* value) override { right = *value; }
    void SetUp(const CVector3D* value) override { up = *value; }
    void SetDirection(const CVector3D* value) override;
    void HandleFlyInput(STInputState* input) override {}
    void HandleStepInput(STInputState* input) override {}
    void HandleMouseLookInput(STInputState* input) override {}
    void HandlePanZoomInput(STInputState* input) override {}
    void SetZoom(float value) override { zoom = value; }
    void GetLeftEyeView(CVector3D* r, CVector3D* u, CVector3D* d, CVector3D* p) override;
    void GetRightEyeView(CVector3D* r, CVector3D* u, CVector3D* d, CVector3D* p) override;
    void GetViewVectors(CVector3D* r, CVector3D* u, CVector3D* d, CVector3D* p) override;

    int type = 0; // the type CreateCamera was given; -1 for a flat camera
    CVector3D position = CVector3D(0.0f, 0.0f, 0.0f);
    CVector3D right = CVector3D(1.0f, 0.0f, 0.0f);
    CVector3D up = CVector3D(0.0f, 1.0f, 0.0f);
    CVector3D direction = CVector3D(0.0f, 0.0f, 1.0f);
    CVector3D velocity = CVector3D(0.0f, 0.0f, 0.0f);
    float zoom = 1.0f;
    int setDirectionCount = 0;
    // The camera tells its device when the game deletes it (the device frees the rest).
    int* deletedCounter = nullptr;
    std::vector<CFakeCamera*>* owner = nullptr;
    ~CFakeCamera() override
    {
        if (deletedCounter)
            ++*deletedCounter;
        if (owner)
            std::erase(*owner, this);
    }
};

class CFakeSprite : public ISprite
{
  public:
    // IMesh
    void Render() override {}
    void RenderDepth() override {}
    // IDynamicMesh
    void Transform(const CMatrix4x4* m) override {}
    void RotateBy(float x, float y, float z) override {}
    void SetPosition(float px, float py, float pz) override { x = px, y = py; }
    void SetRotation(float x, float y, float z) override {}
    CMatrix4x4* GetTransformMatrix() override { return nullptr; }
    void Translate(float x, float y, float z) override {}
    void SetScale(float x, float y, float z) override {}
    void Stub7(int) override {}
    void ComputeOBB(CObb* out) override {}
    // ISprite
    void Draw(bool batched) override { ++drawCount; }
    void RenderNow() override {}
    void SetSize(float w, float h) override { width = w, height = h; }
    void SetRotation(float radians) override { rotation = radians; }
    void SetPosition(float px, float py) override { x = px, y = py; }
    float GetWidth() override { return width; }
    float GetHeight() override { return height; }
    float GetAlpha() override { return alpha; }
    void SetAlpha(float value) override { alpha = value; }
    void GetCenter(float* cx, float* cy) override;
    void GetPosition(float* px, float* py) override { *px = x, *py = y; }
    int GetSkin() override { return 0; }
    void ScreenToLocal(int px, int py, float* u, float* v) override { *u = 0, *v = 0; }

    std::string texture;
    float x = 0, y = 0, width = 0, height = 0, rotation = 0, alpha = 1;
    int drawCount = 0;
    bool removed = false; // taken out of the scene by RemoveSprite
};

class CFakeRenderDevice : public IRenderDevice
{
  public:
    CFakeRenderDevice();
    ~CFakeRenderDevice() override;

    // Calls recorded in order (only the ones a test of the game's flow looks at).
    std::vector<std::string> calls;
    int Count(const std::string& call) const;

    // Answers and kept values.
    int initResult = 0;
    bool renderSuspended = false;
    int screenWidth = 1280;
    int screenHeight = 720;
    float fadePower = 1.0f;
    float highlightFadePower = 1.0f;
    float overlayFadePower = 1.0f;
    float grayness = 0.0f;
    bool only2D = false;
    bool joystickPresent = false;
    bool keyboardInUse = true;
    // WorldToScreen answers the point's (x, z) as pixels when set, (0, 0) otherwise.
    bool projectsXZ = false;
    bool inputBlocked = false;
    STInputState input{};
    std::vector<std::string> displayModes = {"1280 x 720"};
    std::vector<std::string> texts; // formatted PrintText / PrintTextScaled texts of all frames
    struct STPrinted
    {
        float x, y, r, g, b, a, scale;
        std::string text;
    };
    std::vector<STPrinted> printed; // every PrintTextScaled call, in order
    // Added to the fade power when it is read back (a device that stores it less exactly).
    float fadePowerReadError = 0.0f;
    int nextFontIndex = 0;
    int nextTextureIndex = 0;

    // CreateModel makes a CFakeModel (owned here) instead of returning null.
    bool makeModels = false;
    // Given to every model made: the end times of named animations, and the length of the
    // others (see CFakeModel::anyAnimationEnd).
    std::map<std::string, float> modelAnimationEnds;
    float modelAnimationSeconds = -1.0f;
    std::vector<std::unique_ptr<CFakeModel>> models; // every model made, in order
    // The model of that index, as the fake type; null when there is none.
    CFakeModel* Model(size_t index) const
    {
        return index < models.size() ? models[index].get() : nullptr;
    }
    std::vector<std::string> materials; // every GetTexturedMaterial: "name texture shader"
    int staticShadowRequests = 0;

    CFakeLightManager lightManager;
    CFakeFXManager fxManager;
    // Every camera made, in order. The game may delete some itself (counted in camerasDeleted;
    // their entries then dangle); the device deletes those it still owns.
    std::vector<CFakeCamera*> cameras;
    std::vector<CFakeCamera*> ownedCameras;
    int camerasDeleted = 0;
    std::vector<CFakeCamera*> cameraStack;
    std::vector<std::unique_ptr<CFakeSprite>> sprites; // every sprite made, in order

    // Resources.
    CModel* GetModelResource(const char* name) override;
    int LoadAnimation(const char* model, const char* animation) override;
    int LoadTexture(const char* name) override;
    // Post effects.
    void SetGrayness(float value) override { grayness = value; }
    void SetFadePower(float power) override { fadePower = power; }
    void SetHighlightFadePower(float power) override { highlightFadePower = power; }
    float GetFadePower() override { return fadePower + fadePowerReadError; }
    void SetOverlayFadePower(float power) override { overlayFadePower = power; }
    float GetOverlayFadePower() override { return overlayFadePower; }
    void EnableTVEffect(bool on) override {}
    void SetLensEffect(float cx, float cy, float radius, bool on) override {}
    void SetRadialBlur(float cx, float cy, float radius, bool on) override {}
    void SetShockWave(float cx, float cy, float time, bool on) override {}
    void SetFogOfWarEnabled(bool on) override {}
    // Life cycle and display.
    void ResetFrameInput(bool clearArrows) override;
    bool IsInitialised() override { return initialised; }
    bool IsWindowed() override { return m_bWindowed; }
    bool IsRenderSuspended() override { return renderSuspended; }
    void SuspendRender() override { renderSuspended = true; }
    void GetScreenSizeF(float* width, float* height) override;
    void GetScreenSize(int* width, int* height) override;
    void GetDisplayModes(CKvoList<CKvoString>& out) override;
    void SetResolution(int width, int height) override;
    void SetDisplayMode(const char* name) override;
    int InitGeoReferenced(int value, const char* latitude, const char* longitude,
                          void* window) override;
    int Init(int value, void* window) override;
    void CycleShadowQuality() override {}
    void ShowLoadingScreen(const char* texture) override;
    void Shutdown() override;
    void UnloadLevel() override {}
    int GetTexturedMaterial(const char* name, const char* texture, int shaderId) override;
    int GetMaterial(const char* name, int shaderId) override;
    // Input blocking, frame flags and shadows.
    void BlockInput(float seconds) override { inputBlocked = seconds > 0.0f; }
    bool IsInputBlocked() override { return inputBlocked; }
    void Set2DOnly(bool on) override { only2D = on; }
    void SetTextOverlayEnabled(bool on) override {}
    void SetStoredFlagA(bool on) override {}
    void SetShadowQuality(int level) override {}
    void SetStoredFlagB(bool on) override {}
    void SetShadowFrustum(float size, const CVector3D* direction, const CVector3D* centre) override
    {
    }
    void RestrictShadowCasters(float seconds) override {}
    // Scene objects.
    void HighlightModel(IModel* model) override {}
    void UnhighlightModel(IModel* model) override {}
    void ClearHighlights() override { calls.push_back("ClearHighlights"); }
    IModel* CreateModel(const char* file, const CVector3D* position,
                        const CVector3D* rotation) override;
    void DeleteModel(IModel* model) override;
    void DeleteSprite(IMesh* sprite) override;
    int CreateSkin(const char* texture) override { return 0; }
    ISprite* CreateSprite(float x, float y, float width, float height, const char* texture,
                          const float* colour, const float* uvRect, int tag) override;
    int CreateGrass(const CVector3D* position, float width, float height, const char* texture,
                    float uMin, float vMin, float uMax, float vMax, int blendMode) override;
    // The frame.
    int BeginScene(bool, bool, bool) override;
    void EndScene() override;
    // Debug drawing.
    void DrawWireOBB(const CObb* box) override {}
    void DrawVertices(const float* vertices, int count, const float* colour) override {}
    void DrawRay(const CRay* ray) override {}
    // View and cameras.
    CMatrix4x4* GetViewMatrix() override { return nullptr; }
    CMatrix4x4* GetWorldMatrix() override { return nullptr; }
    IFreeCamera* CreateCamera(int type) override;
    IFreeCamera* CreateFlatCamera() override;
    void PushCamera(IFreeCamera* camera) override;
    void PopCamera() override;
    IFreeCamera* GetActiveCamera() override;
    // Managers.
    ISkinManager* GetSkinManager() override { return nullptr; }
    ILightManager* GetLightManager() override { return &lightManager; }
    IFXManager* GetFXManager() override { return &fxManager; }
    // Visibility and picking.
    void GetFrustumPlanes(CPlane* out) override {}
    bool IsPointVisible(const CVector3D* point) override { return true; }
    bool IsOBBVisible(const CObb* box) override { return true; }
    void ScreenToWorld(const int* pixel, CVector3D* origin, CVector3D* direction,
                       int mode) override;
    void WorldToScreen(const CVector3D* point, int* pixelXY) override;
    // Text.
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
                    const char* format, ...) override
    {
    }
    // Scene lists.
    void RemoveSprite(IMesh* sprite) override;
    void RemoveModel(IModel* model) override;
    void AddModel(IModel* model) override;
    // Debug shapes and the immediate caches.
    void DrawWireSphere(const CVector3D* centre, float radius, const float* colour, int segments,
                        int rings) override
    {
    }
    void DrawLine(const CVector3D* a, const CVector3D* b, const float* colour) override {}
    void AddLine(const CVector3D* a, const CVector3D* b, const float* colour) override
    {
        ++lineCount;
    }
    void DrawTriangle(const CVector3D* a, const CVector3D* b, const CVector3D* c,
                      const float* colour) override
    {
    }
    void AddFilledTriangle(const CVector3D* a, const CVector3D* b, const CVector3D* c,
                           const float* colour) override
    {
        ++triangleCount;
        STFilledTriangle t{*a, *b, *c, {colour[0], colour[1], colour[2], colour[3]}};
        triangles.push_back(t);
    }
    // Pads and input.
    void SetVibration(int player, float seconds, int leftMotor, int rightMotor) override;
    void DrawWireBox(const CVector3D* position, const CVector3D* rotation, const CVector3D* size,
                     const float* colour) override
    {
    }
    void DrawWireCylinder(const CVector3D* position, const CVector3D* rotation, float radius,
                          float height, const float* colour) override
    {
    }
    STInputState* GetInputState() override { return &input; }
    void SetPolygonMode(int mode) override {}
    bool IsJoystickPresent() override { return joystickPresent; }
    bool IsKeyboardInUse() override { return keyboardInUse; }
    void SetPadCaptureMode(bool on) override { padCaptureMode = on; }
    int SavePadConfig(bool invertY) override;
    int SetPadButtons(const int* buttons, int count) override;
    // Static shadows, the shadow sphere and emergency lighting.
    void RequestStaticShadowUpdate() override { ++staticShadowRequests; }
    // Kept, and like the engine's device it asks for one update of the static shadow map.
    void SetStaticShadowsAlwaysUpdate(bool on) override
    {
        staticShadowsAlwaysUpdate = on;
        ++staticShadowRequests;
    }
    bool GetStaticShadowsAlwaysUpdate() override { return staticShadowsAlwaysUpdate; }
    bool staticShadowsAlwaysUpdate = false;
    // Null unless a test gives the device one.
    IModel* GetShadowSphere() override { return shadowSphere; }
    IModel* shadowSphere = nullptr;
    void SetEmergencyMode(bool on) override { emergencyMode = on; }
    bool IsEmergencyMode() override { return emergencyMode; }

    bool initialised = false;
    bool padCaptureMode = false;
    std::vector<int> padButtons; // the mapping last given to SetPadButtons
    bool emergencyMode = false;
    int lineCount = 0;
    int triangleCount = 0;
    // Every filled triangle added to the cache, with its corners and colour (RGBA).
    struct STFilledTriangle
    {
        CVector3D a, b, c;
        float colour[4];
    };
    std::vector<STFilledTriangle> triangles;
    int framesBegun = 0;
    int framesEnded = 0;
};
