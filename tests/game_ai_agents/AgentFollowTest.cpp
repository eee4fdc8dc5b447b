// The agent that keeps near the player: the ring, free tiles, the gait, the plan around the
// player's tiles and turning to him on arrival.
#include "AgentAiFixture.h"

#include "ai/agents/AgentFollowPlayerBehaviour.h"
#include "floor/Tile.h"
#include "entities/Gaits.h"

namespace
{
using B = EBehaviourType;
using Follow = CAIAgentFollowPlayerBehaviour;

// Checks the follow behaviour mostly by calling its methods directly on an agent set at chosen
// offsets from the player, so little walking is simulated. FollowOf fetches the behaviour object
// from the agent. The tests then ask IsGoodSpot about single points, call Update or OnArrived, or
// let FindSpot lay a path and read its end and tiles. Walls go into the grid first, then Cut is
// called, and only then are the questions asked.
class AgentFollow : public AgentAiTest
{
  protected:
    Follow* FollowOf(CBaseEntity* c) { return Behaviour<Follow>(c, B::AgentFollowPlayer); }
};

TEST_F(AgentFollow, SpotsOnTheRingWithNoWallToThePlayerAreGood)
{
    CTestCharacter* a = MakeAgent("AGENT", grid->Centre(5, 5));
    grid->AddWall(player.position + CVector3D(-10.0f, 0.0f, 10.0f),
                  player.position + CVector3D(10.0f, 0.0f, 10.0f));
    grid->Cut();
    // Both ends of the ring belong to it: 20 and 52 units pass, 19.9 and 52.1 fail. The last two
    // rows lie at the same distance of 36 on opposite sides, so only the wall at z + 10 can tell
    // them apart.
    const struct
    {
        CVector3D offset;
        bool good;
    } cases[] = {
        {CVector3D(20.0f, 0.0f, 0.0f), true},   {CVector3D(52.0f, 0.0f, 0.0f), true},
        {CVector3D(19.9f, 0.0f, 0.0f), false},  {CVector3D(52.1f, 0.0f, 0.0f), false},
        {CVector3D(-36.0f, 30.0f, 0.0f), true}, // height does not count
        {CVector3D(0.0f, 0.0f, 36.0f), false},  // behind the wall
        {CVector3D(0.0f, 0.0f, -36.0f), true},
    };
    for (const auto& c : cases)
    {
        const CVector3D p = player.position + c.offset;
        EXPECT_EQ(FollowOf(a)->IsGoodSpot(p), c.good) << c.offset.x << " " << c.offset.z;
    }
}

TEST_F(AgentFollow, ATileHeldOnlyByThisAgentCountsAsFree)
{
    CTestCharacter* a = MakeAgent("AGENT", grid->Centre(5, 5));
    CTestCharacter* other = MakeAgent("OTHER", grid->Centre(5, 9));
    // At 32 units the spot is well inside the ring and no wall is near, so the occupants alone
    // decide each row.
    const CVector3D spot = player.position + CVector3D(32.0f, 0.0f, 0.0f);
    CTile* tile = floor.GetTileAt(spot);
    const struct
    {
        const char* what;
        std::vector<CBaseEntity*> occupants;
        bool good;
    } cases[] = {
        {"empty", {}, true},
        {"this agent", {a}, true},
        {"another", {other}, false},
        {"this agent and another", {a, other}, false},
    };
    for (const auto& c : cases)
    {
        for (CBaseEntity* e : c.occupants)
            tile->AddOccupant(e);
        EXPECT_EQ(FollowOf(a)->IsGoodSpot(spot), c.good) << c.what;
        // The tile is emptied again, or the occupants of one row would spoil the next.
        for (CBaseEntity* e : c.occupants)
            tile->RemoveOccupant(e);
    }
}

TEST_F(AgentFollow, WalksWithinFortyUnitsAndRunsBeyond)
{
    // Exactly 40 still walks. In the last row the flat distance is only 30, but with the height it
    // is sqrt(1800), about 42.4, so the agent runs.
    const struct
    {
        CVector3D offset;
        int gait;
    } cases[] = {
        {CVector3D(40.0f, 0.0f, 0.0f), 0},
        {CVector3D(40.01f, 0.0f, 0.0f), 1},
        {CVector3D(30.0f, 30.0f, 0.0f), 1}, // the full distance counts here
    };
    CTestCharacter* a = MakeAgent("AGENT", grid->Centre(5, 5));
    AiOf(a)->FollowPlayer();
    EXPECT_EQ(a->gait, GAIT_RUN);
    for (const auto& c : cases)
    {
        a->SetPositionNow(player.position + c.offset);
        // A step of zero is enough, because the gait is chosen from the current distance on each
        // of these updates and needs no time to pass.
        FollowOf(a)->Update(0.0f);
        EXPECT_EQ(a->gait, c.gait) << c.offset.x << " " << c.offset.y;
    }
}

TEST_F(AgentFollow, ThePlanGoesAroundThePlayersTilesWhichAreFreedRightAfter)
{
    // West of him a wall hides every ring spot: the agent, standing there, has to get past
    // the player to a spot north, south or east of him.
    CTestCharacter* a = MakeAgent("AGENT", player.position - CVector3D(40.0f, 0.0f, 0.0f));
    // The wall reaches 70 units to each side, more than the ring's 52, so no spot west of it can
    // be seen past its ends.
    grid->AddWall(player.position + CVector3D(-12.0f, 0.0f, -70.0f),
                  player.position + CVector3D(-12.0f, 0.0f, 70.0f));
    grid->Cut();
    CTile* playerTile = floor.GetTileAt(player.position);
    std::vector<CTile*> playerTiles = {playerTile};
    for (auto* n = playerTile->neighbours.GetHead(); n; n = n->next)
        playerTiles.push_back(static_cast<CTile*>(n->value));
    // A zone trigger's bit on one of them is cleared too.
    playerTiles.back()->blockerMask = CTile::AGENTS_ZONE_BIT;
    AiOf(a)->FollowPlayer();
    Follow* follow = FollowOf(a);

    ASSERT_TRUE(follow->FindSpot(Follow::RING_MINIMUM, Follow::RING_MAXIMUM));
    // The wall stands at x - 12, so an end east of that line shows that the path came round to the
    // player's side.
    EXPECT_GE(PathEnd(a).x, player.position.x - 12.0f);
    EXPECT_TRUE(follow->IsGoodSpot(PathEnd(a)));
    for (auto* p = a->ai->pathTiles.GetHead(); p; p = p->next)
        for (CTile* t : playerTiles)
            EXPECT_NE(p->value, t);
    for (CTile* t : playerTiles)
        EXPECT_EQ(t->blockerMask & CTile::AGENTS_ZONE_BIT, 0);
    // The list holds the tiles marked for the search. Empty means that the marks do not outlive
    // FindSpot, which would otherwise leave those tiles blocked for others.
    EXPECT_EQ(follow->markedTiles.GetCount(), 0u);
}

TEST_F(AgentFollow, OnArrivalItFacesThePlayerLevelEvenFromAnotherHeight)
{
    CTestCharacter* a = MakeAgent("AGENT", player.position + CVector3D(-30.0f, 40.0f, 30.0f));
    a->SetDirection(CVector3D(0.0f, 0.0f, 1.0f));
    AiOf(a)->FollowPlayer();
    FollowOf(a)->OnArrived();
    // The player lies at (30, -40, -30) from the agent. With the height dropped and the rest
    // normalised this is (0.707, 0, -0.707).
    const float h = std::sqrt(0.5f);
    EXPECT_NEAR(a->facing.x, h, 1e-5f);
    EXPECT_EQ(a->facing.y, 0.0f);
    EXPECT_NEAR(a->facing.z, -h, 1e-5f);
}

TEST_F(AgentFollow, WithoutAPlayerNothingHappens)
{
    CTestCharacter* a = MakeAgent("AGENT", grid->Centre(5, 5));
    AiOf(a)->FollowPlayer();
    // The player goes away after the behaviour has begun, so both the range query and the running
    // updates must cope with a null player.
    world->player = nullptr;
    float minimum = -1.0f, maximum = -1.0f;
    EXPECT_FALSE(FollowOf(a)->GetFollowRange(minimum, maximum));
    // On failure the output keeps the value it came in with, so a caller must look at the result
    // before using the range.
    EXPECT_EQ(minimum, -1.0f);
    for (int i = 0; i < 60; ++i)
        FollowOf(a)->Update(STEP);
    EXPECT_EQ(a->ai->waypoints.GetCount(), 0);
}
} // namespace
