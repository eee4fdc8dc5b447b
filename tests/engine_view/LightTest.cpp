// The light manager's numbering, stored and transient directions, and its limit of eight.
#include "lights/LightManager.h"

#include <gtest/gtest.h>

namespace
{

// Drives the light manager singleton through adding lights, reading their records back and
// changing their directions, also with indices that name no light. The tests count on an empty
// manager at the start, with 0 as the first index, which is why the fixture destroys the singleton
// after each test.
const float AMBIENT[4] = {0.1f, 0.2f, 0.3f, 1.0f};
const float DIFFUSE[4] = {0.9f, 0.8f, 0.7f, 1.0f};

struct LightFixture : ::testing::Test
{
    void TearDown() override { CLightManager::DestroyInstance(); }
};

} // namespace

TEST_F(LightFixture, LightsAreNumberedInOrderUpToEight)
{
    ILightManager* lights = CLightManager::GetInstance();
    const CVector3D down(0.0f, -1.0f, 0.0f);
    EXPECT_EQ(lights->AddLight(&down, AMBIENT, DIFFUSE), 0);
    EXPECT_EQ(lights->AddLight(&down, AMBIENT, DIFFUSE), 1);
    for (int n = 2; n < 8; ++n)
        EXPECT_EQ(lights->AddLight(&down, AMBIENT, DIFFUSE), n);
    // Indices 0 to 7 are taken by now, so the ninth light is refused with -1 and the count stays
    // at 8.
    EXPECT_EQ(lights->AddLight(&down, AMBIENT, DIFFUSE), -1);
    EXPECT_EQ(CLightManager::GetInstance()->GetLightCount(), 8);

    const STLight* first = CLightManager::GetInstance()->GetLight(0);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->enabled, 1);
    EXPECT_EQ(first->diffuse[2], 0.7f);
    EXPECT_EQ(first->ambient[1], 0.2f);
    EXPECT_EQ(first->specularUnused[3], 1.0f);
    EXPECT_EQ(first->direction, down);
}

TEST_F(LightFixture, TransientChangesLeaveTheStoredDirection)
{
    CLightManager* lights = CLightManager::GetInstance();
    const CVector3D start(1.0f, -1.0f, 0.0f);
    const CVector3D moved(0.0f, -1.0f, 1.0f);
    const CVector3D flash(0.0f, 0.0f, -1.0f);
    ASSERT_EQ(lights->AddLight(&start, AMBIENT, DIFFUSE), 0);
    float* stored = lights->GetLightDirection(0);
    ASSERT_NE(stored, nullptr);

    // With true as the last argument the record is left alone: it keeps (1, -1, 0) although flash
    // is (0, 0, -1).
    lights->SetLightDirection(0, &flash, true);
    EXPECT_EQ(stored[0], 1.0f);
    EXPECT_EQ(stored[1], -1.0f);

    // With false the record is rewritten in place, so the pointer fetched earlier reads the new z
    // of 1, while initialDirection keeps the direction given to AddLight.
    lights->SetLightDirection(0, &moved, false);
    EXPECT_EQ(stored[2], 1.0f);
    EXPECT_EQ(lights->GetLight(0)->initialDirection, start);

    // Later lights do not move the first one's record.
    for (int i = 0; i < 7; ++i)
        lights->AddLight(&start, AMBIENT, DIFFUSE);
    EXPECT_EQ(lights->GetLightDirection(0), stored);
}

TEST_F(LightFixture, NumbersThatNameNoLight)
{
    CLightManager* lights = CLightManager::GetInstance();
    const CVector3D v(0.0f, 1.0f, 0.0f);
    // No light exists yet, so even index 0 must be ignored.
    lights->SetLightDirection(0, &v, false);
    lights->SetLightDirection(-1, &v, true);
    EXPECT_EQ(lights->GetLightDirection(0), nullptr);
    EXPECT_EQ(lights->GetLightDirection(-3), nullptr);
    EXPECT_EQ(lights->GetLight(8), nullptr);
    lights->AddLight(&v, AMBIENT, DIFFUSE);
    // One light makes 0 the only valid index; 1 is the first unused one.
    EXPECT_EQ(lights->GetLightDirection(1), nullptr);
}
