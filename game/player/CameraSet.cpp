// The fixed camera set (see CameraSet.h).
#include "player/CameraSet.h"

#include "V7R/IRenderDevice.h"
#include "shared/maths/Vector3D.h"

namespace
{
struct STCameraPose
{
    CVector3D position;
    CVector3D direction;
};

// Three views from high above the building, looking down and along +x, and two at ground level.
const STCameraPose CAMERA_POSES[CCameraSet::CAMERA_COUNT] = {
    {CVector3D(-947.0f, 2500.0f, 876.0f), CVector3D(0.5f, -0.5f, 0.0f)},
    {CVector3D(-947.0f, 2500.0f, 876.0f), CVector3D(0.5f, -0.5f, 0.0f)},
    {CVector3D(0.0f, 0.0f, 1000.0f), CVector3D(0.0f, 0.0f, 1.0f)},
    {CVector3D(0.0f, 0.0f, 0.0f), CVector3D(0.0f, 0.0f, 1.0f)},
    {CVector3D(-947.0f, 2500.0f, 876.0f), CVector3D(0.5f, -0.5f, 0.0f)},
};
} // namespace

CCameraSet::CCameraSet()
{
    for (int i = 0; i < CAMERA_COUNT; ++i)
        cameras.At(i) = nullptr;
}

CCameraSet::~CCameraSet()
{
    for (unsigned int i = 0; i < cameras.GetCount(); ++i)
        if (int(i) != selected && cameras.At(i))
            delete cameras.At(i);
    cameras.SetSize(0);
}

void CCameraSet::Setup(IRenderDevice* pRenderDevice)
{
    renderDevice = pRenderDevice;
    if (!renderDevice)
        return;
    for (int i = 0; i < CAMERA_COUNT; ++i)
    {
        // Each camera is pushed by its creation and popped once posed.
        IFreeCamera* pCamera = renderDevice->CreateCamera(0);
        cameras.At(i) = pCamera;
        if (pCamera)
        {
            pCamera->SetPosition(&CAMERA_POSES[i].position);
            pCamera->SetDirection(&CAMERA_POSES[i].direction);
        }
        renderDevice->PopCamera();
    }
    selected = SELECTED_CAMERA;
    // Kept as it always was: this also pops what was on top before the set-up (the stack is
    // empty at start-up, so nothing).
    renderDevice->PopCamera();
    renderDevice->PushCamera(cameras.At(selected));
}
