// The camera set: camera 4 stays on the device's stack under the game camera, and at exit the
// set deletes the other four.
#include "GameHarness.h"

#include "player/CameraSet.h"

#include <gtest/gtest.h>

TEST(CameraSet, LeavesCameraFourUnderTheGameCameraAndDeletesTheOtherFourAtExit)
{
    CGameHarness game;
    ASSERT_EQ(game.device.cameraStack.size(), 2u);
    game.device.PopCamera(); // the game camera's
    CFakeCamera* pBase = game.device.cameraStack.back();
    EXPECT_EQ(pBase, game.device.cameras[CCameraSet::SELECTED_CAMERA]);
    EXPECT_EQ(pBase->position.x, -947.0f);
    EXPECT_EQ(pBase->position.y, 2500.0f);
    EXPECT_EQ(pBase->position.z, 876.0f);
    // Looking down and along +x (the device normalises what it is given).
    EXPECT_GT(pBase->direction.x, 0.0f);
    EXPECT_EQ(pBase->direction.y, -pBase->direction.x);
    EXPECT_EQ(pBase->direction.z, 0.0f);

    EXPECT_EQ(game.device.camerasDeleted, 0);
    CCameraSet::DestroyInstance();
    EXPECT_EQ(game.device.camerasDeleted, 4);
}
