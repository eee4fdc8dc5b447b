// The controller's switching rule, its ignored names and the ownership of scripted-move
// callbacks.
#include "AiTestFixture.h"

namespace
{
// Tests how the controller changes behaviours and who frees a scripted move's callback. The
// behaviours of the test controller count their enters, exits and updates, so a switch can be
// checked by its numbers. Callback records live in the test and outlast the callbacks, which lets
// a test read whether one ran or was deleted after the controller has let go of it.
class AiFramework : public AiTest
{
};

TEST_F(AiFramework, SwitchingToTheCurrentTypeNeitherExitsNorEnters)
{
    CTestController* ai = Ai(MakeWalker("bob", 10, 10));
    ai->SetBehaviour(EBehaviourType::Wander);
    ai->SetBehaviour(EBehaviourType::TakeDecision);
    // Asking for the current type again must leave previousBehaviour alone too; otherwise it would
    // name the current behaviour and the wander would be forgotten.
    ai->SetBehaviour(EBehaviourType::TakeDecision);
    EXPECT_EQ(ai->wander->exits, 1);
    EXPECT_EQ(ai->decide->enters, 1);
    EXPECT_EQ(ai->decide->exits, 0);
    EXPECT_EQ(ai->currentBehaviour, ai->decide);
    EXPECT_EQ(ai->previousBehaviour, ai->wander);
    EXPECT_TRUE(ai->IsBehaviour(EBehaviourType::TakeDecision));
}

TEST_F(AiFramework, NoneRecordsThePreviousClearsThePathAndStopsTheOwner)
{
    CTestCharacter* c = MakeWalker("bob", 10, 10);
    CTestController* ai = Ai(c);
    ai->SetBehaviour(EBehaviourType::Wander);
    // The path and the move input below give the switch to None something to clear.
    ASSERT_TRUE(ai->PathTo(grid->Centre(20, 14), CAIBase::NO_NODE_LIMIT));
    c->moveInput = CVector3D(1.0f, 0.0f, 0.0f);

    ai->SetBehaviour(EBehaviourType::None);
    EXPECT_EQ(ai->wander->exits, 1);
    EXPECT_EQ(ai->currentBehaviour, nullptr);
    EXPECT_EQ(ai->previousBehaviour, ai->wander);
    EXPECT_EQ(ai->waypoints.GetCount(), 0);
    EXPECT_EQ(c->moveInput.GetSqrMagnitude(), 0.0f);
    std::string why;
    EXPECT_TRUE(grid->IsClean(&why)) << why;
}

TEST_F(AiFramework, AnUnregisteredTypeLeavesNoBehaviourAndNoPerception)
{
    CTestCharacter* c = MakeWalker("bob", 10, 10);
    CTestController* ai = Ai(c);
    ai->SetBehaviour(EBehaviourType::Wander);
    // The old behaviour is exited and recorded before the missing one matters, so the controller
    // ends as it would after None.
    ai->SetBehaviour(EBehaviourType::AgentPatrol);
    EXPECT_EQ(ai->wander->exits, 1);
    EXPECT_EQ(ai->currentBehaviour, nullptr);
    EXPECT_EQ(ai->previousBehaviour, ai->wander);

    ai->alertMeter = 1.0f;
    stepper.Step();
    EXPECT_EQ(ai->alertMeter, 0.0f); // perception is off without a behaviour
    EXPECT_EQ(ai->wander->updates, 0);
}

TEST_F(AiFramework, IgnoringANameAgainNeverExtendsIt)
{
    CTestController* ai = Ai(MakeWalker("bob", 10, 10));
    ai->SetBehaviour(EBehaviourType::Wander);
    ai->IgnoreEntity("fred", 0.25f);
    ai->IgnoreEntity("fred", 10.0f);
    EXPECT_EQ(ai->ignoredNames.GetCount(), 1u);
    // Fifteen steps are 0.234 s, just short of the first time given. Had the second call counted,
    // the name would still be ignored after the sixteenth.
    for (int i = 0; i < 15; ++i)
        stepper.Step();
    EXPECT_TRUE(ai->IsIgnored("fred"));
    stepper.Step(); // 16 x 1/64 = 0.25 s
    EXPECT_FALSE(ai->IsIgnored("fred"));
    EXPECT_EQ(ai->ignoredNames.GetCount(), 0u);
}

TEST_F(AiFramework, AScriptedMoveThatIsReplacedNeverCallsBack)
{
    CTestController* ai = Ai(MakeWalker("bob", 10, 10));
    CCountingCallback::STRecord first, second, third;
    ai->GoToAndCallback(grid->Centre(20, 10), new CCountingCallback(first));
    // A new move while one runs: the old callback goes unrun.
    ai->GoToAndCallback(grid->Centre(20, 12), new CCountingCallback(second));
    EXPECT_TRUE(first.deleted);
    // Switching to None drops a pending move as well, and its callback is deleted unrun.
    ai->SetBehaviour(EBehaviourType::None);
    EXPECT_TRUE(second.deleted);
    // Another command before arrival.
    ai->GoToAndCallback(grid->Centre(20, 12), new CCountingCallback(third));
    ai->SetBehaviour(EBehaviourType::Wander);
    // Ten seconds of steps give a move that was wrongly kept time to arrive and run its callback.
    for (int i = 0; i < 64 * 10; ++i)
        stepper.Step();
    EXPECT_TRUE(third.deleted);
    EXPECT_EQ(first.runs + second.runs + third.runs, 0);
}

TEST_F(AiFramework, AControllerWithoutAScriptedMoveFreesTheCallbackUnrun)
{
    CTestCharacter* c = MakeCharacter("plain");
    c->ai = new CAIBase(c);
    CCountingCallback::STRecord record;
    // The controller owns the callback from this call on, even when it cannot make the move, so it
    // has to delete it or the object would leak.
    c->ai->GoToAndCallback(grid->Centre(20, 10), new CCountingCallback(record));
    EXPECT_TRUE(record.deleted);
    EXPECT_EQ(record.runs, 0);
    EXPECT_EQ(c->ai->currentBehaviour, nullptr);
}

TEST_F(AiFramework, ACallbackStartingANestedMoveRunsCleanAndTheNestedMoveArrives)
{
    CTestCharacter* c = MakeWalker("bob", 10, 10);
    CTestController* ai = Ai(c);
    const CVector3D second = grid->Centre(14, 16);
    CCountingCallback::STRecord outer, inner;
    // The outer callback starts a move while the first is still being finished. Ending the first
    // must not clear the path or the callback that the second has just set up.
    ai->GoToAndCallback(
        grid->Centre(14, 10),
        new CCountingCallback(outer,
                              [&] { ai->GoToAndCallback(second, new CCountingCallback(inner)); }));
    ASSERT_TRUE(stepper.StepUntil([&] { return inner.runs > 0; }, 64 * 20));
    EXPECT_EQ(outer.runs, 1);
    EXPECT_TRUE(outer.deleted);
    EXPECT_TRUE(inner.deleted);
    EXPECT_EQ(ai->currentBehaviour, nullptr);
    // The distance is squared, so 0.01 allows a tenth of a unit.
    EXPECT_LT(FlatSquaredDistance(c->position, second), 0.01f);
    std::string why;
    EXPECT_TRUE(grid->IsClean(&why)) << why;
}
} // namespace
