// The render device's own slots, headless: the camera stack, the shadow levels, the
// post-effect parameters, the slots that ignore null, and what the shutdown leaves behind.
#include "TestCamera.h"

#include "device/V7REngineOGL.h"
#include "fx/FXManager.h"
#include "scene/SceneRegistry.h"
#include "settings/EngineSettings.h"
#include "shaders/ShaderManager.h"
#include "skins/SkinManager.h"

#include <gtest/gtest.h>

namespace
{

class DeviceContract : public ::testing::Test
{
  protected:
    void SetUp() override { m_pDevice = CV7REngineOGL::GetInstance(); }
    void TearDown() override { CV7REngineOGL::DestroyInstance(); }

    CV7REngineOGL* m_pDevice = nullptr;
};

TEST_F(DeviceContract, CameraStackKeepsTheLastPushedActiveAndNeverDeletesAPoppedCamera)
{
    EXPECT_EQ(m_pDevice->GetActiveCamera(), nullptr);
    m_pDevice->PopCamera(); // harmless on an empty stack
    EXPECT_EQ(m_pDevice->GetActiveCamera(), nullptr);

    int destroyed = 0;
    CTestCamera* first = new CTestCamera(&destroyed);
    CTestCamera second(&destroyed);
    m_pDevice->PushCamera(first);
    m_pDevice->PushCamera(&second);
    EXPECT_EQ(m_pDevice->GetActiveCamera(), &second);
    m_pDevice->PopCamera();
    EXPECT_EQ(m_pDevice->GetActiveCamera(), first);
    EXPECT_EQ(destroyed, 0);

    // The same camera twice: still active after one pop.
    m_pDevice->PushCamera(first);
    m_pDevice->PushCamera(first);
    m_pDevice->PopCamera();
    EXPECT_EQ(m_pDevice->GetActiveCamera(), first);
}

TEST_F(DeviceContract, ShutdownDeletesEachStackedCameraOnceAndEmptiesTheStack)
{
    int destroyed = 0;
    CTestCamera* twice = new CTestCamera(&destroyed);
    CTestCamera* once = new CTestCamera(&destroyed);
    m_pDevice->PushCamera(twice);
    m_pDevice->PushCamera(once);
    m_pDevice->PushCamera(twice);
    m_pDevice->Shutdown();
    EXPECT_EQ(destroyed, 2);
    EXPECT_EQ(m_pDevice->GetActiveCamera(), nullptr);
}

TEST_F(DeviceContract, CycleShadowQualityWrapsAboveFourAndLeavesTheDeviceLevel)
{
    m_pDevice->SetShadowQuality(3);
    const int expected[] = {4, 0, 1, 2, 3, 4, 0};
    for (int level : expected)
    {
        m_pDevice->CycleShadowQuality();
        EXPECT_EQ(CEngineSettings::GetInstance()->m_nShadowLevel, level);
    }
    // Only the settings move; the device's copy (which HasShadows reads) stays at 3.
    EXPECT_TRUE(m_pDevice->HasShadows());
    EXPECT_EQ(m_pDevice->GetDeviceShadowLevel(), 3);
}

TEST_F(DeviceContract, LensAndBlurRadiiAreNeverNegative)
{
    struct
    {
        float given;
        float stored;
    } cases[] = {{-2.0f, 0.0f}, {-0.0001f, 0.0f}, {0.0f, 0.0f}, {0.25f, 0.25f}, {3.0f, 3.0f}};
    const STPostEffectParams& p = CShaderManager::GetInstance()->m_PostEffects;
    for (const auto& c : cases)
    {
        m_pDevice->SetLensEffect(0.5f, 0.25f, c.given, true);
        m_pDevice->SetRadialBlur(0.1f, 0.2f, c.given, true);
        EXPECT_EQ(p.lensRadius, c.stored) << c.given;
        EXPECT_EQ(p.blurRadius, c.stored) << c.given;
    }
    EXPECT_EQ(p.lensCentreX, 0.5f);
    EXPECT_EQ(p.lensCentreY, 0.25f);
    EXPECT_TRUE(p.lensOn);
    // The shock-wave time is not a radius: a negative one is kept.
    m_pDevice->SetShockWave(0.5f, 0.5f, -1.0f, true);
    EXPECT_EQ(p.shockTime, -1.0f);
}

TEST_F(DeviceContract, SceneListSlotsIgnoreNull)
{
    m_pDevice->RemoveSprite(nullptr);
    m_pDevice->RemoveModel(nullptr);
    m_pDevice->AddModel(nullptr);
    EXPECT_FALSE(CSceneRegistry::HasInstance());
}

TEST_F(DeviceContract, FlagsAndBaseBodies)
{
    EXPECT_EQ(m_pDevice->m_nFirstActiveMouse, -1);
    EXPECT_EQ(m_pDevice->m_nSecondActiveMouse, -1);
    EXPECT_FALSE(m_pDevice->IsInitialised());
    EXPECT_FALSE(m_pDevice->IsInputBlocked());

    m_pDevice->SetStoredFlagA(true);
    m_pDevice->SetStoredFlagB(false);
    EXPECT_TRUE(m_pDevice->GetStoredFlagA());
    EXPECT_TRUE(CEngineSettings::GetInstance()->m_bStoredFlagA);
    EXPECT_FALSE(m_pDevice->GetStoredFlagB());

    m_pDevice->SetStaticShadowsAlwaysUpdate(true);
    EXPECT_TRUE(m_pDevice->GetStaticShadowsAlwaysUpdate());
    EXPECT_TRUE(m_pDevice->IsStaticShadowUpdateRequested());

    m_pDevice->BlockInput(0.5f);
    EXPECT_TRUE(m_pDevice->IsInputBlocked());
    EXPECT_EQ(m_pDevice->GetInputState()->players[1].rawJoystickButton, -1);
}

TEST_F(DeviceContract, AfterShutdownEveryManagerGetterStartsAfresh)
{
    m_pDevice->SetShadowQuality(2);
    m_pDevice->SetGrayness(0.5f);
    m_pDevice->GetSkinManager();
    m_pDevice->GetFXManager();
    m_pDevice->Shutdown();
    EXPECT_FALSE(CEngineSettings::HasInstance());
    EXPECT_FALSE(CShaderManager::HasInstance());
    EXPECT_FALSE(CSkinManager::HasInstance());
    EXPECT_FALSE(CFXManager::HasInstance());
    EXPECT_EQ(CShaderManager::GetInstance()->m_PostEffects.grayness, 0.0f);
    EXPECT_EQ(CEngineSettings::GetInstance()->m_nShadowLevel, 0);
    // A second shutdown finds nothing left to delete.
    m_pDevice->Shutdown();
}

} // namespace

namespace
{

// Without OpenGL 2.0 (here: without any context) the program cannot go on, and says so; the
// end is a failure, not the ordinary status 0.
TEST(ShaderManagerStart, WithoutOpenGL20TheProgramEndsWithAMessageAndAFailure)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(CShaderManager::GetInstance()->LoadPrograms(), ::testing::ExitedWithCode(1),
                "Your graphics card does not support OpenGL 2.0!");
}

} // namespace
