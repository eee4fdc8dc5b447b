// The world's frame on the fake device: a fade of no length, the title card that shrinks and
// fades only during play, the play clock of the scene step, and the clean-up request of the
// update.
#include "world/GameWorld.h"

#include "GameHarness.h"
#include "app/GameModeBase.h"
#include "gui/GUIButton.h"
#include "entities/BaseEntity.h"
#include "floor/Scenario.h"

#include <gtest/gtest.h>

#include <cmath>

namespace
{
// Drives the world singleton one call at a time on the harness's fake device, so that each test
// sees the effect of a single step. A test sets fields of the world or device by hand, calls a
// fade, scene, banner or whole-world update with a chosen frame time, then compares the fields.
// The harness is a member, so it is built before SetUp fetches the world. A scenario that lives on
// a test's stack must be taken out of the world before the test returns.
class WorldFrameTest : public ::testing::Test
{
  protected:
    void SetUp() override { world = CGameWorld::GetInstance(); }

    // Assigns the mode pointer directly from the world's own list. A name that matches nothing
    // leaves the previous mode current and reports no failure.
    void MakeCurrent(const char* pszMode)
    {
        for (auto* pNode = world->gameModes.GetHead(); pNode; pNode = pNode->next)
            if (pNode->value->GetName() == pszMode)
                world->currentMode = pNode->value;
    }

    CGameHarness game;
    CGameWorld* world = nullptr;
};
} // namespace

TEST_F(WorldFrameTest, AFadeOfNoLengthLandsOnItsTargetAtOnce)
{
    // Dividing a step by a length of zero would give NaN for 0.0 and infinity for 0.1, so both
    // steps are tried.
    for (float dt : {0.0f, 0.1f})
    {
        game.device.fadePower = 1.0f;
        world->StartFade(0.0f, 0.0f, true);
        world->UpdateFade(dt);
        EXPECT_EQ(game.device.fadePower, 0.0f) << dt;
        EXPECT_EQ(game.device.overlayFadePower, 0.0f) << dt;
        EXPECT_FALSE(std::isnan(game.device.highlightFadePower)) << dt;
        EXPECT_FALSE(world->IsFading());
    }
}

TEST_F(WorldFrameTest, IsFadingOutOnlyWhileThePowerIsAboveTheTarget)
{
    // Power 1 with target 0 counts as fading out; power 0 with target 1 is still a fade, but in
    // the other direction.
    game.device.fadePower = 1.0f;
    world->StartFade(0.0f, 1.0f, false);
    EXPECT_TRUE(world->IsFadingOut());
    game.device.fadePower = 0.0f;
    world->StartFade(1.0f, 1.0f, false);
    EXPECT_TRUE(world->IsFading());
    EXPECT_FALSE(world->IsFadingOut());
    FadeScreenOut(); // the power is 0 already: nothing changes
    EXPECT_EQ(world->fadeTarget, 1.0f);
    FadeScreenIn();
    EXPECT_EQ(world->fadeTarget, 1.0f);
    // The target was 1 before FadeScreenIn too, so the duration is compared as well.
    EXPECT_EQ(world->fadeDuration, CGameWorld::SCREEN_FADE_SECONDS);
}

TEST_F(WorldFrameTest, ThePlayClockRunsWithTheSceneStepAtFullFrameTime)
{
    CScenario floor;
    world->currentScenario = &floor;
    world->timeScale = 0.25f; // the game-over slow motion
    const double start = world->playSeconds;
    for (int i = 0; i < 3; ++i)
        world->UpdateScene(0.5f);
    // Three steps of 0.5 add 1.5 seconds; scaled by 0.25 they would add only 0.375.
    EXPECT_DOUBLE_EQ(world->playSeconds, start + 1.5);
    world->Update(0.5f); // the world's own update outside the scene step leaves it
    EXPECT_DOUBLE_EQ(world->playSeconds, start + 1.5);
    // The scenario is a local, so the world must let go of it before it is destroyed.
    world->currentScenario = nullptr;
    world->timeScale = 1.0f;
}

