// The story's kit: the sequence table and its room for every sequence, the settings a sequence
// sets and clears, the signals the current sequence hears or that start one, the sequences'
// step helpers and the typed look-ups of the cast.
#include "AiTestFixture.h"

#include "ai/workers/Pawn.h"
#include "entities/ActionController.h"
#include "props/Building.h"
#include "sound/SoundManager.h"
#include "story/TimeLineManager.h"
#include "story/cast/Dick.h"
#include "story/kit/SequenceKit.h"
#include "story/kit/SequenceTable.h"
#include "story/sequences/TimeLineChangeLevel.h"
#include "story/sequences/TimeLineHelicopterArnold.h"

#include <cmath>
#include <memory>
#include <set>

namespace
{
// SetUp registers the sequences, and the tests then play, start, stop or replace the current one.
// Settings and signals go through free functions that depend on which sequence is current, so most
// checks compare a sequence before, during and after its turn. The step helpers are tried on
// characters of the fixture, and the look-ups on an entity that waits in the world's pending list.
class StoryKit : public AiTest
{
  protected:
    void SetUp() override
    {
        AiTest::SetUp();
        timeLines = CTimeLineManager::GetInstance();
        timeLines->RegisterAll();
    }
    void TearDown() override
    {
        // The stairs' signal leaves a floor request in the shared world, which must not reach the
        // next test.
        world->nextFloorRequest = "";
        AiTest::TearDown();
    }
    CTimeLineManager* timeLines = nullptr;
};

TEST_F(StoryKit, TheTableHasRoomForEverySequenceAndEachIdIsMadeOnceWithItsOwnId)
{
    const STSequenceRow* pRows = SequenceRows();
    // Inserting an id a second time reports false, which is how two rows for one sequence are
    // caught.
    std::set<int> filled;
    for (int i = 0; i < TIMELINE_COUNT; ++i)
        if (pRows[i].make)
            EXPECT_TRUE(filled.insert(static_cast<int>(pRows[i].id)).second)
                << "two rows for sequence " << static_cast<int>(pRows[i].id);
    // Eleven rows can make a sequence; this number changes with each row added or removed.
    EXPECT_EQ(filled.size(), 11u);
    for (int i = 0; i < TIMELINE_COUNT; ++i)
    {
        const ETimeLine id = static_cast<ETimeLine>(i);
        // MakeSequence must return an object for ids without a row too, since the result is used
        // unchecked, while FindSequenceRow returns null for them.
        std::unique_ptr<CTimeLine> pMade(MakeSequence(id));
        EXPECT_EQ(pMade->GetId(), id);
        EXPECT_EQ(FindSequenceRow(id) != nullptr, filled.count(i) == 1) << i;
    }
}

TEST_F(StoryKit, ASequenceSetsItsSettingsWhenItStartsAndClearsThemWhenItStops)
{
    CTimeLine* pWarning = timeLines->Get(ETimeLine::OrrinWarnsDick);
    EXPECT_FALSE(StorySetting(EStorySetting::ZombiesStandIdle)) << "no sequence is current";
    timeLines->Play(ETimeLine::OrrinWarnsDick);
    EXPECT_TRUE(StorySetting(EStorySetting::ZombiesStandIdle));
    EXPECT_FALSE(StorySetting(EStorySetting::StuckStayPut)) << "another sequence's setting";
    // A setting can change while its sequence runs; starting again restores the values it begins
    // with.
    pWarning->SetSetting(EStorySetting::ZombiesStandIdle, false);
    EXPECT_FALSE(StorySetting(EStorySetting::ZombiesStandIdle)) << "a step turned it off";
    pWarning->Start();
    EXPECT_TRUE(StorySetting(EStorySetting::ZombiesStandIdle)) << "a start gives it back";
    pWarning->Stop();
    EXPECT_FALSE(StorySetting(EStorySetting::ZombiesStandIdle)) << "a stop clears it";
    // Playing again turns the setting on once more, so the false answer after SetCurrent is not
    // left over from the stop above.
    timeLines->Play(ETimeLine::OrrinWarnsDick);
    timeLines->SetCurrent(nullptr);
    EXPECT_FALSE(StorySetting(EStorySetting::ZombiesStandIdle)) << "no longer current";
}

TEST_F(StoryKit, OnlyTheCurrentSequenceHearsASignalAndASignalStartsItsSequence)
{
    auto* pScene =
        static_cast<CTimeLineHelicopterArnold*>(timeLines->Get(ETimeLine::HelicopterArnold));
    CTestCharacter* pSource = MakeCharacter("SOURCE");
    // This landing is lost, not stored: after Play one more landing makes the count 1, and the
    // shot does not add to it.
    RaiseStorySignal(EStorySignal::HelicopterLanded, pSource);
    EXPECT_EQ(pScene->landings, 0) << "not current";
    timeLines->Play(ETimeLine::HelicopterArnold);
    RaiseStorySignal(EStorySignal::HelicopterLanded, pSource);
    RaiseStorySignal(EStorySignal::HelicopterShot, pSource);
    EXPECT_EQ(pScene->landings, 1);

    // The stairs' climb starts the floor change from the source's floor.
    timeLines->SetCurrent(nullptr);
    floor.floorIndex = 3;
    RaiseStorySignal(EStorySignal::StairsClimbedDown, pSource);
    auto* pChange = static_cast<CTimeLineChangeLevel*>(timeLines->Get(ETimeLine::ChangeLevel));
    EXPECT_TRUE(timeLines->IsPlaying(ETimeLine::ChangeLevel));
    EXPECT_EQ(pChange->fromFloor, 3);
    EXPECT_EQ(pChange->toFloor, 2);
    EXPECT_STREQ(world->nextFloorRequest.GetText(), "floor2.ssd");
}

TEST_F(StoryKit, TheStepsFaceLookWalkSayAndStopASound)
{
    CTestCharacter* pX = MakeWalker("X", 10, 10);
    CTestCharacter* pY = MakeWalker("Y", 13, 14);
    // From (10, 10) to (13, 14) the offset is (3, 4) with length 5, so the unit facing is (0.6,
    // 0.8).
    SequenceKit::Face(*pX, *pY);
    EXPECT_NEAR(pX->facing.x, 0.6f, 1e-4f);
    EXPECT_NEAR(pX->facing.z, 0.8f, 1e-4f);
    const CVector3D before = pX->facing;
    // Y now stands exactly above X. The horizontal offset is zero and gives no direction, so the
    // old facing must stay.
    pY->SetPositionNow(pX->position + CVector3D(0.0f, 5.0f, 0.0f));
    SequenceKit::Face(*pX, *pY);
    EXPECT_EQ(pX->facing.x, before.x) << "straight above: no turn";

    SequenceKit::LookAt(*pX, pY, 2.0f);
    EXPECT_STREQ(pX->lookTargetName.GetText(), "Y");
    EXPECT_EQ(pX->lookTime, 2.0f);
    // A null target ends the look by setting its time to zero.
    SequenceKit::LookAt(*pX, nullptr, 2.0f);
    EXPECT_EQ(pX->lookTime, 0.0f);

    // The walk hands the next step to the scripted move; without a controller it is dropped.
    CCountingCallback::STRecord walked, dropped;
    // WalkTo takes over the callback. It runs once X arrives; for a character without a controller
    // it is deleted without running, so the caller must not delete it in either case.
    SequenceKit::WalkTo(*pX, grid->Centre(12, 10), new CCountingCallback(walked));
    EXPECT_TRUE(pX->ai->IsBehaviour(EBehaviourType::GoToAndCallback));
    EXPECT_TRUE(stepper.StepUntil([&] { return walked.runs == 1; }, 200));
    CTestCharacter* pStill = MakeCharacter("STILL");
    SequenceKit::WalkTo(*pStill, grid->Centre(12, 10), new CCountingCallback(dropped));
    EXPECT_TRUE(dropped.deleted);
    EXPECT_EQ(dropped.runs, 0);

    // The row holds the speaker, the listener and the words; the listener's name ends up in the
    // speech.
    const STSequenceLine line = {"X", "Y", "Over here."};
    SequenceKit::SayLine(*pX, line, nullptr);
    EXPECT_TRUE(pX->IsTalking());
    EXPECT_STREQ(pX->speech.listener.GetText(), "Y");

    // A source of -1 means that no sound is held. Stopping resets the variable to -1, so a second
    // stop finds nothing to do.
    int32_t source = -1;
    StopLoopingSound(source);
    EXPECT_EQ(source, -1);
    source = 7;
    StopLoopingSound(source);
    EXPECT_EQ(source, -1);
    EXPECT_FALSE(SequenceKit::PlaySoundIfPresent(pX, "nosuchsound"));
}

TEST_F(StoryKit, TheLookUpsFindTheCastByNameAndKind)
{
    CDick dick;
    dick.name = "DICK";
    dick.floor = &floor;
    // The entity is only pending, not yet on a floor, and the look-ups must find it there as well.
    world->pendingEntities.PushBack(&dick);
    EXPECT_EQ(SequenceKit::Dick(), &dick);
    // A base class matches too, while a class the entity does not have gives null even though the
    // name fits.
    EXPECT_EQ(SequenceKit::Find<CPawn>("DICK"), &dick);
    EXPECT_EQ(SequenceKit::Find<CLift>("DICK"), nullptr) << "another kind";
    EXPECT_EQ(SequenceKit::Arnold(), nullptr);
    EXPECT_EQ(SequenceKit::Helicopter(true), nullptr);
    // The entity lives on the stack, so the world must drop it before the test ends.
    world->pendingEntities.Remove(&dick);
}
} // namespace
