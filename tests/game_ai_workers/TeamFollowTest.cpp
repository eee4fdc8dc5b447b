// The player's followers: their rings by place in the team and on stairs, the way around the
// player's tiles and its release, the lift spots, walking and running, the weapon search and
// the plea for a weapon, the fetch, the choice of zombie, and a worker outside the team.
#include "FakeModel.h"
#include "TestClock.h"
#include "OfficeTestKit.h"

#include "ai/workers/TeamFollowBehaviour.h"
#include "props/Building.h"
#include "floor/Tile.h"
#include "entities/Gaits.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <set>
#include <string>

namespace
{
using B = EBehaviourType;
using TF = CAITeamFollowPlayerBehaviour;

// The lines AskForWeapon may say. The plea test accepts any of them and nothing else.
const std::set<std::string> PLEAS = {"I need a weapon!", "Wait for me!",
                                     "Hold on!|I need a weapon!", "I need something|to attack!"};

// Height is left out, so a difference in y between a follower and his spot does not count as
// distance.
float Flat(const CVector3D& a, const CVector3D& b)
{
    return std::sqrt((a.x - b.x) * (a.x - b.x) + (a.z - b.z) * (a.z - b.z));
}
} // namespace

class TeamFollow : public OfficeTest
{
  protected:
    void SetUp() override
    {
        OfficeTest::SetUp();
        PlacePlayer(20, 20);
        // One entity serves as the wall on every walled cell; what matters is its kind.
        wall.kind = EEntityKind::Wall;
    }
    void TearDown() override
    {
        // The wall is a member of the fixture but may stand on many tiles, so it is taken off all
        // of them before the fixture goes; otherwise the tiles would keep a pointer to a dead
        // entity.
        for (int i = 0; i < CTile::COUNT; ++i)
            floor.GetTile(i)->occupants.Remove(&wall);
        // The team is emptied before the base tear-down, so the player no longer lists followers
        // when the kit clears up.
        player.teamMates.Clear();
        OfficeTest::TearDown();
    }

    // The order of the calls matters: the first recruit gets the first place in the team and with
    // it the inner ring and his own lift spot, the second gets the next.
    CPawn* Recruit(const char* name, int column, int row)
    {
        CPawn* pPawn = MakeWorker(name, column, row);
        EXPECT_TRUE(player.AddTeamMate(pPawn));
        return pPawn;
    }
    // The behaviour is looked up by type and need not be the current one, so the tests can also
    // question a worker who is not following.
    static TF* Follow(CPawn* pPawn)
    {
        return static_cast<TF*>(pPawn->ai->GetBehaviour(B::TeamFollowPlayer));
    }
    CTestCharacter* MakeZombie(const char* name, const CVector3D& at,
                               const char* type = "zombie_final")
    {
        CTestCharacter* z = MakeCharacter(name);
        z->kind = EEntityKind::Zombie;
        z->typeName = type;
        z->health = 100.0f;
        z->SetPositionNow(at);
        // Registration comes last, once kind, type, health and position are set, so the zombie is
        // complete when it becomes known.
        Register(z);
        return z;
    }
    // A wall piece standing on the cell, as the floors' walls do.
    void Wall(int column, int row)
    {
        grid->At(column, row)->AddOccupant(&wall);
        // The flags are worked out from the occupants, so they have to be refreshed after the wall
        // is added.
        grid->At(column, row)->UpdateFlags();
    }
    void SetStairs(bool on)
    {
        // The stairs are marked under the player, wherever he stands at the time of the call. The
        // follower's own tile plays no part.
        CTile* pTile = floor.GetTileAt(player.position);
        pTile->stairs = pTile->stairWell = on;
    }
    // Counts the tiles that still carry the followers' mark. Anything but zero after a plan means
    // that the tiles around the player were not let go.
    int TilesMarkedForFollowers() const
    {
        int marked = 0;
        for (int i = 0; i < CTile::COUNT; ++i)
            marked += (floor.GetTile(i)->blockerMask & CTile::FOLLOWERS_ZONE_BIT) != 0;
        return marked;
    }

    CBaseEntity wall;
};

