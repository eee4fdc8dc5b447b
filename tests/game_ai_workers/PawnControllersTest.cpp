// The character controllers' registrations and commands, the office worker's decisions and
// flight, Dick's flight after the finale, and the worker's body and looks.
#include "PawnAiFixture.h"
#include "FakeModel.h"
#include "FakeRenderDevice.h"

#include "ai/agents/AIAgent.h"
#include "ai/core/AIOrrin.h"
#include "ai/workers/AIPawn.h"
#include "ai/zombies/AIZombie.h"
#include "story/cast/AIBradZombie.h"
#include "story/cast/AIDickAfterFinal.h"
#include "story/cast/DickAFBehaviours.h"
#include "ai/core/FleeBehaviour.h"
#include "ai/workers/Pawn.h"
#include "ai/workers/TakeDecisionBehaviour.h"
#include "entities/EntityKind.h"
#include "player/Player.h"
#include "story/GameStateManager.h"
#include "story/StoryStates.h"
#include "floor/Tile.h"
#include "entities/Gaits.h"

#include <gtest/gtest.h>

#include <cctype>
#include <functional>
#include <set>
#include <string>

namespace
{
// Walks the controller's linked map from its head, so the result keeps the list's own order.
// Comparing it with an expected vector therefore checks the order of the registrations as well as
// their presence.
std::vector<EBehaviourType> Registered(const CAIBase& ai)
{
    std::vector<EBehaviourType> types;
    for (auto* pEntry = ai.behaviours.GetHead(); pEntry; pEntry = pEntry->next)
        types.push_back(pEntry->key);
    return types;
}

using B = EBehaviourType;

// A worker's controller that records the commands its decision issues.
class CRecordingPawnAi : public CAIPawn
{
  public:
    using CAIPawn::CAIPawn;
    // Each override stores a word and does not call the base, so a decision is seen as a command
    // without starting the behaviour behind it. A later command overwrites an earlier one.
    void GoToWork() override { said = "work"; }
    void GoToDrink() override { said = "drink"; }
    void GoToPee() override { said = "pee"; }
    // The mode is appended to the word, so Wander(0) gives "wander0" and Wander(1) gives "wander1"
    // and the rows can tell the two apart.
    void Wander(int nMode) override { said = "wander" + std::to_string(nMode); }
    void ChasePlayerForItem() override { said = "chase"; }
    void GoToThrowDrink() override { said = "throw"; }
    void TeamFollowPlayer() override { said = "team"; }
    // Stays empty when no command was issued. The empty string then lands in the set of outcomes
    // and fails the row, since no row expects it.
    std::string said;
};
} // namespace

// The four empty fixtures add nothing to PawnAiTest. TEST_F takes its suite name from a class, so
// each group of tests needs one of its own.
class AiControllers : public PawnAiTest
{
};
class TakeDecision : public PawnAiTest
{
};
class PawnFlight : public PawnAiTest
{
};
class PawnBody : public PawnAiTest
{
};

TEST_F(AiControllers, RegisterTheirBehavioursWithTheirFilters)
{
    struct STCase
    {
        const char* controller;
        // A factory rather than an instance, so the controller is built inside the loop and freed
        // at the end of its own pass.
        std::function<CAIBase*()> make;
        int filter;
        // Listed in the order in which Registered finds them; swapping two entries fails the test.
        std::vector<EBehaviourType> behaviours;
    } cases[] = {
        {"pawn",
         [] { return new CAIPawn; },
         7,
         {B::GoToWork, B::Work, B::Wander, B::PawnAttack, B::ChaseAndAttackEnemy, B::Flee,
          B::GoToDrink, B::TalkTo, B::ChasePlayerForItem, B::TakeDecision, B::GoToThrowDrink,
          B::GoToFixWasteBin, B::GoToFixComputer, B::GoToAndCallback, B::TeamFollowPlayer,
          B::GoToPee, B::DoNothing}},
        {"agent",
         [] { return new CAIAgent; },
         6,
         {B::GoToAndCallback, B::AgentWander, B::AgentChaseAndAttackEnemy, B::AgentTakeDecision,
          B::DoNothing, B::AgentPatrol, B::GoToLKP, B::AgentGetAlerted, B::AgentFollowPlayer}},
        {"zombie",
         [] { return new CAIZombie; },
         5,
         {B::Wander, B::TakeDecision, B::ChaseAndAttackEnemy, B::Flee, B::GoToAndCallback,
          B::ZombiePowerOff, B::ZombieFakeWork}},
        {"brad zombie",
         [] { return new CAIBradZombie; },
         4,
         {B::BradChaseAndAttackEnemy, B::GoToAndCallback}},
        {"dick after final",
         [] { return new CAIDickAfterFinal; },
         4,
         {B::Wander, B::TakeDecision, B::Flee}},
        {"orrin", [] { return new CAIOrrin(nullptr); }, 6, {B::GoToAndCallback}},
    };
    for (const STCase& c : cases)
    {
        std::unique_ptr<CAIBase> ai(c.make());
        ai->Init();
        EXPECT_EQ(ai->hostileFilter, c.filter) << c.controller;
        EXPECT_EQ(Registered(*ai), c.behaviours) << c.controller;
    }
    // The cases above build bare controllers. This one checks the controller that a worker from
    // the fixture really carries, including the mask of tiles that block it.
    CPawn* worker = MakePawn("WORKER", 10, 10);
    ASSERT_NE(dynamic_cast<CAIPawn*>(worker->ai), nullptr);
    EXPECT_EQ(worker->ai->blockerMask, CTile::WORKER_MASK);
}