TEST_F(WorldFrameTest, TheTitleCardFadesOnlyDuringPlay)
{
    CGUIButton* pTitle = world->titleCard;
    CGUIButton* pBlack = world->blackScreen;
    ASSERT_NE(pTitle, nullptr);
    ASSERT_NE(pBlack, nullptr);
    pTitle->m_fAlpha = pTitle->m_fAlphaTarget = 1.0f;
    pTitle->SetVisible(true);
    const float fWidth = pTitle->m_vSize.x;
    const float fHeight = pTitle->m_vSize.z;

    MakeCurrent("INGAMEMENU");
    world->UpdateBanner(1.0f);
    EXPECT_EQ(pTitle->m_fAlphaTarget, 1.0f);
    EXPECT_EQ(pTitle->m_vSize.x, fWidth);
    EXPECT_EQ(pBlack->m_fAlphaTarget, 1.0f);

    MakeCurrent("INGAME");
    world->UpdateBanner(1.0f);
    const float fAspect = 1280.0f / 720.0f;
    EXPECT_FLOAT_EQ(pTitle->m_fAlphaTarget, 0.75f);
    EXPECT_FLOAT_EQ(pTitle->m_fAlpha, 0.75f);
    EXPECT_FLOAT_EQ(pBlack->m_fAlphaTarget, 0.5f);
    // The width loses less than the height to keep the picture's shape: on 1280 by 720, 0.025 /
    // 1.7778 of the width and 0.025 of the height are both 18 pixels.
    EXPECT_FLOAT_EQ(pTitle->m_vSize.x, fWidth - 0.025f / fAspect);
    EXPECT_FLOAT_EQ(pTitle->m_vSize.z, fHeight - 0.025f);
    // It stays centred.
    EXPECT_FLOAT_EQ(pTitle->m_vPosition.x + pTitle->m_vSize.x / 2.0f, 0.5f);
    EXPECT_FLOAT_EQ(pTitle->m_vPosition.z + pTitle->m_vSize.z / 2.0f, 0.5f);

    // The title target goes from 0.75 to 0 in three steps of 0.25. The black screen reaches 0
    // after the first and must stay there, not turn negative.
    for (int i = 0; i < 3; ++i)
        world->UpdateBanner(1.0f);
    EXPECT_EQ(pTitle->m_fAlphaTarget, 0.0f);
    EXPECT_EQ(pBlack->m_fAlphaTarget, 0.0f);
    EXPECT_FALSE(pTitle->m_bVisible);
    EXPECT_FALSE(pBlack->m_bVisible);
    const float fDone = pTitle->m_vSize.x;
    world->UpdateBanner(1.0f); // nothing more once it has faded
    EXPECT_EQ(pTitle->m_vSize.x, fDone);
}

TEST_F(WorldFrameTest, CleanUpKillsWhatTheFloorFilesDidNotBring)
{
    CScenario* pFloor = new CScenario();
    world->scenariosByName.Add("floor0.ssd", pFloor); // the world deletes it
    world->currentScenario = pFloor;
    CBaseEntity* pLoaded = new CBaseEntity();
    pLoaded->name = "desk_a";
    pLoaded->fromFloorFile = true;
    CBaseEntity* pSpawned = new CBaseEntity();
    pSpawned->name = "zombie_a";
    world->AddEntity(pLoaded);
    world->AddEntity(pSpawned);
    // AddEntity only queues an entity; this update of no length registers both, so the lookup
    // below can find them.
    world->Update(0.0f); // registers both
    ASSERT_EQ(world->FindEntity("zombie_a", false), pSpawned);

    // Killed, then deleted by the same update; the floor's own entity is left alone.
    world->cleanupRequested = true;
    world->Update(0.0f);
    EXPECT_FALSE(world->cleanupRequested);
    // The spawned entity is deleted by now, so it is looked up by name and its pointer is not
    // followed.
    EXPECT_EQ(world->FindEntity("zombie_a", true), nullptr);
    EXPECT_EQ(pFloor->entitiesByName.Find("zombie_a"), nullptr);
    EXPECT_FALSE(pLoaded->killed);
    EXPECT_EQ(world->FindEntity("desk_a", false), pLoaded);
}