TEST_F(TeamFollow, RingsByPlaceInTheTeamAndCloseOnStairs)
{
    CPawn* first = Recruit("FIRST", 14, 20);
    CPawn* second = Recruit("SECOND", 26, 20);
    CPawn* stranger = MakeWorker("STRANGER", 20, 14);
    for (CPawn* p : {first, second})
    {
        EXPECT_EQ(Current(p), B::TeamFollowPlayer);
        // This is the same bit the tiles are marked with, which is how a marked tile closes the
        // way to followers.
        EXPECT_EQ(p->ai->blockerMask, CTile::FOLLOWERS_ZONE_BIT);
    }
    struct STCase
    {
        CPawn* follower;
        bool stairs;
        float minimum, maximum;
    };
    // The second place lies one tile of 16 units farther out than the first, 32 to 64 instead of
    // 16 to 48. On stairs both share the inner ring.
    for (const STCase& c : {STCase{first, false, 16, 48}, STCase{second, false, 32, 64},
                            STCase{first, true, 16, 48}, STCase{second, true, 16, 48}})
    {
        SCOPED_TRACE(std::string(c.follower->name.GetText()) + (c.stairs ? " stairs" : ""));
        SetStairs(c.stairs);
        float minimum = 0.0f, maximum = 0.0f;
        ASSERT_TRUE(Follow(c.follower)->GetFollowRing(minimum, maximum));
        EXPECT_EQ(minimum, c.minimum);
        EXPECT_EQ(maximum, c.maximum);
    }
    float minimum = 0.0f, maximum = 0.0f;
    // Someone without a place in the team has no ring, and the call reports that by returning
    // false.
    EXPECT_FALSE(Follow(stranger)->GetFollowRing(minimum, maximum));
}

TEST_F(TeamFollow, AGoodSpotIsOnTheRingOnAFreeTileAndInSightOfThePlayer)
{
    CPawn* follower = Recruit("FOLLOWER", 14, 14);
    CTestCharacter* other = MakeCharacter("OTHER");
    const CVector3D at = player.position;
    // The wall stands 24 units to the player's west, between the points at 16 and 32 on that side,
    // so the nearer one is in his sight and the farther one is not.
    grid->AddWall(at + CVector3D(-24, 0, -10), at + CVector3D(-24, 0, 10));
    grid->Cut();
    struct STCase
    {
        const char* what;
        float x; // from the player
        CBaseEntity* occupant;
        bool good;
    };
    // Both edges belong to the ring: 16.0 and 48.0 pass, 15.9 and 48.1 fail. The two occupant rows
    // use the same point at 32, so only who stands there differs.
    const STCase cases[] = {
        {"inner edge", 16.0f, nullptr, true},
        {"outer edge", 48.0f, nullptr, true},
        {"too near", 15.9f, nullptr, false},
        {"too far", 48.1f, nullptr, false},
        {"taken", 32.0f, other, false},
        {"his own tile", 32.0f, follower, true},
        {"behind a wall", -32.0f, nullptr, false},
        {"this side of it", -16.0f, nullptr, true},
    };
    for (const STCase& c : cases)
    {
        SCOPED_TRACE(c.what);
        const CVector3D point = at + CVector3D(c.x, 0.0f, 0.0f);
        CTile* pTile = floor.GetTileAt(point);
        if (c.occupant)
            pTile->AddOccupant(c.occupant);
        EXPECT_EQ(Follow(follower)->IsGoodSpot(point), c.good);
        // The occupant is taken off again, or the next row at the same point would find the tile
        // taken.
        if (c.occupant)
            pTile->RemoveOccupant(c.occupant);
    }
}

