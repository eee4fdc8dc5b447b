/*
 * The render device of headless scripted play: the fake device, drawing nothing, with the
 * engine's own parts wherever the game's behaviour depends on them. Models are the engine's
 * model objects on the built content (their animations' lengths, their posed bones and their
 * boxes), with meshes sent to a backend that stores nothing and no texture decoded; cameras
 * are the engine's, and each frame's view is set from the active one as the engine's frame
 * does, so that "in view" means what it means in the real program; and input goes through the
 * engine's input code: key messages into its key record and keyboard state, the script's pad
 * read by its pad reader, both polled when a frame begins and cleared when it ends.
 *
 * The script's key, button, stick and trigger commands arrive as the platform would deliver
 * them (IScriptInput). With `padAttached` the script's pad is the first game
 * controller from the start (as mrvn_play attaches its virtual pad), otherwise the keyboard
 * plays the pad. Run from the run folder: the engine reads its archives from there.
 */
#pragma once

#include "FakeRenderDevice.h"
#include "ScriptInput.h"

#include <memory>
#include <vector>

class CDeviceInput;
class CScriptPadBackend;

class CHeadlessPlayDevice : public CFakeRenderDevice, public IScriptInput
{
  public:
    explicit CHeadlessPlayDevice(bool padAttached);
    ~CHeadlessPlayDevice() override;

    // IScriptInput
    void Key(int virtualKey, bool extended, bool down) override;
    void PadButton(int button, bool down) override;
    void Stick(bool right, float x, float y) override;
    void Trigger(bool right, float value) override;

    // Resources and models: the engine's.
    CModel* GetModelResource(const char* name) override;
    int LoadAnimation(const char* model, const char* animation) override;
    IModel* CreateModel(const char* file, const CVector3D* position,
                        const CVector3D* rotation) override;
    void DeleteModel(IModel* model) override;
    void AddModel(IModel* model) override;
    void RemoveModel(IModel* model) override;
    void HighlightModel(IModel* model) override;
    void UnhighlightModel(IModel* model) override;
    void ClearHighlights() override;
    // Cameras and the view: the engine's.
    IFreeCamera* CreateCamera(int type) override;
    IFreeCamera* CreateFlatCamera() override;
    void PushCamera(IFreeCamera* camera) override;
    void PopCamera() override;
    IFreeCamera* GetActiveCamera() override;
    CMatrix4x4* GetViewMatrix() override;
    CMatrix4x4* GetWorldMatrix() override;
    void GetFrustumPlanes(CPlane* out) override;
    bool IsPointVisible(const CVector3D* point) override;
    bool IsOBBVisible(const CObb* box) override;
    void ScreenToWorld(const int* pixel, CVector3D* origin, CVector3D* direction,
                       int mode) override;
    void WorldToScreen(const CVector3D* point, int* pixelXY) override;
    // Input: the engine's.
    int Init(int value, void* window) override;
    STInputState* GetInputState() override;
    void ResetFrameInput(bool clearArrows) override;
    void BlockInput(float seconds) override;
    bool IsInputBlocked() override;
    bool IsJoystickPresent() override;
    bool IsKeyboardInUse() override;
    bool IsRightCtrlDown() override;
    bool IsShiftDown() override;
    // The frame: input polled and the view set up at its start, input cleared at its end.
    int BeginScene(bool a, bool b, bool c) override;
    void EndScene() override;
    // Texts are not kept: a long run prints many.
    V7R_PRINTF_LIKE(8, 9)
    int PrintText(int font, float x, float y, float r, float g, float b, const char* format,
                  ...) override;
    V7R_PRINTF_LIKE(10, 11)
    int PrintTextScaled(int font, float x, float y, float r, float g, float b, float a, float scale,
                        const char* format, ...) override;

  private:
    void SetUpView(IFreeCamera* camera);

    std::unique_ptr<CScriptPadBackend> m_pPad;
    std::unique_ptr<CDeviceInput> m_pInput;
    // The engine's cameras this device made and the game has not deleted, and the stack.
    std::vector<IFreeCamera*> m_OwnCameras;
    std::vector<IFreeCamera*> m_CameraStack;
    bool m_bAltDown = false; // either Alt key, as the key messages carry it
};
