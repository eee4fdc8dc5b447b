// The render device of headless scripted play (see HeadlessPlayDevice.h).
#include "HeadlessPlayDevice.h"

#include "NullModelBackends.h"

#include "cameras/EditorCamera.h"
#include "cameras/FlatCamera.h"
#include "cameras/FreeCamera.h"
#include "device/V7REngineOGL.h"
#include "input/DeviceInput.h"
#include "input/GamepadManager.h"
#include "input/KeyboardState.h"
#include "input/PadBackend.h"
#include "models/ModelManager.h"
#include "platform/Platform.h"
#include "scene/SceneRegistry.h"
#include "shared/Timer.h"
#include "shared/maths/Obb.h"

#include <algorithm>
#include <cmath>

// The script's pad as the platform reads a game controller, and what the input code asks of
// the machine besides: the frame's length and the left Alt key.
class CScriptPadBackend : public IPadBackend, public IInputEnvironment
{
  public:
    explicit CScriptPadBackend(bool attached) : m_bAttached(attached) {}

    bool ReadPad(int user, STSysPadState* out) override
    {
        *out = user == 0 && m_bAttached ? state : STSysPadState{};
        return user == 0 && m_bAttached;
    }
    void SetPadVibration(int, uint16_t, uint16_t) override {}
    bool OpenJoystick() override { return false; }
    ESysJoystickResult PollJoystick() override { return SYS_JOYSTICK_FAILED; }
    ESysJoystickResult AcquireJoystick() override { return SYS_JOYSTICK_FAILED; }
    bool ReadJoystick(STSysJoystickState* out) override
    {
        *out = STSysJoystickState{};
        return false;
    }
    void CloseJoystick() override {}

    // The stored frame time: GetDelta would wait out a minimum frame time here.
    float GetFrameTime() override { return CTimer::GetInstance().m_fDelta.load(); }
    bool IsLeftAltDown() override { return leftAltDown; }

    STSysPadState state{};
    bool leftAltDown = false;

  private:
    bool m_bAttached;
};

namespace
{
// A camera's place on its device's list of the cameras it made.
class CCameraListing
{
  public:
    explicit CCameraListing(std::vector<IFreeCamera*>* pOwner) : m_pOwner(pOwner) {}
    virtual ~CCameraListing() = default;
    void Forget() { m_pOwner = nullptr; }

  protected:
    std::vector<IFreeCamera*>* m_pOwner;
};

// The engine's cameras, each taking itself off its device's list when the game deletes it.
template <class TCamera> class CListedCamera : public TCamera, public CCameraListing
{
  public:
    explicit CListedCamera(std::vector<IFreeCamera*>* pOwner) : CCameraListing(pOwner) {}
    ~CListedCamera() override
    {
        if (m_pOwner)
            std::erase(*m_pOwner, static_cast<IFreeCamera*>(this));
    }
};

// The platform's button bits of the pad's buttons, in EPadButton order.
constexpr uint16_t PAD_BITS[PAD_BUTTON_COUNT] = {
    SYS_PAD_X,
    SYS_PAD_Y,
    SYS_PAD_A,
    SYS_PAD_B,
    SYS_PAD_LEFT_SHOULDER,
    SYS_PAD_RIGHT_SHOULDER,
    SYS_PAD_START,
    SYS_PAD_BACK,
    SYS_PAD_DPAD_UP,
    SYS_PAD_DPAD_DOWN,
    SYS_PAD_DPAD_RIGHT,
    SYS_PAD_DPAD_LEFT,
};

// -1..1 as the controller's axis reads it (the virtual pad's own scaling).
int16_t StickAxis(float value)
{
    return static_cast<int16_t>(std::lround(std::clamp(value, -1.0f, 1.0f) * 32767.0f));
}

// 0..1 as the platform's trigger byte reads the controller's 0..32767.
uint8_t TriggerByte(float value)
{
    const long axis = std::lround(std::clamp(value, 0.0f, 1.0f) * 32767.0f);
    return static_cast<uint8_t>(axis >> 7);
}

CViewProjection& EngineView()
{
    return CV7REngineOGL::GetInstance()->GetViewProjection();
}
} // namespace

CHeadlessPlayDevice::CHeadlessPlayDevice(bool padAttached)
    : m_pPad(std::make_unique<CScriptPadBackend>(padAttached)),
      m_pInput(std::make_unique<CDeviceInput>(m_pPad.get()))
{
    UseNullModelBackends();
    m_pInput->SetPadBackend(m_pPad.get());
}