TEST_F(TeamFollow, PlansAroundThePlayerExceptOnStairsAndAlwaysLetsHisTilesGo)
{
    // A walled corridor along row 20; the spots on the follower's side are taken, so the only
    // good spots lie past the player.
    for (int c = 10; c <= 30; ++c)
    {
        // With both ends closed as well, the corridor is one cell wide, and the only way to its
        // far side leads through the player at column 20.
        Wall(c, 19);
        Wall(c, 21);
    }
    Wall(10, 20);
    Wall(30, 20);
    // The links are renewed once all the walls stand, so that the plans keep to the corridor.
    grid->Link();
    CPawn* follower = Recruit("FOLLOWER", 15, 20);
    std::vector<CTestCharacter*> standing;
    // Columns 17, 18 and 19 lie 48, 32 and 16 units from the player, which is the whole ring on
    // this side. Column 16 is already 64 away.
    for (int c = 17; c <= 19; ++c)
    {
        standing.push_back(MakeCharacter(("STANDING" + std::to_string(c)).c_str()));
        grid->At(c, 20)->AddOccupant(standing.back());
    }
    for (bool stairs : {false, true})
    {
        SCOPED_TRACE(stairs ? "stairs" : "floor");
        SetStairs(stairs);
        follower->ai->ClearPath();
        // On the floor the player's tiles are closed for the plan, so no good spot can be reached
        // and the call fails. On stairs they stay open and it finds a spot beyond him.
        EXPECT_EQ(Follow(follower)->GoToNewSpot(16.0f, 48.0f), stairs);
        // The marks must be gone after a failed plan as well as after a successful one, and the
        // list that remembers them must be empty.
        EXPECT_EQ(TilesMarkedForFollowers(), 0);
        EXPECT_EQ(Follow(follower)->blockedTiles.GetCount(), 0);
        if (stairs)
        {
            ASSERT_GT(follower->ai->waypoints.GetCount(), 0);
            EXPECT_GT(follower->ai->waypoints.GetTail()->value.position.x, player.position.x);
        }
    }
    for (int c = 17; c <= 19; ++c)
        grid->At(c, 20)->RemoveOccupant(standing[c - 17]);
}

TEST_F(TeamFollow, FollowersTakeTheirLiftSpotsAndTurnToThePlayerThere)
{
    CFakeModel liftModel;
    CLift lift;
    lift.model = &liftModel;
    lift.SetPositionNow(CVector3D(grid->Centre(20, 20).x, 0.0f, grid->Centre(20, 20).z));
    for (int c = 18; c <= 22; ++c)
        for (int r = 18; r <= 22; ++r)
        {
            // Five by five cells around the lift count as its cabin and point to it.
            grid->At(c, r)->liftTile = true;
            grid->At(c, r)->lift = &lift;
        }
    player.SetPositionNow(lift.position + CVector3D(0.0f, 0.0f, 10.0f));
    CPawn* first = Recruit("FIRST", 14, 20);
    CPawn* second = Recruit("SECOND", 26, 20);
    struct STCase
    {
        CPawn* follower;
        CVector3D local;
    };
    // The offsets are measured from the lift's position, one for each place in the team.
    for (const STCase& c : {STCase{first, {16, 0, -19}}, STCase{second, {-4, 0, -22}}})
    {
        SCOPED_TRACE(c.follower->name.GetText());
        const CVector3D expected = lift.position + c.local;
        CVector3D spot;
        ASSERT_TRUE(Follow(c.follower)->GetLiftSpot(&lift, spot));
        EXPECT_NEAR(Flat(spot, expected), 0.0f, 1e-3f);

        // Farther than 4: he goes there.
        c.follower->SetPositionNow(expected + CVector3D(5.0f, 0.0f, 0.0f));
        // The path is cleared so that the waypoints checked next come from this one update.
        c.follower->ai->ClearPath();
        Follow(c.follower)->Update(STEP);
        ASSERT_GT(c.follower->ai->waypoints.GetCount(), 0);
        EXPECT_NEAR(Flat(c.follower->ai->waypoints.GetTail()->value.position, expected), 0.0f,
                    1e-3f);
        // Within 4: he only turns to the player.
        c.follower->ai->ClearPath();
        c.follower->SetPositionNow(expected + CVector3D(3.0f, 0.0f, 0.0f));
        // He is turned along +x first. The player lies mainly towards +z from either spot, so the
        // check fails if the update leaves the facing alone.
        c.follower->facing = CVector3D(1, 0, 0);
        Follow(c.follower)->Update(STEP);
        EXPECT_EQ(c.follower->ai->waypoints.GetCount(), 0);
        CVector3D toPlayer = (player.position - c.follower->position).CutY();
        toPlayer.Normalize();
        EXPECT_NEAR(c.follower->facing.x, toPlayer.x, 1e-4f);
        EXPECT_NEAR(c.follower->facing.z, toPlayer.z, 1e-4f);
    }
    // From the cabin's far corners each walks to his spot (one plan, not one a frame).
    for (CPawn* p : {first, second})
        p->SetPositionNow(lift.position + CVector3D(p == first ? -30.0f : 30.0f, 0.0f, 30.0f));
    // Both must be within 4 units of their spots in the same frame, within 90 frames or three
    // seconds.
    EXPECT_TRUE(StepUntil(
        [&]
        {
            CVector3D a, b;
            Follow(first)->GetLiftSpot(&lift, a);
            Follow(second)->GetLiftSpot(&lift, b);
            return Flat(first->position, a) < 4.0f && Flat(second->position, b) < 4.0f;
        },
        3 * 30));
    // The lift is a local of this test, so the cells must drop their pointers to it before it goes
    // out of scope.
    for (int c = 18; c <= 22; ++c)
        for (int r = 18; r <= 22; ++r)
        {
            grid->At(c, r)->liftTile = false;
            grid->At(c, r)->lift = nullptr;
        }
}

