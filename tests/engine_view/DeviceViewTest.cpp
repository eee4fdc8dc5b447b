// Cameras made and stacked by the device, and the device's view questions answered from the
// active camera (headless: no window, GL calls do nothing).
#include "cameras/EditorCamera.h"
#include "cameras/FlatCamera.h"
#include "cameras/FreeCamera.h"
#include "device/V7REngineOGL.h"
#include "shared/maths/Obb.h"

#include <gtest/gtest.h>

namespace
{

struct DeviceView : ::testing::Test
{
    void SetUp() override
    {
        device = CV7REngineOGL::GetInstance();
        device->GetViewProjection().SetViewport(1600, 900);
    }
    void TearDown() override { CV7REngineOGL::DestroyInstance(); }

    CV7REngineOGL* device = nullptr;
};

} // namespace

TEST_F(DeviceView, CamerasAreMadeByKindAndStacked)
{
    IFreeCamera* free = device->CreateCamera(0);
    EXPECT_NE(dynamic_cast<CFreeCamera*>(free), nullptr);
    EXPECT_EQ(dynamic_cast<CEditorCamera*>(free), nullptr);
    EXPECT_EQ(device->GetActiveCamera(), free);

    IFreeCamera* editor = device->CreateCamera(1);
    EXPECT_NE(dynamic_cast<CEditorCamera*>(editor), nullptr);
    EXPECT_EQ(editor->m_nProjectionMode, 0);
    EXPECT_EQ(device->GetActiveCamera(), editor);

    IFreeCamera* other = device->CreateCamera(7);
    EXPECT_EQ(dynamic_cast<CEditorCamera*>(other), nullptr);

    IFreeCamera* flat = device->CreateFlatCamera();
    EXPECT_NE(dynamic_cast<CFlatCamera*>(flat), nullptr);
    EXPECT_EQ(flat->m_nProjectionMode, 2);
    EXPECT_EQ(device->GetActiveCamera(), flat);

    // Popping hands the camera back to the caller; the one below is active again.
    device->PopCamera();
    EXPECT_EQ(device->GetActiveCamera(), other);
    delete flat;
    // The shutdown deletes the three still on the stack (the sanitizer build checks it).
}

TEST_F(DeviceView, ViewQuestionsFollowTheActiveCamera)
{
    IFreeCamera* camera = device->CreateCamera(0);
    const CVector3D position(50.0f, 10.0f, -300.0f);
    const CVector3D direction(0.3f, -0.2f, 1.0f);
    camera->SetPosition(&position);
    camera->SetDirection(&direction);
    device->SetClipPlanes(1.0f, 50000.0f);
    device->GetViewProjection().SetProjectionMode(camera->m_nProjectionMode);
    device->SetViewFromCamera(camera);

    const CVector3D ahead = position + *camera->GetDirection() * 400.0f;
    int pixel[2];
    device->WorldToScreen(&ahead, pixel);
    // Within the rounding of the camera's axes, truncated toward zero.
    EXPECT_NEAR(pixel[0], 800, 1);
    EXPECT_NEAR(pixel[1], 450, 1);
    EXPECT_TRUE(device->IsPointVisible(&ahead));
    const CVector3D behind = position - *camera->GetDirection() * 400.0f;
    EXPECT_FALSE(device->IsPointVisible(&behind));

    const int centre[2] = {800, 450};
    CVector3D origin, ray;
    device->ScreenToWorld(centre, &origin, &ray, 3);
    EXPECT_NEAR(ray.x, camera->GetDirection()->x, 1e-5f);
    EXPECT_NEAR(ray.y, camera->GetDirection()->y, 1e-5f);
    EXPECT_NEAR(ray.z, camera->GetDirection()->z, 1e-5f);
    EXPECT_NEAR(origin.x, position.x, 1e-3f);

    // Boxes: one across the near plane is visible, one wholly behind is not.
    auto box = [&](const CVector3D& centreOfBox, float extent)
    {
        CObb b;
        b.axis[0].Set(1, 0, 0);
        b.axis[1].Set(0, 1, 0);
        b.axis[2].Set(0, 0, 1);
        b.extent[0] = b.extent[1] = b.extent[2] = extent;
        b.centre = centreOfBox;
        return b;
    };
    const CObb straddling = box(position + *camera->GetDirection() * 1.0f, 5.0f);
    const CObb outside = box(behind, 5.0f);
    EXPECT_TRUE(device->IsOBBVisible(&straddling));
    EXPECT_FALSE(device->IsOBBVisible(&outside));
}