CHeadlessPlayDevice::~CHeadlessPlayDevice()
{
    m_pInput->Shutdown();
    m_pInput.reset();
    // The engine's input and scene singletons start afresh with the next device.
    CKeyboardState::DestroyInstance();
    CGamepadManager::DestroyInstance();
    CSceneRegistry::DestroyInstance();
    // What the game did not delete is the device's.
    for (IFreeCamera* camera : std::vector<IFreeCamera*>(m_OwnCameras))
    {
        dynamic_cast<CCameraListing*>(camera)->Forget();
        delete camera;
    }
}

void CHeadlessPlayDevice::Key(int virtualKey, bool extended, bool down)
{
    // As the platform turns a key event into a window message: Alt itself, F10 and every key
    // while Alt is held are system keys, which the input code leaves alone.
    if (virtualKey == SYS_VK_MENU)
    {
        m_bAltDown = down;
        if (!extended)
            m_pPad->leftAltDown = down;
    }
    const bool system = virtualKey == SYS_VK_MENU || virtualKey == SYS_VK_F10 || m_bAltDown;
    intptr_t flags = 1;
    if (extended)
        flags |= SYS_KEY_EXTENDED;
    if (m_bAltDown)
        flags |= SYS_KEY_ALT_DOWN;
    if (!down)
        flags |= SYS_KEY_WAS_DOWN | SYS_KEY_RELEASED;
    const unsigned int message = down ? (system ? SYS_WM_SYSKEYDOWN : SYS_WM_KEYDOWN)
                                      : (system ? SYS_WM_SYSKEYUP : SYS_WM_KEYUP);
    m_pInput->HandleInputMessage(-1, message, static_cast<uintptr_t>(virtualKey), flags);
}

void CHeadlessPlayDevice::PadButton(int button, bool down)
{
    if (button < 0 || button >= PAD_BUTTON_COUNT)
        return;
    if (down)
        m_pPad->state.buttons |= PAD_BITS[button];
    else
        m_pPad->state.buttons &= static_cast<uint16_t>(~PAD_BITS[button]);
}

void CHeadlessPlayDevice::Stick(bool right, float x, float y)
{
    (right ? m_pPad->state.thumbRX : m_pPad->state.thumbLX) = StickAxis(x);
    (right ? m_pPad->state.thumbRY : m_pPad->state.thumbLY) = StickAxis(y);
}

void CHeadlessPlayDevice::Trigger(bool right, float value)
{
    (right ? m_pPad->state.rightTrigger : m_pPad->state.leftTrigger) = TriggerByte(value);
}

CModel* CHeadlessPlayDevice::GetModelResource(const char* name)
{
    return CModelManager::GetInstance()->GetModel(name);
}

int CHeadlessPlayDevice::LoadAnimation(const char* model, const char* animation)
{
    return CModelManager::GetInstance()->LoadAnimation(model, animation);
}

IModel* CHeadlessPlayDevice::CreateModel(const char* file, const CVector3D* position,
                                         const CVector3D* rotation)
{
    return CSceneRegistry::GetInstance()->CreateModel(file, position, rotation);
}

void CHeadlessPlayDevice::DeleteModel(IModel* model)
{
    CSceneRegistry::GetInstance()->DeleteModel(model);
}

void CHeadlessPlayDevice::AddModel(IModel* model)
{
    CSceneRegistry::GetInstance()->AddModel(model);
}

void CHeadlessPlayDevice::RemoveModel(IModel* model)
{
    if (model)
        CSceneRegistry::GetInstance()->RemoveModel(model);
}

void CHeadlessPlayDevice::HighlightModel(IModel* model)
{
    CSceneRegistry::GetInstance()->AddHighlight(model);
}

void CHeadlessPlayDevice::UnhighlightModel(IModel* model)
{
    CSceneRegistry::GetInstance()->RemoveHighlight(model);
}

void CHeadlessPlayDevice::ClearHighlights()
{
    CSceneRegistry::GetInstance()->ClearHighlights();
}

IFreeCamera* CHeadlessPlayDevice::CreateCamera(int type)
{
    // Type 1 is the level editor's camera; every other type a free camera.
    IFreeCamera* camera =
        type == 1 ? static_cast<IFreeCamera*>(new CListedCamera<CEditorCamera>(&m_OwnCameras))
                  : static_cast<IFreeCamera*>(new CListedCamera<CFreeCamera>(&m_OwnCameras));
    m_OwnCameras.push_back(camera);
    PushCamera(camera);
    return camera;
}

IFreeCamera* CHeadlessPlayDevice::CreateFlatCamera()
{
    IFreeCamera* camera = new CListedCamera<CFlatCamera>(&m_OwnCameras);
    m_OwnCameras.push_back(camera);
    PushCamera(camera);
    return camera;
}

void CHeadlessPlayDevice::PushCamera(IFreeCamera* camera)
{
    m_CameraStack.push_back(camera);
}

