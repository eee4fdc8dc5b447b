// The Dick zombie: his toughness and look, the glasses under the bin, being carried, nobody
// pushing him while Orrin warns Dick, the head popping open and the death that ends the game.
#include "StoryTestKit.h"

#include "FakeSteamClient.h"

#include "app/SteamManager.h"
#include "entities/AttachableMeshes.h"
#include "story/TimeLine.h"
#include "story/TimeLineManager.h"
#include "ai/zombies/AIZombie.h"
#include "story/cast/DickZombie.h"
#include "floor/Tile.h"

#include <functional>

// The fixture adds a maker for the zombie under test and a count of the bins that his scenes leave
// in the world.
class DickZombie : public StoryTest
{
  protected:
    CDickZombie* MakeDick()
    {
        CDickZombie* d = Make<CDickZombie>("DICKZOMBIE", 5, 5, "dick_zombie");
        // The drawn position is set by hand because no frame runs between making him and the
        // checks. Code that reads it then finds him where he stands.
        d->renderedPosition = d->position;
        return d;
    }
    // Looks among the pending entities because no world update runs in these tests. Each match
    // adds 1 to the count.
    int WasteBinsMade()
    {
        int n = 0;
        world->ForEachPendingEntity([&n](CBaseEntity* p) { n += p->typeName == "wastebin"; });
        return n;
    }
};

TEST_F(DickZombie, IsToughKeepsHisLookAndWearsTheBinInTheObjectsMaterial)
{
    CDickZombie* d = MakeDick();
    EXPECT_FLOAT_EQ(d->health, 200.0f);
    EXPECT_FLOAT_EQ(d->maxHealth, 200.0f);
    ASSERT_NE(dynamic_cast<CAIZombie*>(d->ai), nullptr);
    EXPECT_EQ(d->ai->blockerMask, CTile::ZOMBIE_MASK);
    EXPECT_EQ(ModelOf(d).meshMaterials["wastebin"], world->materialIds[ITEM_OBJECTS]);
    CPawn* worker = Make<CPawn>("WORKER", 7, 5, "pawn_final");
    worker->skin = 3;
    const int skin = d->skin;
    // The pawn has skin 3. The skin read just before must survive the copy, so he takes no look
    // from a worker.
    d->CopyAppearance(worker);
    EXPECT_EQ(d->skin, skin);
    // The last pull must lead by name into his death pose. The ASSERT keeps the next line from
    // dereferencing a null action.
    ASSERT_NE(d->actions->GetAction("pulldickhead3"), nullptr);
    EXPECT_EQ(d->actions->GetAction("pulldickhead3")->nextName, "deathpose3");
}

TEST_F(DickZombie, HisGlassesAreHiddenExactlyWhileHeIsTrapped)
{
    CDickZombie* d = MakeDick();
    d->SetTrappedInWasteBin(true);
    EXPECT_FALSE(ModelOf(d).meshVisible["glasses"]);
    EXPECT_TRUE(ModelOf(d).meshVisible["wastebin"]);
    // Knocking the bin off is the way back, so the glasses return when the trap ends.
    d->KnockOffWasteBin();
    EXPECT_TRUE(ModelOf(d).meshVisible["glasses"]);
}

TEST_F(DickZombie, HeIsCarriedInAnyStoryStateButNeverWhileASequencePlays)
{
    CDickZombie* d = MakeDick();
    MakePlayer(5, 6);
    // Empty hands are one of the conditions for carrying him. The table below shows the refusal
    // with full ones.
    player.SetHeldItem(CKvoString(""));
    d->SetTrappedInWasteBin(true);
    for (int state : {0, STORY_STATE_BRAD_MET, 20, 36})
    {
        CGameStateManager::GetInstance()->m_state = state;
        EXPECT_TRUE(d->CanInteract()) << state;
    }
    // Even the lift ride that lets a common zombie be carried.
    CTimeLine ride(ETimeLine::ChangeLevelInLift);
    // With this block flag off, the refusal must come from a sequence being current at all.
    ride.m_blockInteract = false;
    CTimeLineManager::GetInstance()->SetCurrent(&ride);
    EXPECT_FALSE(d->CanInteract());
    // The manager holds a pointer to the local sequence, so it is cleared before that object goes
    // away. The cases below also need no sequence playing.
    CTimeLineManager::GetInstance()->SetCurrent(nullptr);

    // Each case breaks one condition for carrying him, and its lambda does the breaking.
    struct STCase
    {
        const char* why;
        std::function<void()> spoil;
    } cases[] = {
        {"too far", [&] { player.SetPositionNow(d->position + CVector3D(31.0f, 0.0f, 0.0f)); }},
        {"hands full", [&] { player.SetHeldItem(CKvoString("chair1")); }},
        {"not trapped", [&] { d->trappedInWasteBin = false; }},
        {"dead", [&] { d->health = 0.0f; }},
    };
    for (const STCase& c : cases)
    {
        // All four conditions are restored and the carry is proved possible before one is spoiled,
        // so the refusal has a single cause. A distance of 30 is still within reach, while the
        // first case's 31 is not.
        player.SetPositionNow(d->position + CVector3D(30.0f, 0.0f, 0.0f));
        player.SetHeldItem(CKvoString(""));
        d->trappedInWasteBin = true;
        d->health = 200.0f;
        ASSERT_TRUE(d->CanInteract());
        c.spoil();
        EXPECT_FALSE(d->CanInteract()) << c.why;
    }
    // The last case has left him dead, yet the action name is still given. It does not depend on
    // CanInteract.
    EXPECT_EQ(d->GetInteractAction(nullptr), "carryinit");
}