TEST_F(AiControllers, WorkerRunsWhenToldToWanderAmongZombies)
{
    CPawn* worker = MakePawn("WORKER", 10, 10);
    worker->ai->Wander(GAIT_WALK);
    EXPECT_EQ(worker->gait, GAIT_WALK);
    MakeZombie("ZOMBIE", 30, 30);
    // The same call with the same gait as before; only the zombie is new. It stands 20 cells off
    // on both axes, so it need not be close for the walk to become a run.
    worker->ai->Wander(GAIT_WALK);
    EXPECT_EQ(worker->gait, GAIT_RUN);
}

TEST_F(AiControllers, ReactionModesFleeOrFight)
{
    CTestCharacter* zombie = MakeZombie("ZOMBIE", 14, 10);
    for (int mode : {0, 1, 2})
    {
        // Each mode gets its own worker, with a distinct name and 8 rows from the last: rows 10,
        // 18 and 26. No reaction carries over from the mode before.
        CPawn* worker = MakePawn(("WORKER" + std::to_string(mode)).c_str(), 10, 10 + mode * 8);
        auto* ai = static_cast<CAIPawn*>(worker->ai);
        ai->attackMode = mode;
        ai->OnEnemySeen(zombie);
        if (mode == CAIPawn::ATTACK_MODE_FIGHT)
            EXPECT_TRUE(ai->IsBehaviour(B::PawnAttack));
        else
        {
            EXPECT_TRUE(ai->IsBehaviour(B::Flee)) << mode;
            EXPECT_EQ(worker->gait, GAIT_SPRINT) << mode;
            // The flight must take its danger point from the enemy that was seen, not from the
            // worker's own place.
            EXPECT_EQ(ai->dangerPosition.x, zombie->position.x);
        }
    }
}

TEST_F(AiControllers, ZombiesIgnoreSightingsWhenDormant)
{
    CTestCharacter* zombie = MakeCharacter("Z");
    CTestCharacter* victim = MakeCharacter("VICTIM");
    CAIZombie ai(zombie);
    ai.Init();
    // Fetched before any sighting, so the later check proves that the registered instance itself
    // became current.
    CAIBehaviour* chase = ai.GetBehaviour(B::ChaseAndAttackEnemy);
    // The game state is the only thing that changes between the two sightings: 35 leaves the
    // controller without a behaviour, 34 lets the same call start the chase.
    CGameStateManager::GetInstance()->m_state = 35;
    ai.OnEnemySeen(victim);
    EXPECT_EQ(ai.currentBehaviour, nullptr);
    CGameStateManager::GetInstance()->m_state = 34;
    ai.OnEnemySeen(victim);
    EXPECT_EQ(ai.currentBehaviour, chase);
    EXPECT_STREQ(ai.targetName.GetText(), "VICTIM");
}

TEST_F(AiControllers, DickAfterTheFinaleTurnsChasesIntoFlight)
{
    CTestCharacter* dick = MakeCharacter("DICK");
    dick->SetPositionNow(grid->Centre(20, 20));
    CTestCharacter* enemy = MakeCharacter("ENEMY");
    enemy->SetPositionNow(grid->Centre(22, 20));
    CAIDickAfterFinal ai(dick);
    ai.Init();
    // The name is given in lower case while the character is "ENEMY". The danger point below
    // matches that character, so the lookup ignores case.
    ai.ChaseAndAttack("enemy");
    EXPECT_TRUE(ai.IsBehaviour(B::Flee));
    EXPECT_EQ(ai.dangerPosition.x, enemy->position.x);
    EXPECT_EQ(dick->gait, GAIT_SPRINT);
    // Clears the first flight, otherwise the null check after the second call would see the old
    // behaviour.
    ai.SetBehaviour(B::None);
    // A hidden enemy can't be a target: the same command must then start nothing at all.
    enemy->hidden = true;
    ai.ChaseAndAttack("ENEMY");
    EXPECT_EQ(ai.currentBehaviour, nullptr);
}