TEST_F(TeamFollow, WalksWithinThirtyAndRunsBeyondOrOnStairs)
{
    CPawn* follower = Recruit("FOLLOWER", 14, 20);
    struct STCase
    {
        float distance;
        bool stairs;
        int gait;
    };
    // Exactly 30 still counts as walking distance and 31 does not. On stairs he runs even at 10.
    for (const STCase& c : {STCase{30.0f, false, 0}, STCase{31.0f, false, 1},
                            STCase{30.0f, true, 1}, STCase{10.0f, true, 1}})
    {
        SCOPED_TRACE(std::to_string(c.distance) + (c.stairs ? " stairs" : ""));
        SetStairs(c.stairs);
        follower->SetPositionNow(player.position + CVector3D(c.distance, 0.0f, 0.0f));
        // He starts with the opposite gait (1 - 0 = 1, 1 - 1 = 0), so the update has to change it
        // for the row to pass.
        follower->gait = 1 - c.gait;
        Follow(follower)->Update(STEP);
        EXPECT_EQ(follower->gait, c.gait);
    }
}

TEST_F(TeamFollow, TheWeaponSearchGrowsFromTwentyToOneHundredTwentyAfterARestart)
{
    CPawn* follower = Recruit("FOLLOWER", 14, 20);
    // Following since the team-up without a restart: the full radius.
    EXPECT_FLOAT_EQ(Follow(follower)->GetWeaponSearchRadius(), 120.0f);
    // The clock is read right before the restart, so each row's time counts from the restart
    // itself.
    const float restart = TestClock();
    Ai(follower)->RestartTeamFollow();
    struct STCase
    {
        float since;
        float radius;
    };
    // The radius grows by 10 units a second: after 5 s it is 20 + 50 = 70, after 10 s it is 120,
    // and at 20 s it is still 120.
    for (const STCase& c :
         {STCase{0.0f, 20.0f}, STCase{5.0f, 70.0f}, STCase{10.0f, 120.0f}, STCase{20.0f, 120.0f}})
    {
        SetTestClock(restart + c.since);
        EXPECT_FLOAT_EQ(Follow(follower)->GetWeaponSearchRadius(), c.radius) << c.since;
    }
}

TEST_F(TeamFollow, RegroupCallsAChasingFollowerBackAndRestartsHisWeaponSearch)
{
    CPawn* follower = Recruit("FOLLOWER", 14, 20);
    MakeZombie("ZOMBIE", grid->Centre(14, 24));
    Ai(follower)->ChaseAndAttack("ZOMBIE");
    ASSERT_EQ(Current(follower), B::ChaseAndAttackEnemy);
    player.Regroup();
    EXPECT_EQ(Current(follower), B::TeamFollowPlayer);
    // The test clock is not moved in between, so the start time must equal it exactly, and no time
    // since the restart gives the smallest radius, 20.
    EXPECT_EQ(follower->ai->behaviourStartTime, TestClock());
    EXPECT_FLOAT_EQ(Follow(follower)->GetWeaponSearchRadius(), 20.0f);
}