void CHeadlessPlayDevice::PopCamera()
{
    // The camera taken off is not deleted: it is the caller's again.
    if (!m_CameraStack.empty())
        m_CameraStack.pop_back();
}

IFreeCamera* CHeadlessPlayDevice::GetActiveCamera()
{
    return m_CameraStack.empty() ? nullptr : m_CameraStack.back();
}

CMatrix4x4* CHeadlessPlayDevice::GetViewMatrix()
{
    return EngineView().GetViewMatrix();
}

CMatrix4x4* CHeadlessPlayDevice::GetWorldMatrix()
{
    return EngineView().GetWorldMatrix();
}

void CHeadlessPlayDevice::GetFrustumPlanes(CPlane* out)
{
    EngineView().GetFrustumPlanes(out);
}

bool CHeadlessPlayDevice::IsPointVisible(const CVector3D* point)
{
    return EngineView().IsPointVisible(*point);
}

bool CHeadlessPlayDevice::IsOBBVisible(const CObb* box)
{
    // The engine's models ask the engine's device; both read the one view.
    return CV7REngineOGL::GetInstance()->IsOBBVisible(box);
}

void CHeadlessPlayDevice::ScreenToWorld(const int* pixel, CVector3D* origin, CVector3D* direction,
                                        int mode)
{
    EngineView().ScreenToWorld(pixel, *origin, *direction, mode);
}

void CHeadlessPlayDevice::WorldToScreen(const CVector3D* point, int* pixelXY)
{
    EngineView().WorldToScreen(*point, pixelXY);
}

int CHeadlessPlayDevice::Init(int value, void* window)
{
    const int result = CFakeRenderDevice::Init(value, window);
    m_pInput->Init(nullptr);
    // The view as the engine's start-up leaves it (its GL calls do nothing without a context).
    CViewProjection& view = EngineView();
    view.SetViewport(screenWidth, screenHeight);
    view.SetClipPlanes(1.0f, 50000.0f);
    CMatrix4x4 identity;
    identity.Identity();
    view.SetWorld(identity);
    view.SetView(CVector3D(1.0f, 0.0f, 0.0f), CVector3D(0.0f, 1.0f, 0.0f),
                 CVector3D(0.0f, 0.0f, 1.0f), CVector3D(0.0f, 0.0f, 10.0f));
    return result;
}

STInputState* CHeadlessPlayDevice::GetInputState()
{
    return m_pInput->GetInputState();
}

void CHeadlessPlayDevice::ResetFrameInput(bool clearArrows)
{
    m_pInput->ResetFrameInput(clearArrows);
}

void CHeadlessPlayDevice::BlockInput(float seconds)
{
    m_pInput->BlockInput(seconds);
}

bool CHeadlessPlayDevice::IsInputBlocked()
{
    return m_pInput->IsInputBlocked();
}

bool CHeadlessPlayDevice::IsJoystickPresent()
{
    return m_pInput->IsJoystickPresent();
}

bool CHeadlessPlayDevice::IsKeyboardInUse()
{
    return m_pInput->IsKeyboardInUse();
}

bool CHeadlessPlayDevice::IsRightCtrlDown()
{
    return m_pInput->IsRightCtrlDown();
}

bool CHeadlessPlayDevice::IsShiftDown()
{
    return m_pInput->IsShiftDown();
}

void CHeadlessPlayDevice::SetUpView(IFreeCamera* camera)
{
    CViewProjection& view = EngineView();
    view.SetClipPlanes(1.0f, 50000.0f);
    view.SetProjectionMode(camera->m_nProjectionMode);
    CVector3D right, up, direction, position;
    camera->GetViewVectors(&right, &up, &direction, &position);
    view.SetView(right, up, direction, position);
    view.SetZoom(camera->GetZoom());
}

int CHeadlessPlayDevice::BeginScene(bool a, bool b, bool c)
{
    m_pInput->PollInput();
    // The game keeps a camera on the stack; without one the frame keeps the last view.
    if (IFreeCamera* camera = GetActiveCamera())
        SetUpView(camera);
    ++framesBegun;
    return 0;
}

void CHeadlessPlayDevice::EndScene()
{
    ++framesEnded;
    m_pInput->ResetFrameInput(false);
    if (IFreeCamera* camera = GetActiveCamera())
        EngineView().SetProjectionMode(camera->m_nProjectionMode);
}

int CHeadlessPlayDevice::PrintText(int, float, float, float, float, float, const char*, ...)
{
    return 0;
}

int CHeadlessPlayDevice::PrintTextScaled(int, float, float, float, float, float, float, float,
                                         const char*, ...)
{
    return 0;
}