TEST_F(AiControllers, ZombieBradHasNoDecisionAndStandsIdleOnOne)
{
    CTestCharacter* brad = MakeCharacter("BRAD");
    brad->SetPositionNow(grid->Centre(5, 5));
    CAIBradZombie ai(brad);
    ai.Init();
    // Sets up a behaviour, a path and a movement input, so that TakeDecision has something to
    // clear in each of the places checked below.
    ai.SetBehaviour(B::BradChaseAndAttackEnemy);
    ASSERT_TRUE(ai.PathTo(grid->Centre(15, 5), CAIBase::NO_NODE_LIMIT));
    brad->moveInput = CVector3D(1.0f, 0.0f, 0.0f);
    ai.TakeDecision();
    EXPECT_EQ(ai.currentBehaviour, nullptr);
    EXPECT_EQ(ai.waypoints.GetCount(), 0) << "no path left to walk";
    EXPECT_EQ(brad->moveInput.GetSqrMagnitude(), 0.0f);
    // The path's destination tile must be free again once the path is dropped.
    EXPECT_FALSE(grid->At(15, 5)->reserved);
}

// Every outcome the decision can give over many seeds, for one previous behaviour and scene.
TEST_F(TakeDecision, Rows)
{
    // One scene and the exact set of commands it may lead to. A listed outcome that never turns up
    // fails the row just as an unlisted one does.
    struct STRow
    {
        B previous;
        int state;
        bool zombies;
        const char* held;
        std::set<std::string> outcomes;
        // The default lets most rows leave the type out. The one row that names another type
        // differs from the row before it only there, and loses "pee" from its outcomes.
        const char* type = "pawn_final";
    } rows[] = {
        {B::None, 0, false, "", {"work"}},
        {B::None, 6, false, "", {"wander0"}},
        {B::Flee, 0, true, "", {"wander1"}},
        {B::Flee, 0, false, "", {"work"}},
        {B::Flee, 7, false, "", {"wander0"}},
        {B::Wander, 0, true, "", {"wander1"}},
        {B::Work, 0, true, "", {"wander1"}},
        {B::Work, 0, false, "", {"wander0", "drink", "pee"}},
        {B::Work, 0, false, "", {"wander0", "drink"}, "pawn2_final"},
        {B::GoToPee, 0, false, "", {"wander0"}},
        {B::GoToPee, 7, false, "", {"wander1"}},
        {B::GoToPee, 0, true, "", {"wander1"}},
        {B::GoToWork, 0, true, "", {"wander1"}},
        {B::GoToWork, 0, false, "", {"drink", "wander0"}},
        {B::GoToDrink, 0, true, "", {"wander0"}},
        {B::GoToDrink, 0, false, "", {"wander0", "work"}},
        {B::GoToDrink, 6, false, "", {"wander0"}},
        {B::Wander, 0, false, "", {"wander0", "work"}},
        {B::Wander, 0, false, "cup", {"wander0", "throw"}},
        {B::Wander, 6, false, "", {"wander0"}},
        {B::TalkTo, 0, false, "can1", {"throw"}},
        {B::TalkTo, 0, false, "", {"work"}},
        {B::TalkTo, 8, false, "", {"wander0"}},
        {B::GoToThrowDrink, 0, false, "", {"work"}},
        {B::GoToFixWasteBin, 9, false, "", {"wander0"}},
        {B::ChaseAndAttackEnemy, 0, false, "", {"wander0"}},
        {B::GoToFixComputer, 0, false, "", {"work"}},
    };
    CTestCharacter* owner = MakeCharacter("WORKER");
    owner->kind = EEntityKind::OfficeWorker;
    CTestCharacter* zombie = MakeCharacter("ZOMBIE");
    zombie->kind = EEntityKind::Zombie;
    for (const STRow& row : rows)
    {
        CGameStateManager::GetInstance()->m_state = row.state;
        owner->typeName = row.type;
        owner->SetHeldItem(CKvoString(row.held));
        // The zombie is on the floor only for the rows that ask for it and is taken off again
        // after the seeds, so the next row starts without it.
        if (row.zombies)
            floor.AddEntity(zombie);
        std::set<std::string> seen;
        // Forty fixed seeds gather the random choices into one set, and the result is the same on
        // every run.
        for (unsigned int seed = 1; seed <= 40; ++seed)
        {
            KvoSrand(seed);
            // A new controller for each seed, so no word or behaviour is left over from the
            // previous draw.
            CRecordingPawnAi ai(owner);
            CRecordingBehaviour previous(&ai, row.previous);
            CAITakeDecisionBehaviour decide(&ai);
            // B::None stands for a controller that has done nothing yet, which is a null pointer
            // rather than a behaviour of that type.
            ai.previousBehaviour = row.previous == B::None ? nullptr : &previous;
            decide.Update(DT);
            seen.insert(ai.said);
        }
        if (row.zombies)
            floor.RemoveEntity(zombie);
        EXPECT_EQ(seen, row.outcomes) << "previous " << int(row.previous) << " state " << row.state
                                      << " held '" << row.held << "' " << row.type;
    }
}