TEST_F(DickZombie, NobodyPushesHimWhileOrrinWarnsDick)
{
    CDickZombie* d = MakeDick();
    MakePlayer(5, 6);
    CZombie* other = MakeZombie("OTHER", 6, 5);
    // The qualified call goes past his own override to the common zombie's answer. Outside the
    // warning his override must agree with it, whatever that answer is.
    const bool byPlayer = d->CZombie::IsPushableBy(&player);
    const bool byZombie = d->CZombie::IsPushableBy(other);
    CTimeLine warning(ETimeLine::OrrinWarnsDick);
    CTimeLineManager::GetInstance()->SetCurrent(&warning);
    EXPECT_FALSE(d->IsPushableBy(&player));
    EXPECT_FALSE(d->IsPushableBy(other));
    CTimeLineManager::GetInstance()->SetCurrent(nullptr);
    EXPECT_EQ(d->IsPushableBy(&player), byPlayer);
    EXPECT_EQ(d->IsPushableBy(other), byZombie);
}

TEST_F(DickZombie, HisHeadPopsAtFrameThreeOfTheLastPullWithoutThrowingABin)
{
    CDickZombie* d = MakeDick();
    d->SetTrappedInWasteBin(true);
    RunFrames(d, "pulldickhead3", 0, 2);
    EXPECT_TRUE(ModelOf(d).meshVisible["wastebin"]);
    EXPECT_EQ(Effects(EFFECT_BLOOD), 0);
    // Frame 3 is sent by itself, after 0 to 2 have changed nothing, so everything below is tied to
    // that one frame.
    d->OnActionFrame("pulldickhead3", 3);
    EXPECT_FALSE(d->trappedInWasteBin);
    for (const char* mesh : {"wastebin", "eyeL", "eyeR", "glasses", "face"})
        EXPECT_FALSE(ModelOf(d).meshVisible[mesh]) << mesh;
    // The trapped flag is cleared and the bin mesh is hidden, yet no wastebin entity waits in the
    // world.
    EXPECT_EQ(WasteBinsMade(), 0);
    EXPECT_EQ(Effects(EFFECT_BLOOD), 5);
    EXPECT_EQ(device.fxManager.bloodTrails, 1);
}

TEST_F(DickZombie, HisDeathEndsTheGameAndHisHeadCrushCountsNothing)
{
    // The fake client is made before Init, which has to find it. Clearing its record afterwards
    // drops the calls that Init made, so the counts below cover the crush alone.
    CFakeSteamClient steam;
    ASSERT_TRUE(CSteamManager::GetInstance()->Init());
    steam.calls.clear();
    CDickZombie* d = MakeDick();
    const int kills = CGameStateManager::GetInstance()->m_killsInState;
    d->CrushHead();
    EXPECT_FLOAT_EQ(d->health, 0.0f);
    EXPECT_STREQ(world->gameOverText.GetText(), "Orrin killed Mr. Zombie Dick");
    // The kill must reach neither the story's count, compared with its value before the crush, nor
    // the Steam statistics.
    EXPECT_EQ(CGameStateManager::GetInstance()->m_killsInState, kills);
    EXPECT_EQ(steam.Count("SetStat ZOMBIES_KILLED 1"), 0);
    EXPECT_EQ(steam.Count("StoreStats"), 0);
    for (const char* mesh : {"face", "eyeL", "eyeR", "glasses"})
        EXPECT_FALSE(ModelOf(d).meshVisible[mesh]) << mesh;
    // The manager is destroyed while the fake client still exists, since the local client dies at
    // the end of the test.
    CSteamManager::DestroyInstance();
}
