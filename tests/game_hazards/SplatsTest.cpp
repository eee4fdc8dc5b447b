/*
 * Splats: a floor splat's growth, shrinking and culling out of view, its short life while the
 * building blows up, its reset on reuse from the pool, and the bloody footsteps; the wall
 * splat's run and culling; the whisky splat kept during sequences and the whisky fire.
 */
#include "HazardTestKit.h"
#include "TestClock.h"
#include "props/Decor.h"
#include "props/PooledEffects.h"
#include "supply/EntityPool.h"
#include <V7R/RenderValues.h>

namespace
{

class Splats : public HazardTest
{
  protected:
    // Pooled splats belong to the world and can outlive the fixture's models, so their model
    // pointers are cleared first.
    void TearDown() override
    {
        for (CBaseEntity* pSplat : pooled)
            pSplat->model = nullptr;
        HazardTest::TearDown();
    }

    // A floor splat from the world's pool, with a model that answers the view test.
    CFloorSplat* SpawnSplat(const CVector3D& at = CVector3D(0.0f, 0.0f, 0.0f))
    {
        CFloorSplat* pSplat = world->SpawnFloorSplat(at);
        if (pSplat)
        {
            pSplat->model = NewModel();
            pooled.push_back(pSplat);
        }
        return pSplat;
    }
    // The cast is unchecked, so this fits only entities whose model came from NewModel.
    CRecordingModel* ModelOf(CBaseEntity* pEntity)
    {
        return static_cast<CRecordingModel*>(pEntity->model);
    }

    std::vector<CBaseEntity*> pooled;
};
} // namespace

TEST_F(Splats, AFloorSplatGrowsToFullSizeInAboutASecondAndShrinksAfterThreeQuartersOfItsLife)
{
    CFloorSplat* pSplat = SpawnSplat();
    ASSERT_NE(pSplat, nullptr);
    // Full size is 3, reached between 1.0 and 1.2 seconds.
    Run(pSplat, 1.0f);
    EXPECT_LT(pSplat->scale.x, 3.0f);
    Run(pSplat, 0.2f);
    EXPECT_GE(pSplat->scale.x, 3.0f);
    EXPECT_FLOAT_EQ(pSplat->scale.x, pSplat->scale.z);
    const float full = pSplat->scale.x;
    // With the ordinary life of 100 seconds, shrinking starts at 75. This run ends at 74.2, still
    // at full size, the next at 76.2, already smaller, and the last at 80.2, when the splat is
    // gone.
    Run(pSplat, 73.0f);
    EXPECT_FLOAT_EQ(pSplat->scale.x, full);
    Run(pSplat, 2.0f);
    EXPECT_LT(pSplat->scale.x, full);
    EXPECT_FALSE(pSplat->killed);
    Run(pSplat, 4.0f);
    EXPECT_TRUE(pSplat->killed) << "shrunk below nothing";
}

TEST_F(Splats, OnlyASeenSplatOfOrdinaryLifetimeIsCulledTenSecondsAfterLeavingTheView)
{
    // The second and third cases each change one thing: a splat that was never in view, and one
    // with a longer life, both stay.
    struct Case
    {
        bool seenFirst;
        float lifetime;
        bool culled;
    } cases[] = {{true, 100.0f, true}, {false, 100.0f, false}, {true, 1000.0f, false}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(std::to_string(c.seenFirst) + " " + std::to_string(c.lifetime));
        CFloorSplat* pSplat = SpawnSplat();
        ASSERT_NE(pSplat, nullptr);
        pSplat->splatLifetime = c.lifetime;
        ModelOf(pSplat)->inFrustum = c.seenFirst;
        // One short run in view is enough to mark the splat as seen. The time out of view then
        // passes 9.8 seconds, still alive, and 10.1, culled.
        Run(pSplat, 0.1f);
        ModelOf(pSplat)->inFrustum = false;
        Run(pSplat, 9.8f);
        EXPECT_FALSE(pSplat->killed);
        Run(pSplat, 0.3f);
        EXPECT_EQ(pSplat->killed, c.culled);
        // A culled splat returns to the pool only with this flush, not when it is killed.
        world->FlushDeletedEntities();
        EXPECT_EQ(pSplat->poolFree, c.culled) << "back in the pool";
    }
}

TEST_F(Splats, AReusedFloorSplatStartsAfreshAndTheExplosionShortensItsLife)
{
    CFloorSplat* pSplat = SpawnSplat(CVector3D(10.0f, 0.0f, 10.0f));
    ASSERT_NE(pSplat, nullptr);
    PlaySequence(ETimeLine::BuildingExplodes);
    Run(pSplat, 1.0f);
    // The sequence cuts the life from the ordinary 100 seconds to 5, so the 7 seconds run in total
    // are enough to finish it.
    EXPECT_FLOAT_EQ(pSplat->splatLifetime, 5.0f);
    EXPECT_FLOAT_EQ(pSplat->position.y, 0.25f) << "held on the office floor";
    Run(pSplat, 6.0f);
    EXPECT_TRUE(pSplat->killed) << "grown, then shrunk away within its short life";
    world->FlushDeletedEntities();
    ASSERT_TRUE(pSplat->poolFree);
    EXPECT_FALSE(pSplat->killed);
    EXPECT_FLOAT_EQ(pSplat->splatLifetime, 100.0f);
    EXPECT_FLOAT_EQ(pSplat->age, 0.0f);
    // Growth starts from this scale, so a reused splat must not begin at the size it last had.
    EXPECT_FLOAT_EQ(pSplat->scale.x, 0.2f);
    EXPECT_FALSE(pSplat->seen);
}