TEST_F(TakeDecision, ZombieOwnerWandersAtWalk)
{
    CTestCharacter* zombie = MakeZombie("ZOMBIE", 5, 5);
    // The table expects "wander1" from an office worker who was working when a zombie is present.
    // A zombie as owner must get "wander0" instead.
    CRecordingPawnAi ai(zombie);
    CRecordingBehaviour previous(&ai, B::Work);
    ai.previousBehaviour = &previous;
    CAITakeDecisionBehaviour decide(&ai);
    decide.Update(DT);
    EXPECT_EQ(ai.said, "wander0");
}

TEST_F(PawnFlight, RunsAwayFromTheDangerAlongAPath)
{
    CPawn* worker = MakePawn("WORKER", 10, 20);
    CTestCharacter* zombie = MakeZombie("ZOMBIE", 6, 20);
    worker->ai->Flee(zombie->position, GAIT_SPRINT);
    ASSERT_TRUE(worker->ai->IsBehaviour(B::Flee));
    ASSERT_GT(worker->ai->waypoints.GetCount(), 0);
    // The last waypoint is where the flight ends. Distance is measured to it in a straight line on
    // the ground, not along the path.
    const CVector3D goal = worker->ai->waypoints.GetTail()->value.position;
    const float dx = goal.x - worker->position.x, dz = goal.z - worker->position.z;
    const float d = std::sqrt(dx * dx + dz * dz);
    // The goal should lie 200 to 300 units away; 16 units of slack at both ends accept anything
    // from 184 to 316.
    EXPECT_GE(d, 200.0f - 16.0f);
    EXPECT_LE(d, 300.0f + 16.0f);
    EXPECT_GT(dx, 0.0f) << "away from the zombie, who stands to the west";
}

TEST_F(PawnFlight, ZeroDirectionFallsBackToTheRingSearch)
{
    CPawn* worker = MakePawn("WORKER", 20, 20);
    // The danger is the worker's own position, so the vector away from it has zero length and
    // gives no direction. A path must still be found.
    worker->ai->Flee(worker->position, GAIT_SPRINT);
    ASSERT_TRUE(worker->ai->IsBehaviour(B::Flee));
    EXPECT_GT(worker->ai->waypoints.GetCount(), 0);
}

TEST_F(PawnFlight, EndsInAWalkOrARun)
{
    CPawn* worker = MakePawn("WORKER", 10, 20);
    auto* ai = worker->ai;
    ai->Flee(grid->Centre(6, 20), GAIT_SPRINT);
    // With no waypoints left, the next Update takes the flight as finished.
    ai->ClearPath();
    ai->currentBehaviour->Update(DT);
    EXPECT_TRUE(ai->IsBehaviour(B::Wander));
    EXPECT_EQ(worker->gait, GAIT_WALK) << "path end: walk";
    ai->Flee(grid->Centre(6, 20), GAIT_SPRINT);
    // Called directly while the path is still there, so this ending comes from being stuck and not
    // from arriving.
    ai->currentBehaviour->OnStuck();
    EXPECT_TRUE(ai->IsBehaviour(B::Wander));
    EXPECT_EQ(worker->gait, GAIT_RUN) << "stuck: run";
}