TEST_F(TeamFollow, AsksForAWeaponOnlyWhenInViewAndMoreThanFiveWaypointsAway)
{
    CPawn* follower = Recruit("FOLLOWER", 14, 20);
    struct STCase
    {
        int waypoints;
        bool inView;
        bool asks;
    };
    // Five waypoints are still too few and six are enough, but only while he is in view.
    for (const STCase& c : {STCase{5, true, false}, STCase{6, true, true}, STCase{6, false, false}})
    {
        SCOPED_TRACE(std::to_string(c.waypoints) + (c.inView ? " in view" : " out of view"));
        follower->ai->ClearPath();
        // The waypoints are blank because only their number matters here.
        for (int i = 0; i < c.waypoints; ++i)
            follower->ai->waypoints.PushBack(STWaypoint());
        static_cast<CFakeModel*>(follower->model)->inFrustum = c.inView;
        std::set<std::string> said;
        // A single call may stay silent, so forty are made and the lines collected. The speech is
        // wiped before each call so that an earlier line neither holds back the next nor is
        // counted again.
        for (int i = 0; i < 40; ++i)
        {
            follower->speech.timeLeft = 0.0f;
            follower->speech.text = "";
            Follow(follower)->AskForWeapon();
            said.insert(follower->speech.text.GetText() ? follower->speech.text.GetText() : "");
        }
        // The empty string stands for silence and is dropped, so the set holds only what was
        // really said.
        said.erase("");
        EXPECT_EQ(!said.empty(), c.asks);
        for (const std::string& line : said)
            EXPECT_TRUE(PLEAS.count(line)) << line;
    }
    // The made-up waypoints are removed and the current one is reset with them, so that it cannot
    // point into the emptied list.
    follower->ai->waypoints.Clear();
    follower->ai->currentWaypoint = nullptr;
}

TEST_F(TeamFollow, FetchesAnItemNearThePlayerOnceTheSearchHasGrownAndPicksItUp)
{
    CPawn* follower = Recruit("FOLLOWER", 17, 20);
    CBaseEntity* chair = MakeProp("chair1", 17, 23); // 48 from him, 68 from the player
    ASSERT_NE(chair, nullptr);
    TF* follow = Follow(follower);
    // The restart brings the radius down to 20, too small for a chair 48 and 68 units away, so the
    // first call reserves nothing.
    Ai(follower)->RestartTeamFollow();
    ASSERT_TRUE(follow->UpdateArming());
    EXPECT_EQ(follow->state, TF::FOLLOWING);
    EXPECT_EQ(chair->userName, "");

    // Ten seconds bring the radius to 120, which now takes in the chair.
    AdvanceTestClock(10.0f);
    ASSERT_TRUE(follow->UpdateArming());
    EXPECT_EQ(follow->state, TF::FETCHING);
    // The chair carries the follower's name while he fetches it, and he remembers the chair by its
    // name in turn.
    EXPECT_EQ(chair->userName, "FOLLOWER");
    EXPECT_EQ(follow->weaponItemName, chair->name);
    EXPECT_EQ(follower->gait, GAIT_RUN);

    EXPECT_TRUE(StepUntil([&] { return follow->state != TF::FETCHING; }, 5 * 30));
    EXPECT_EQ(Current(follower), B::TeamFollowPlayer);
    EXPECT_EQ(follow->weaponItemName, "");
    // rfind with position 0 tests for a prefix, so any action whose name begins with "pick" will
    // do.
    EXPECT_EQ(ActionOf(follower).rfind("pick", 0), 0u) << ActionOf(follower);
}