TEST_F(Splats, BloodyFootstepsComeAtMostEveryTenthOfASecondForAllSplats)
{
    CFloorSplat* pFirst = SpawnSplat(CVector3D(0.0f, 0.0f, 0.0f));
    CFloorSplat* pSecond = SpawnSplat(CVector3D(2.0f, 0.0f, 0.0f));
    ASSERT_TRUE(pFirst && pSecond);
    // The clock of the last footstep is shared by all floor splats and survives between tests, so
    // it is set far back to let the first step through.
    CFloorSplat::s_LastFootstepClock = -100.0f;
    player->SetPositionNow(CVector3D(1.0f, 0.0f, 1.0f));
    player->actions->PlayAction("run", true);
    ASSERT_EQ(player->actions->GetFrame(), 0);
    // Both splats are about 1.4 from the player, yet only one effect may come, because the first
    // uses up the shared interval. Updating with zero time leaves the clock as the only thing that
    // moves.
    pFirst->Update(0.0f);
    pSecond->Update(0.0f);
    EXPECT_EQ(EffectsOfType(EFFECT_BLOOD_SMALL), 1);
    // 0.125 seconds after the first step is past the tenth, so the second splat now gets its turn.
    SetTestClock(100.125f);
    pSecond->Update(0.0f);
    EXPECT_EQ(EffectsOfType(EFFECT_BLOOD_SMALL), 2);

    // Walking, or too far away, leaves no footsteps.
    SetTestClock(101.0f);
    player->actions->PlayAction("walk", true);
    pFirst->Update(0.0f);
    player->actions->PlayAction("run", true);
    player->SetPositionNow(CVector3D(5.0f, 0.0f, 0.0f));
    pFirst->Update(0.0f);
    EXPECT_EQ(EffectsOfType(EFFECT_BLOOD_SMALL), 2);
}

TEST_F(Splats, AWallSplatRunsToTwiceItsHeightAndGoesFiveSecondsOutOfView)
{
    CWallSplat* pSplat =
        world->SpawnWallSplat(CVector3D(0.0f, 30.0f, 0.0f), CVector3D(0.0f, 0.0f, 1.0f));
    ASSERT_NE(pSplat, nullptr);
    pSplat->model = NewModel();
    pooled.push_back(pSplat);
    // A known starting scale, so the limits and the position below can be worked out from 1.
    pSplat->modelScale = CVector3D(1.0f, 1.0f, 1.0f);
    Run(pSplat, 20.0f);
    EXPECT_GE(pSplat->modelScale.y, 2.0f);
    EXPECT_LT(pSplat->modelScale.y, 2.01f);
    // The splat sinks by 20 for each unit its height scale grows, so at twice the height it has
    // gone from y 30 to about 10.
    EXPECT_NEAR(pSplat->position.y, 30.0f - 20.0f * (pSplat->modelScale.y - 1.0f), 0.01f);
    EXPECT_FALSE(pSplat->killed) << "in view";
    ModelOf(pSplat)->inFrustum = false;
    Run(pSplat, 4.9f);
    EXPECT_FALSE(pSplat->killed);
    Run(pSplat, 0.2f);
    EXPECT_TRUE(pSplat->killed);
}

TEST_F(Splats, WhiskyStaysOutOfViewDuringASequenceAndTheWhiskyFire)
{
    struct Case
    {
        // State 21 is the whisky fire. Either that or a running sequence is enough to keep the
        // splat.
        int state;
        bool sequence;
        bool culled;
    } cases[] = {{0, false, true}, {0, true, false}, {21, false, false}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(std::to_string(c.state) + " " + std::to_string(c.sequence));
        auto* pSplat = Place(std::make_unique<CWhiskySplat>(), "WHISKY", CVector3D(0, 0, 0));
        static_cast<CRecordingModel*>(pSplat->model)->inFrustum = false;
        CGameStateManager::GetInstance()->m_state = c.state;
        // The sequence of the round before would otherwise keep the last case's splat too, and
        // hide whether the state does it.
        CTimeLineManager::GetInstance()->SetCurrent(nullptr);
        if (c.sequence)
            PlaySequence(ETimeLine::ZombieFire);
        // Out of view from the start and still culled within 6 seconds, so this splat does not
        // need to have been seen first as a floor splat does.
        Run(pSplat, 6.0f);
        EXPECT_EQ(pSplat->killed, c.culled);
        EXPECT_FLOAT_EQ(pSplat->scale.x, pSplat->scale.z);
        EXPECT_GE(pSplat->scale.x, 1.0f) << "spread to full size";
        floor.RemoveEntity(pSplat);
    }
}