TEST_F(PawnFlight, RecheckFleesAgainFromACloseHostile)
{
    CPawn* worker = MakePawn("WORKER", 10, 20);
    auto* ai = worker->ai;
    ai->Flee(grid->Centre(6, 20), GAIT_SPRINT);
    auto* flee = static_cast<CAIFleeBehaviour*>(ai->currentBehaviour);
    // One tick is left on the timer, so the next Update(DT) runs the check and sets the timer back
    // to its full interval.
    flee->checkTimer = DT;
    CTestCharacter* zombie = MakeZombie("ZOMBIE", 10, 22);
    flee->Update(DT);
    EXPECT_EQ(flee->checkTimer, CAIFleeBehaviourBase::CHECK_INTERVAL);
    // The flight began with a danger in row 20 and the zombie stands in row 22. A matching z shows
    // that the danger point was replaced.
    EXPECT_EQ(ai->dangerPosition.z, zombie->position.z);
}

TEST_F(PawnFlight, ProvokedDickFleesWithinSixtyUnits)
{
    CTestCharacter* dick = MakeCharacter("DICK");
    dick->SetPositionNow(grid->Centre(20, 20));
    CAIDickAfterFinal ai(dick);
    ai.Init();
    ai.provoked = true;
    // The limit is strict: 59 units starts a flight, exactly 60 does not.
    for (float distance : {59.0f, 60.0f})
    {
        player.SetPositionNow(dick->position + CVector3D(distance, 0.0f, 0.0f));
        // Drops the flight left from the 59 unit case, which would otherwise make the 60 unit case
        // look like one.
        ai.SetBehaviour(B::None);
        ai.TakeDecision();
        ai.currentBehaviour->Update(DT);
        EXPECT_EQ(ai.IsBehaviour(B::Flee), distance < 60.0f) << distance;
    }
    struct STPause
    {
        float distance;
        // Inclusive bounds of the pause. With the player 90 units off it lasts 0.25 to 0.75, at
        // 120 units 1 to 3.
        float low, high;
    } pauses[] = {{90.0f, 0.25f, 0.75f}, {120.0f, 1.0f, 3.0f}};
    for (const STPause& p : pauses)
    {
        player.SetPositionNow(dick->position + CVector3D(p.distance, 0.0f, 0.0f));
        ai.SetBehaviour(B::None);
        ai.Wander(GAIT_WALK);
        // The cast relies on this controller having its own wander behaviour registered under
        // B::Wander.
        auto* wander = static_cast<CAIDickAFWanderBehaviour*>(ai.currentBehaviour);
        EXPECT_GE(wander->waitTime, p.low);
        EXPECT_LE(wander->waitTime, p.high);
    }
}

TEST_F(PawnBody, Looks)
{
    CPawn* worker = MakePawn("WORKER", 10, 10);
    CFakeModel& looks = ModelOf(worker);
    // Numbered variants only: the weapon table keeps its own unnumbered fists.
    auto visible = [&](const std::string& prefix)
    {
        int n = 0;
        // Adds one for a visible mesh whose name is the prefix followed by a digit: for "fistL",
        // "fistL2" counts and plain "fistL" does not. The length is tested first so that the index
        // stays inside the name, and the cast keeps isdigit away from negative values.
        for (const auto& [mesh, shown] : looks.meshVisible)
            n += shown && mesh.size() > prefix.size() && mesh.rfind(prefix, 0) == 0 &&
                 std::isdigit(static_cast<unsigned char>(mesh[prefix.size()]));
        return n;
    };
    for (int skin = 0; skin < 4; ++skin)
    {
        worker->SetSkin(skin);
        // Exactly one, so setting a skin must also hide the variant shown by the skin before.
        EXPECT_EQ(visible("face"), 1) << skin;
        EXPECT_EQ(visible("eyeL") + visible("eyeR"), 2) << skin;
        EXPECT_EQ(visible("fistL") + visible("fistR"), 2) << skin;
    }
    // With skin 1, all five hair requests must end on 1 or 3, so SetHair replaces values that
    // don't suit the skin.
    worker->SetSkin(1);
    for (int hair = 0; hair < 5; ++hair)
    {
        worker->SetHair(hair);
        EXPECT_TRUE(worker->hair == 1 || worker->hair == 3) << hair;
        EXPECT_EQ(visible("hair"), 1);
    }
    worker->SetFists(false);
    EXPECT_EQ(visible("fistL") + visible("fistR"), 0);
    EXPECT_EQ(visible("handL") + visible("handR"), 2);
    // A snapshot for the repeated call: asking for the same state twice must leave every mesh as
    // it was.
    const auto before = looks.meshVisible;
    worker->SetFists(false);
    EXPECT_EQ(looks.meshVisible, before);
    // Emptied first, so that only the entries written by Blink are counted.
    looks.meshMaterials.clear();
    worker->Blink();
    EXPECT_EQ(looks.meshMaterials.size(), 8u);
}