TEST_F(TeamFollow, AnArmedFollowerGoesForTheBestScoredZombieInSight)
{
    CPawn* follower = Recruit("FOLLOWER", 20, 17);
    CPawn* colleague = MakeWorker("COLLEAGUE", 12, 12);
    follower->SetHeldItem(CKvoString("chair1"));
    ASSERT_TRUE(Follow(follower)->IsArmed());
    const CVector3D at = follower->position;
    CTestCharacter* nearer = MakeZombie("NEARER", at + CVector3D(40, 0, 0));
    CTestCharacter* farther = MakeZombie("FARTHER", at + CVector3D(-60, 0, 0));
    // Beyond 80 from the follower.
    MakeZombie("AWAY", at + CVector3D(0, 0, -81));
    struct STCase
    {
        const char* what;
        const char* nearerType;
        int chasersOfNearer;
        bool wallToNearer;
        CTestCharacter* chosen;
    };
    // The lowest score wins. Without chasers 40 beats 60; with one on the nearer zombie it scores
    // 40 + 100 = 140 and the farther one is chosen.
    const STCase cases[] = {
        {"nearest", "zombie_final", 0, false, nearer},
        {"a chaser adds 100", "zombie_final", 1, false, farther},
        {"never the dickhead", "dickhead", 0, false, farther},
        {"never the dick zombie", "dick_zombie", 0, false, farther},
        {"not through a wall", "zombie_final", 0, true, farther},
    };
    for (const STCase& c : cases)
    {
        SCOPED_TRACE(c.what);
        nearer->typeName = c.nearerType;
        // The colleague is the chaser that counts. In the other rows he is sent wandering, so that
        // his chase from an earlier row does not linger in the score.
        if (c.chasersOfNearer > 0)
            Ai(colleague)->ChaseAndAttack("NEARER");
        else
            Ai(colleague)->Wander(GAIT_WALK);
        if (c.wallToNearer)
        {
            // The wall crosses the line to the nearer zombie halfway, at 20 of its 40 units. It is
            // not taken down again, so this row has to come last.
            grid->AddWall(at + CVector3D(20, 0, -10), at + CVector3D(20, 0, 10));
            grid->Cut();
        }
        // The restart calls him back from the chase of the previous row, so each choice is made
        // afresh.
        Ai(follower)->RestartTeamFollow();
        AdvanceTestClock(10.0f); // the full search and a fresh target search
        ASSERT_TRUE(Follow(follower)->UpdateArming());
        EXPECT_EQ(Current(follower), B::ChaseAndAttackEnemy);
        EXPECT_EQ(follower->ai->targetName, c.chosen->name);
        EXPECT_EQ(follower->gait, GAIT_RUN);
    }
}

TEST_F(TeamFollow, AWorkerOutsideTheTeamEndsUpWandering)
{
    CPawn* worker = MakeWorker("WORKER", 14, 20);
    // The behaviour is set directly, without AddTeamMate, so he follows without having a place in
    // the team. He must drop out by himself within two seconds.
    worker->ai->SetBehaviour(B::TeamFollowPlayer);
    ASSERT_EQ(Current(worker), B::TeamFollowPlayer);
    EXPECT_TRUE(StepUntil([&] { return Current(worker) == B::Wander; }, 2 * 30));
}

TEST_F(TeamFollow, TwoFollowersSettleOnTheirRingsAroundThePlayer)
{
    CPawn* first = Recruit("FIRST", 12, 12);
    CPawn* second = Recruit("SECOND", 28, 28);
    std::vector<int> marked;
    // The condition returns false each time, so all 240 frames are run and it serves as a probe
    // between them; the result of StepUntil is of no interest.
    StepUntil(
        [&]
        {
            marked.push_back(TilesMarkedForFollowers());
            return false;
        },
        8 * 30);
    // A maximum of zero means that no mark was seen at any probe: the tiles are closed only while
    // a plan is being made.
    EXPECT_EQ(*std::max_element(marked.begin(), marked.end()), 0);
    struct STCase
    {
        CPawn* follower;
        float minimum, maximum;
    };
    // After eight seconds each must stand on the ring of his own place, measured from the player,
    // and still be following.
    for (const STCase& c : {STCase{first, 16, 48}, STCase{second, 32, 64}})
    {
        const float d = Flat(c.follower->position, player.position);
        EXPECT_GE(d, c.minimum) << c.follower->name.GetText();
        EXPECT_LE(d, c.maximum) << c.follower->name.GetText();
        EXPECT_EQ(Current(c.follower), B::TeamFollowPlayer);
    }
}