TEST_F(PawnBody, PushingTieBreakIsStable)
{
    CPawn* first = MakePawn("FIRST", 10, 10);
    CPawn* second = MakePawn("SECOND", 11, 10);
    // Both walkers get the same pushable action, which leaves nothing but the tie-break to decide
    // between them.
    for (CPawn* p : {first, second})
    {
        p->actions->current = p->actions->GetAction("walk");
        ASSERT_NE(p->actions->current, nullptr);
        p->actions->current->pushable = true;
    }
    // Exactly one must yield. Two equal answers would mean that both give way or neither does.
    EXPECT_NE(first->IsPushableBy(second), second->IsPushableBy(first));
    EXPECT_TRUE(first->IsPushableBy(second)) << "the older one gives way";
}

TEST_F(PawnBody, PassThroughEndsWhenClear)
{
    CPawn* worker = MakePawn("WORKER", 10, 10);
    CPawn* other = MakePawn("OTHER", 10, 10);
    worker->passThrough = true;
    // A radius other than the normal one, so that its restoration can be seen once the two stand
    // apart.
    worker->radius = 2.0f;
    worker->UpdatePassThrough();
    // Both are still on the same tile, so passing through has to go on.
    EXPECT_TRUE(worker->passThrough);
    other->SetPositionNow(grid->Centre(20, 20));
    worker->UpdatePassThrough();
    EXPECT_FALSE(worker->passThrough);
    EXPECT_EQ(worker->radius, CPawn::NORMAL_RADIUS);
}

TEST_F(PawnBody, CorpseRisesOnlyWhenAllowed)
{
    CPawn* worker = MakePawn("WORKER", 10, 10);
    EXPECT_GE(worker->riseCountdown, 2.0f);
    EXPECT_LE(worker->riseCountdown, 5.0f);
    worker->Die(1);
    worker->riseCountdown = 0.0f; // a blow from the player
    for (int i = 0; i < 300; ++i)
        worker->UpdateCorpse(DT);
    EXPECT_FALSE(worker->killed);
    // Twenty zombies with distinct names, in rows 0 to 19 of one column.
    for (int i = 0; i < 20; ++i)
        MakeZombie(("Z" + std::to_string(i)).c_str(), 30, i);
    worker->riseCountdown = 0.5f;
    for (int i = 0; i < 300; ++i)
        worker->UpdateCorpse(DT);
    // Exact equality: on a crowded floor the countdown must not run at all, rather than run out
    // and then wait.
    EXPECT_EQ(worker->riseCountdown, 0.5f) << "a crowded floor holds the rise";
}

TEST_F(PawnBody, ThirdComplaintMakesTheBossAnnoyed)
{
    CPawn* worker = MakePawn("WORKER", 3, 2);
    CGameStateManager::GetInstance()->m_state = 1;
    // Two protests about one item are not enough. The third names another item and still tips the
    // count, so complaints are added up across items.
    for (int i = 0; i < 2; ++i)
        worker->ProtestItemTaken("computer1");
    EXPECT_EQ(CGameStateManager::GetInstance()->m_annoyingCountdown, 0.0f);
    worker->ProtestItemTaken("COMPUTER2");
    EXPECT_GT(CGameStateManager::GetInstance()->m_annoyingCountdown, 0.0f);
    worker->StopTalking();
}

TEST_F(PawnBody, TeamMateWalksFasterExceptOnStairs)
{
    CPawn* worker = MakePawn("WORKER", 10, 10);
    struct STCase
    {
        bool teamMate, stairs;
        float factor;
    } cases[] = {{false, false, 1.0f}, {true, false, 1.1f}, {true, true, 1.0f}};
    for (const STCase& c : cases)
    {
        worker->teamMember = c.teamMate;
        // The flag goes on the tile under the worker, which is where the stairs are looked for. A
        // team mate's 1.1 falls back to 1.0 there.
        grid->At(10, 10)->stairs = c.stairs;
        worker->UpdateMoveFactor();
        EXPECT_FLOAT_EQ(worker->animationSpeed, c.factor) << c.teamMate << c.stairs;
    }
    // The last case leaves the worker on the team, so this is undone before the fixture is torn
    // down.
    worker->teamMember = false;
}
