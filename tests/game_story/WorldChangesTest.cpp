// The story's scripted world changes on the built floors, the game on the fake device: each
// case starts play on a floor in a story state (Start, the one place a case begins) and calls
// the change as a sequence, a trigger or the floor set-up would.
#include "GameHarness.h"
#include "InRunFolder.h"
#include "PlayScript.h"

#include "ai/agents/AgentPatrolBehaviour.h"
#include "ai/core/AIBase.h"
#include "ai/zombies/ZombieGenerator.h"
#include "entities/ActionController.h"
#include "entities/BaseEntity.h"
#include "entities/EntityKind.h"
#include "floor/FloorFiles.h"
#include "floor/Scenario.h"
#include "floor/Tile.h"
#include "floor/Trigger.h"
#include "player/Player.h"
#include "props/PooledEffects.h"
#include "story/GameStateManager.h"
#include "story/ProgressFile.h"
#include "story/ProgressFileRecord.h"
#include "story/StoryNames.h"
#include "story/TimeLineManager.h"
#include "story/cast/Arnold.h"
#include "story/sequences/TimeLineOrrinWarnsDick.h"
#include "supply/EntityPool.h"
#include "world/GameWorld.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <string>
#include <vector>

namespace
{
namespace N = StoryName;
namespace P = StoryPoint;

// A place on each floor away from every change the cases make.
const CVector3D CLEAR_OF_EVERYTHING[] = {
    {-200.0f, 0.0f, 200.0f}, {-200.0f, 0.0f, 40.0f},   {-240.0f, 0.0f, -40.0f},
    {-40.0f, 0.0f, 8.0f},    {-200.0f, 0.0f, -200.0f}, {-200.0f, 0.0f, -200.0f},
    {-40.0f, 0.0f, 40.0f},   {-100.0f, 0.0f, 100.0f},
};

bool Near(const CVector3D& a, const CVector3D& b, float within = 0.01f)
{
    return std::fabs(a.x - b.x) <= within && std::fabs(a.y - b.y) <= within &&
           std::fabs(a.z - b.z) <= within;
}

// Leaves y out, because a placed entity may stand raised by its own heightOffset. The expected
// tables can then give ground points with y 0.
bool NearXZ(const CVector3D& a, const CVector3D& b)
{
    return std::fabs(a.x - b.x) <= 0.01f && std::fabs(a.z - b.z) <= 0.01f;
}

// Takes its argument by value, since Normalize works in place and the caller's vector must stay as
// it was. For example (-1, 0, -1) comes back as about (-0.707, 0, -0.707).
CVector3D Unit(CVector3D v)
{
    v.Normalize();
    return v;
}

// A null text becomes the empty string, because building a std::string from a null pointer is
// undefined. Returning a std::string also makes == in the cases compare characters and not
// addresses.
std::string Text(const CKvoString& text)
{
    return text.GetText() ? text.GetText() : "";
}
} // namespace

// Fixture for cases that call one scripted change and look at the world straight away or some
// frames later. GoogleTest builds a new fixture, and with it a new harness, for each case, while
// the world, the story and the time line manager are reached through GetInstance.
class WorldChanges : public ::testing::Test
{
  protected:
    // The device is told to make models before the floors load, so that entities created by the
    // load have one too. Many cases cast an entity's model to CFakeModel to read its pose or
    // whether it is in the scene.
    void SetUp() override
    {
        game.device.makeModels = true;
        world = CGameWorld::GetInstance();
        story = CGameStateManager::GetInstance();
        world->LoadFloors();
    }

    // Play begins on the floor in the story state, the player at a point clear of the changes,
    // once the floor is current and its entities are registered.
    void Start(int floor, int state)
    {
        // The story gets its state before StartLevel runs, so that set-up which asks the story
        // already sees the state the case wants.
        story->SetState(state);
        world->StartLevel(&CLEAR_OF_EVERYTHING[floor], state, FloorFileName(floor).GetText());
        Frames(3);
        // A failed ASSERT returns only from Start, not from the case that called it. That is why
        // each call is wrapped in ASSERT_NO_FATAL_FAILURE; without it a case would go on with a
        // null floor or player.
        ASSERT_NE(world->currentScenario, nullptr);
        ASSERT_EQ(world->currentScenario->floorIndex, floor);
        ASSERT_NE(world->player, nullptr);
    }
    // Runs whole game frames. An entity made by a change waits in the pending list until a frame
    // registers it, so the number of frames between a change and a check decides which list holds
    // the result.
    void Frames(int count)
    {
        for (int i = 0; i < count; ++i)
            game.Frame();
    }
    // The cases rely on this look-up to return entities that are still pending as well as
    // registered ones, and to return null for the basement door once it is hidden.
    CBaseEntity* Named(const char* pszName) { return world->FindEntity(pszName, false); }
    // Every entity of the type made and still waiting to be registered, in creation order.
    std::vector<CBaseEntity*> PendingOfType(const char* pszType)
    {
        std::vector<CBaseEntity*> found;
        world->ForEachPendingEntity(
            [&](CBaseEntity* pEntity)
            {
                if (Text(pEntity->typeName) == pszType)
                    found.push_back(pEntity);
            });
        // Callers pair the result with their tables by index, so the order matters. They must also
        // collect before the next frame, which registers the entities and takes them off the
        // pending list.
        return found;
    }
    int LivingZombies()
    {
        // Being alive, not killed and not hidden are three separate conditions, since an entity
        // flagged as killed or hidden can still be in the floor's list. Each bool adds 0 or 1 to
        // the sum.
        int living = 0;
        for (auto* p = world->currentScenario->zombiesByName.GetHead(); p; p = p->next)
            living += p->value->IsAlive() && !p->value->killed && !p->value->hidden;
        return living;
    }
    // The lasting splats of the story's corpses.
    int CorpseSplats()
    {
        // A corpse's splat is told from others in the pool by its lifetime of exactly 10000. The
        // exact comparison holds because that number has an exact float value and is not computed
        // here.
        int splats = 0;
        for (auto* p = world->floorSplatPool->inUse.GetHead(); p; p = p->next)
            if (auto* pSplat = dynamic_cast<CFloorSplat*>(p->value))
                splats += pSplat->splatLifetime == 10000.0f;
        return splats;
    }
    // Gives an empty route for a null agent, for one without AI or a patrol behaviour, and for one
    // whose patrol is not the current behaviour. Comparing the route with a non-empty list
    // therefore also proves that the agent is patrolling now.
    static std::vector<CVector3D> PatrolRoute(CBaseEntity* pAgent)
    {
        std::vector<CVector3D> route;
        auto* pPatrol = pAgent && pAgent->ai
                            ? dynamic_cast<CAIAgentPatrolBehaviour*>(
                                  pAgent->ai->GetBehaviour(EBehaviourType::AgentPatrol))
                            : nullptr;
        if (pPatrol && pAgent->ai->currentBehaviour == pPatrol)
            for (unsigned int i = 0; i < pPatrol->route.GetCount(); ++i)
                route.push_back(pPatrol->route.At(i));
        return route;
    }
    template <size_t N> static std::vector<CVector3D> Points(const STStoryPoint (&points)[N])
    {
        std::vector<CVector3D> out;
        for (const STStoryPoint& point : points)
            out.push_back(point.At());
        return out;
    }
    static void ExpectRoute(const std::vector<CVector3D>& route,
                            const std::vector<CVector3D>& expected)
    {
        // The sizes are asserted first, because the loop indexes both lists by the same i. The
        // assert leaves only this helper; the calling case carries on.
        ASSERT_EQ(route.size(), expected.size());
        for (size_t i = 0; i < route.size(); ++i)
            EXPECT_TRUE(Near(route[i], expected[i])) << i;
    }

    // Members are constructed in the order of declaration and destroyed in reverse, so the run
    // folder exists before the harness starts and outlives it. Swapping the two would break that.
    CInRunFolder runFolder;
    CGameHarness game;
    CGameWorld* world = nullptr;
    CGameStateManager* story = nullptr;
};

// Places one corpse by name and checks everything that marks it as dead, then places it again. The
// body is shared by name, while the splats add up from 8 to 16.
TEST_F(WorldChanges, ADeadZombieLiesInItsPoseWithEightSplatsAndIsReusedByName)
{
    ASSERT_NO_FATAL_FAILURE(Start(0, STORY_STATE_BRAD_ZOMBIE));
    const CVector3D at(98.0f, 0.0f, -24.0f);
    CBaseEntity* pBody = story->PlaceDeadZombie(at, "TESTCORPSE", CVector3D(-1.0f, 0.0f, 0.0f),
                                                StoryAction::DEATHPOSES[1]);
    ASSERT_NE(pBody, nullptr);
    EXPECT_EQ(Text(pBody->typeName), StoryType::ZOMBIE_FINAL);
    EXPECT_EQ(Text(pBody->name), "TESTCORPSE");
    EXPECT_FLOAT_EQ(pBody->health, 0.0f);
    // The place given is a point on the ground; the body's own y is that height plus its
    // heightOffset.
    EXPECT_TRUE(Near(pBody->position, at + CVector3D(0.0f, pBody->heightOffset, 0.0f)));
    // When the device has made no model, or the body's model is of another type, pModel is null
    // and the assert below stops the case before the model is read.
    auto* pModel = game.device.Model(0) ? dynamic_cast<CFakeModel*>(pBody->model) : nullptr;
    ASSERT_NE(pModel, nullptr);
    ASSERT_FALSE(pModel->setAnimations.empty());
    // The table counts from 0 and the animation names from 1, so DEATHPOSES[1] is "deathpose2".
    EXPECT_EQ(pModel->setAnimations.back().first, "deathpose2");
    EXPECT_FLOAT_EQ(pModel->setAnimations.back().second, 0.12f);
    for (const char* mesh : {"face0", "face3", "eyeL0", "eyeR3"})
        EXPECT_FALSE(pModel->IsMeshVisible(mesh)) << mesh;
    EXPECT_TRUE(pModel->inScene);
    EXPECT_EQ(CorpseSplats(), 8);
    // Every splat lies within 15 units of the head (the model's origin: no bone is posed).
    for (auto* p = world->floorSplatPool->inUse.GetHead(); p; p = p->next)
    {
        // The bound is checked on x and z apart, so the splats may fill a 30 by 30 square. One in
        // a corner would be about 21 units away.
        EXPECT_LE(std::fabs(p->value->position.x - pBody->position.x), 15.0f);
        EXPECT_LE(std::fabs(p->value->position.z - pBody->position.z), 15.0f);
    }

    // The same name again: the same body, eight more splats.
    Frames(1);
    EXPECT_EQ(story->PlaceDeadZombie(at, "TESTCORPSE", CVector3D(-1.0f, 0.0f, 0.0f),
                                     StoryAction::DEATHPOSES[1]),
              pBody);
    EXPECT_EQ(CorpseSplats(), 16);
}

// One call must leave the whole scene of the fight: bodies, broken furniture and a missing door.
// The checks run before the next frame, so they see the new entities while they are pending.
TEST_F(WorldChanges, BradsFightLeavesSixCorpsesFifteenPiecesAndNoBasementDoor)
{
    ASSERT_NO_FATAL_FAILURE(Start(0, STORY_STATE_BRAD_ZOMBIE_DEAD));
    // The pointer is fetched before the change and kept. Once the door is hidden the look-up by
    // name returns null, so its hidden flag can be read only through this pointer.
    CBaseEntity* pDoor = world->FindEntity(N::DOORFLOOR0, false);
    ASSERT_NE(pDoor, nullptr);
    const int splats = CorpseSplats(); // Mike's body is seen from here too
    story->PlaceBradZombieCorpses();

    // Positions carry y 0 and are compared by NearXZ. Facings are given unnormalised, so both
    // sides go through Unit before they are compared.
    struct STCorpse
    {
        const char* name;
        const char* pose;
        CVector3D position;
        CVector3D facing;
    };
    const STCorpse corpses[] = {
        {"BRADZOMBIE0", "deathpose1", {98, 0, -24}, {-1, 0, -1}},
        {"BRADZOMBIE1", "deathpose2", {132, 0, 48}, {-1, 0, -1}},
        {"BRADZOMBIE2", "deathpose3", {158, 0, -30}, {-1, 0, 0}},
        {"BRADZOMBIE3", "deathpose4", {128, 0, -6}, {-1, 0, -1}},
        {"BRADZOMBIE4", "deathpose5", {160, 0, 40}, {-1, 0, -1}},
        {"BRADZOMBIE5", "deathpose6", {100, 0, 47}, {-1, 0, -1}},
    };
    for (const STCorpse& corpse : corpses)
    {
        SCOPED_TRACE(corpse.name);
        CBaseEntity* pBody = Named(corpse.name);
        ASSERT_NE(pBody, nullptr);
        EXPECT_TRUE(NearXZ(pBody->position, corpse.position));
        EXPECT_TRUE(Near(Unit(pBody->facing), Unit(corpse.facing)));
        EXPECT_FLOAT_EQ(pBody->health, 0.0f);
        auto* pModel = dynamic_cast<CFakeModel*>(pBody->model);
        ASSERT_NE(pModel, nullptr);
        EXPECT_EQ(pModel->currentAnimation, corpse.pose);
    }
    // Counted as a difference from the splats seen before the call, so those of Mike's body do not
    // matter: six corpses with 8 splats each add 48.
    EXPECT_EQ(CorpseSplats(), splats + 6 * 8);
    EXPECT_TRUE(pDoor->hidden);
    EXPECT_EQ(world->FindEntity(N::DOORFLOOR0, false), nullptr);

    for (int i = 0; i < 15; ++i)
    {
        const std::string name = "BRADATREZZOPIECE" + std::to_string(i);
        SCOPED_TRACE(name);
        CBaseEntity* pPiece = Named(name.c_str());
        ASSERT_NE(pPiece, nullptr);
        // The pieces come in three groups of five by index: 0 to 4, 5 to 9 and 10 to 14. Piece 7,
        // for example, is a "door_piece2".
        EXPECT_EQ(Text(pPiece->typeName),
                  i < 5 ? "door_piece" : (i < 10 ? "door_piece2" : "chair2_cushion"));
        // The scatter is checked by its limits and not by exact places: x from 80 to 180, z from
        // -48 to 48 and a yaw from 0 to 3.14. The six corpses lie inside the same area.
        EXPECT_GE(pPiece->position.x, 80.0f);
        EXPECT_LE(pPiece->position.x, 180.0f);
        EXPECT_GE(pPiece->position.z, -48.0f);
        EXPECT_LE(pPiece->position.z, 48.0f);
        EXPECT_GE(pPiece->rotation.y, 0.0f);
        EXPECT_LE(pPiece->rotation.y, 3.14f);
    }
    // Once they are registered, a second call makes no new piece (nor corpse).
    Frames(1);
    // The count is compared with its own earlier value and not with zero, so entities pending for
    // other reasons do not disturb the check.
    const unsigned int pending = world->pendingEntities.GetCount();
    story->PlaceBradZombieCorpses();
    EXPECT_EQ(world->pendingEntities.GetCount(), pending);
}

// The change must take away both Brad and his bench and leave a zombie where he was. The case
// makes the two itself, so it does not depend on what the floor holds in this state.
TEST_F(WorldChanges, BradTurnsIntoHisZombieOnHisSpot)
{
    ASSERT_NO_FATAL_FAILURE(Start(0, STORY_STATE_BRAD_MET));
    const CVector3D rotation(0.0f, 0.0f, 0.0f);
    const CVector3D bench(100.0f, 0.0f, 20.0f);
    CBaseEntity* pBrad = world->CreateEntity(StoryType::BRAD_FINAL, &bench, &rotation, nullptr);
    ASSERT_NE(pBrad, nullptr);
    // The names are set before the next frame, so that Brad and the bench are already called what
    // the change expects when they are registered.
    pBrad->name = N::BRAD;
    CBaseEntity* pBench = world->CreateEntity(StoryType::WORKOUTBANK, &bench, &rotation, nullptr);
    pBench->name = N::BRAD_BENCH;
    Frames(1);
    story->TurnBradIntoZombie();
    Frames(1);
    EXPECT_EQ(Named(N::BRAD), nullptr);
    EXPECT_EQ(Named(N::BRAD_BENCH), nullptr);
    CBaseEntity* pZombie = Named(N::BRADZOMBIE);
    ASSERT_NE(pZombie, nullptr);
    EXPECT_EQ(Text(pZombie->typeName), StoryType::BRAD_ZOMBIE);
    EXPECT_TRUE(Near(pZombie->position, CVector3D(100.0f, 0.0f, 20.0f)));
    // Again: the same zombie, put back on his spot.
    pZombie->SetPositionNow(CVector3D(0.0f, 0.0f, 0.0f));
    // The zombie was moved to the origin just before, so only this call can bring him back.
    // Without that move the position check would pass even if the call did nothing.
    story->TurnBradIntoZombie();
    EXPECT_EQ(Named(N::BRADZOMBIE), pZombie);
    EXPECT_TRUE(Near(pZombie->position, CVector3D(100.0f, 0.0f, 20.0f)));
}

// Closes every third tile of one column and lists it, closes one more without listing it, and
// expects only the listed ones to open.
TEST_F(WorldChanges, ClearingTheTileBlockersOpensEveryListedTile)
{
    ASSERT_NO_FATAL_FAILURE(Start(1, STORY_STATE_DICKHEAD_ESCAPED));
    CScenario* pFloor = world->currentScenario;
    std::vector<CTile*> tiles;
    for (int row = 0; row < CTile::GRID_SIZE; row += 3)
    {
        CTile* pTile = pFloor->GetTile(row, 30);
        // Two bits are set, so clearing only one of them would not pass the check for 0 below.
        pTile->blockerMask = 3;
        story->m_blockedTiles.PushBack(pTile);
        tiles.push_back(pTile);
    }
    // Row 1 is never reached by the loop, which visits rows 0, 3, 6 and so on, so this tile cannot
    // be in the list.
    CTile* pOther = pFloor->GetTile(1, 30);
    pOther->blockerMask = 3; // not listed: stays closed
    story->ClearTileBlockers();
    for (CTile* pTile : tiles)
        EXPECT_EQ(pTile->blockerMask, 0);
    EXPECT_EQ(pOther->blockerMask, 3);
    // The list must be emptied as well. A tile left in it would be opened again by a later call,
    // even if something else had closed it since.
    EXPECT_EQ(story->m_blockedTiles.GetCount(), 0);
}

// Checks the guards while they are pending, before a frame can move them, so their start places
// and the route can be compared exactly.
TEST_F(WorldChanges, TheGroundFloorIsGuardedByAPatrolAndTwoInfectedAgents)
{
    ASSERT_NO_FATAL_FAILURE(Start(1, STORY_STATE_CAUGHT_BY_AGENT));
    // A zombie already waiting to be added walks too.
    const CVector3D at(-200.0f, 0.0f, 100.0f), rotation(0.0f, 0.0f, 0.0f);
    CBaseEntity* pWaiting = world->CreateEntity(StoryType::ZOMBIE_FINAL, &at, &rotation, nullptr);
    ASSERT_NE(pWaiting, nullptr);
    ASSERT_NE(pWaiting->ai, nullptr);
    // Set to the opposite of what is expected below. Finding it false afterwards shows that
    // SpawnFloor1Agents also reached a zombie it did not make.
    pWaiting->ai->spawned = true;

    story->SpawnFloor1Agents();
    const std::vector<CBaseEntity*> agents = PendingOfType(StoryType::AGENT);
    ASSERT_EQ(agents.size(), 1u);
    EXPECT_TRUE(NearXZ(agents[0]->position, P::FLOOR1_PATROL_START.At()));
    ExpectRoute(PatrolRoute(agents[0]),
                {{-104, 0, -184}, {-72, 0, -280}, {120, 0, -216}, {-56, 0, -280}});
    const std::vector<CBaseEntity*> infected = PendingOfType(StoryType::ZOMBIE_AGENT);
    ASSERT_EQ(infected.size(), 2u);
    EXPECT_TRUE(NearXZ(infected[0]->position, CVector3D(152.0f, 0.0f, -104.0f)));
    EXPECT_TRUE(NearXZ(infected[1]->position, CVector3D(-140.0f, 0.0f, 25.0f)));
    int zombies = 0;
    // An ASSERT inside this lambda returns only from the lambda, so a zombie without AI ends its
    // own visit and the walk goes on to the next entity.
    world->ForEachPendingEntity(
        [&](CBaseEntity* pEntity)
        {
            if (pEntity->kind != EEntityKind::Zombie)
                return;
            ++zombies;
            ASSERT_NE(pEntity->ai, nullptr);
            EXPECT_FALSE(pEntity->ai->spawned) << Text(pEntity->typeName);
            EXPECT_TRUE(dynamic_cast<CFakeModel*>(pEntity->model)->inScene);
        });
    // The two infected agents and the waiting zombie make three. The bound is open upwards, so
    // other zombies pending on the floor are allowed, but they have to pass the same checks.
    EXPECT_GE(zombies, 3);
}

// The generator is asked for twice while it is pending and once after it is registered, because
// the guard against a second one has to hold in both lists.
TEST_F(WorldChanges, TheRoofGeneratorIsMadeOnceWithItsTwoCurves)
{
    ASSERT_NO_FATAL_FAILURE(Start(7, STORY_STATE_ZOMBIES_ON_ROOF));
    story->CreateRoofZombieGenerator();
    story->CreateRoofZombieGenerator();
    Frames(1);
    story->CreateRoofZombieGenerator();
    EXPECT_EQ(world->pendingEntities.GetCount(), 0);
    // The cast gives null both when nothing is found and when the entity is of another type, so
    // one assert covers both.
    auto* pGenerator =
        dynamic_cast<CZombieGenerator*>(world->FindEntity(N::ZOMBIE_GENERATOR_ROOF, true));
    ASSERT_NE(pGenerator, nullptr);
    ASSERT_EQ(pGenerator->startPoints.GetCount(), 2u);
    // Each row is the start, control and end point of one curve. The generator keeps them in three
    // parallel lists, so index i must mean the same curve in each; both curves share the control
    // point (256, 0, -26).
    const CVector3D curves[2][3] = {{{300, 0, -10}, {256, 0, -26}, {200, 0, -26}},
                                    {{300, 0, -50}, {256, 0, -26}, {200, 0, -36}}};
    for (unsigned int i = 0; i < 2; ++i)
    {
        EXPECT_TRUE(Near(pGenerator->startPoints.At(i), curves[i][0])) << i;
        EXPECT_TRUE(Near(pGenerator->controlPoints.At(i), curves[i][1])) << i;
        EXPECT_TRUE(Near(pGenerator->endPoints.At(i), curves[i][2])) << i;
    }
    story->RemoveRoofZombieGenerator();
    // The removal is looked for only after a frame, when the generator must no longer be found by
    // name.
    Frames(1);
    EXPECT_EQ(world->FindEntity(N::ZOMBIE_GENERATOR_ROOF, true), nullptr);
}

// He belongs to the roof whatever floor is current when he is made. The current floor decides only
// whether his model is in the scene, which is why the case makes him once from floor 1 and once on
// floor 7.
TEST_F(WorldChanges, ArnoldWaitsOnTheRoofAndIsActiveOnlyThere)
{
    ASSERT_NO_FATAL_FAILURE(Start(1, STORY_STATE_FIRST_AGENT));
    CDuvidiRoride* pArnold = story->GetOrCreateArnold();
    ASSERT_NE(pArnold, nullptr);
    CScenario* pRoof = world->FindFloor("floor7.ssd");
    EXPECT_EQ(pArnold->floor, pRoof);
    EXPECT_EQ(Text(pArnold->name), N::ARNOLD_RIZADI);
    EXPECT_TRUE(Near(pArnold->position, CVector3D(100.0f, 0.0f, 135.0f)));
    EXPECT_TRUE(Near(Unit(pArnold->facing), CVector3D(0.0f, 0.0f, -1.0f)));
    EXPECT_FALSE(dynamic_cast<CFakeModel*>(pArnold->model)->inScene);
    // The same pointer must come back while he is pending and, after the next frame, when he is
    // registered. Otherwise a second Arnold would be made.
    EXPECT_EQ(story->GetOrCreateArnold(), pArnold);
    Frames(1);
    EXPECT_EQ(story->GetOrCreateArnold(), pArnold);

    // Made while the roof is current, he is active at once.
    pArnold->Kill();
    ASSERT_NO_FATAL_FAILURE(Start(7, STORY_STATE_FIRST_AGENT));
    // Shows that nothing of the killed Arnold is left to be found, so the next call has to make a
    // new one and cannot just return the old.
    EXPECT_EQ(Named(N::ARNOLD_RIZADI), nullptr);
    CDuvidiRoride* pOnRoof = story->GetOrCreateArnold();
    ASSERT_NE(pOnRoof, nullptr);
    EXPECT_TRUE(dynamic_cast<CFakeModel*>(pOnRoof->model)->inScene);
}

// Runs the change once for each difficulty, each time on a freshly started floor, and then once
// more on a player who already has the lighter.
TEST_F(WorldChanges, ThePowerCutLeavesOneZombieOnEasyAndEightOnNormal)
{
    for (int difficulty : {0, 1})
    {
        SCOPED_TRACE(difficulty);
        world->options.difficulty = difficulty;
        ASSERT_NO_FATAL_FAILURE(Start(3, STORY_STATE_POWER_OFF));
        const CVector3D rotation(0.0f, 0.0f, 0.0f), at(-200.0f, 0.0f, -200.0f);
        // At least one zombie must be there beforehand. On easy a single one is left afterwards,
        // at (235, 70), so this one at (-200, -200) has to be gone.
        world->CreateEntity(StoryType::ZOMBIE_FINAL, &at, &rotation, nullptr);
        Frames(1);
        ASSERT_GE(LivingZombies(), 1);
        // This flag and the shadow flag are put to the opposite of the expected result, so that
        // ApplyPowerOff itself must set them and not the start of the floor.
        story->m_powerOff = false;
        game.device.staticShadowsAlwaysUpdate = false;
        story->ApplyPowerOff();
        Frames(1);
        EXPECT_TRUE(story->m_powerOff);
        EXPECT_TRUE(game.device.staticShadowsAlwaysUpdate);
        EXPECT_EQ(LivingZombies(), difficulty == 0 ? 1 : 8);
        bool last = false;
        for (auto* p = world->currentScenario->zombiesByName.GetHead(); p; p = p->next)
            last = last || (p->value->IsAlive() &&
                            NearXZ(p->value->position, CVector3D(235.0f, 0.0f, 70.0f)));
        EXPECT_TRUE(last);
        CPlayer* pPlayer = world->player;
        EXPECT_STREQ(pPlayer->GetHeldItemName(), "lighter");
        EXPECT_EQ(Text(pPlayer->actions->defaultName), "relaxlighter");
        // The facing is stored at unit length: (-0.7, 0, -1) is about 1.22 long and becomes
        // roughly (-0.57, 0, -0.82).
        EXPECT_TRUE(Near(pPlayer->facing, Unit(CVector3D(-0.7f, 0.0f, -1.0f))));
    }
    // With the lighter already in hand nothing about the player changes.
    CPlayer* pPlayer = world->player;
    // The player still holds the lighter from the last pass of the loop. Facing, heading and
    // default action are given values the change would overwrite, so it would show if the call
    // touched any of them.
    pPlayer->SetDirection(CVector3D(1.0f, 0.0f, 0.0f));
    pPlayer->heading = CVector3D(1.0f, 0.0f, 0.0f);
    pPlayer->actions->defaultName = "relax";
    story->ApplyPowerOff();
    EXPECT_TRUE(Near(pPlayer->facing, CVector3D(1.0f, 0.0f, 0.0f)));
    EXPECT_TRUE(Near(pPlayer->heading, CVector3D(1.0f, 0.0f, 0.0f)));
    EXPECT_EQ(Text(pPlayer->actions->defaultName), "relax");
}

// The fire is lit before the first frame of its state, as the floor set-up and the sequence
// light it; without a zone that frame would put it out.
TEST_F(WorldChanges, TheWhiskyFireBurnsUntilNoZoneIsLeftAndThePlayerIsNotBurning)
{
    ASSERT_NO_FATAL_FAILURE(Start(2, STORY_STATE_UP_FROM_GROUND_FLOOR));
    // The triggers are looked up and switched off first, so that finding them enabled afterwards
    // is the work of SetUpWhiskyFire.
    CTrigger* pTriggers[] = {world->FindTrigger(N::TRG_ZOMBIEFIRE1),
                             world->FindTrigger(N::TRG_ZOMBIEFIRE2)};
    for (CTrigger* pTrigger : pTriggers)
    {
        ASSERT_NE(pTrigger, nullptr);
        pTrigger->enabled = false;
    }
    CBaseEntity* pTable = Named(N::WHISKYTABLEFIRE);
    ASSERT_NE(pTable, nullptr);
    story->SetUpWhiskyFire(true);
    story->m_state = STORY_STATE_WHISKY_FIRE;
    EXPECT_EQ(Named(N::DOORFLOOR2), nullptr);
    EXPECT_EQ(Named(N::WHISKYTABLEFIRE), nullptr);
    for (CTrigger* pTrigger : pTriggers)
        EXPECT_TRUE(pTrigger->enabled);

    // Seven puddles, four of them turned.
    const std::vector<CBaseEntity*> splats = PendingOfType(StoryType::WHISKYSPLAT);
    ASSERT_EQ(splats.size(), 7u);
    const CVector3D none(0.0f, 0.0f, 0.0f);
    // The entry none marks a puddle whose direction is not checked. That leaves puddles 1, 2, 3
    // and 5.
    const CVector3D turned[] = {none, {-1, 0, 0}, {-1, 0, -1}, {1, 0, -1}, none, {-1, 0, 1}, none};
    for (size_t i = 0; i < splats.size(); ++i)
    {
        SCOPED_TRACE(i);
        EXPECT_TRUE(NearXZ(splats[i]->position, P::WHISKY_SPLATS[i].At()));
        if (turned[i].x != 0.0f || turned[i].z != 0.0f)
        {
            // The heading keeps the vector as given while the facing is normalised: puddle 2 has
            // the heading (-1, 0, -1) and the facing (-0.707, 0, -0.707).
            EXPECT_TRUE(Near(splats[i]->heading, turned[i]));
            EXPECT_TRUE(Near(splats[i]->facing, Unit(turned[i])));
        }
    }
    // Five zones, two patrols.
    for (size_t i = 0; i < 5; ++i)
    {
        CBaseEntity* pZone = Named(N::FIRE_ZONES[i]);
        ASSERT_NE(pZone, nullptr) << i;
        EXPECT_EQ(Text(pZone->typeName), StoryType::FIREZONE);
        EXPECT_TRUE(NearXZ(pZone->position, P::FIRE_ZONES[i].At())) << i;
    }
    CBaseEntity* pFirst = Named(N::AGENTFIRE1);
    CBaseEntity* pSecond = Named(N::AGENTFIRE2);
    ASSERT_NE(pFirst, nullptr);
    ASSERT_NE(pSecond, nullptr);
    EXPECT_TRUE(NearXZ(pFirst->position, CVector3D(-36.0f, 0.0f, -202.0f)));
    EXPECT_TRUE(NearXZ(pSecond->position, CVector3D(-90.0f, 0.0f, 213.0f)));
    ExpectRoute(PatrolRoute(pFirst), {{-148, 0, -131}, {-147, 0, -282}, {31, 0, -253}});
    ExpectRoute(PatrolRoute(pSecond), {{-246, 0, 196}, {-48, 0, 130}, {148, 0, 226}});

    // Set up again: no second zone of a name, but two more agents by those names; both stay
    // registered and the look-up finds the first.
    Frames(1);
    story->SetUpWhiskyFire(false);
    EXPECT_EQ(PendingOfType(StoryType::FIREZONE).size(), 0u);
    EXPECT_EQ(PendingOfType(StoryType::AGENT).size(), 2u);
    EXPECT_EQ(PendingOfType(StoryType::WHISKYSPLAT).size(), 0u);
    Frames(1);
    EXPECT_EQ(Named(N::AGENTFIRE1), pFirst);
    int agents = 0;
    // Two agents from each set-up make four. They are counted in the floor's list, because the
    // look-up by name shows only the first of two that share a name.
    for (auto* p = world->currentScenario->agentsByName.GetHead(); p; p = p->next)
        agents += Text(p->value->typeName) == StoryType::AGENT && !p->value->killed;
    EXPECT_EQ(agents, 4);

    // Burning: the state stays while a zone is left, or while the player burns.
    for (size_t i = 1; i < 5; ++i)
        Named(N::FIRE_ZONES[i])->Kill();
    // Zone 0 was left out of the loop above, so one zone still burns and the state must hold.
    Frames(2);
    EXPECT_TRUE(story->IsWhiskyFireBurning());
    EXPECT_EQ(story->m_state, STORY_STATE_WHISKY_FIRE);
    Named(N::FIRE_ZONES[0])->Kill();
    // The player is set burning before any frame runs without a zone; otherwise the state would
    // already move on. IsWhiskyFireBurning turns false all the same, as it does not count a
    // burning player.
    world->player->burning = true;
    Frames(2);
    EXPECT_FALSE(story->IsWhiskyFireBurning());
    EXPECT_EQ(story->m_state, STORY_STATE_WHISKY_FIRE);
    world->player->burning = false;
    // Any progress file written earlier is deleted, so the one read below can only come from the
    // end of the fire.
    std::filesystem::remove(game.saveFolder.SaveFile(PROGRESS_FILE_NAME));
    Frames(1);
    EXPECT_EQ(story->m_state, STORY_STATE_FIRE_OUT);

    // The end of the fire is a checkpoint where the player stands, on this floor.
    std::ifstream in(game.saveFolder.SaveFile(PROGRESS_FILE_NAME), std::ios::binary);
    // The extra parentheses around the first iterator keep the line from being read as a function
    // declaration. The file is opened in binary mode, so no byte is changed as a line ending.
    const std::vector<unsigned char> bytes((std::istreambuf_iterator<char>(in)),
                                           std::istreambuf_iterator<char>());
    STProgressPlace place;
    std::string why;
    ASSERT_TRUE(DecodeProgress(bytes.data(), bytes.size(), &place, nullptr, &why)) << why;
    EXPECT_EQ(place.floor, 2);
    EXPECT_EQ(place.state, STORY_STATE_FIRE_OUT);
    // Allows one unit on each axis between the saved place and where the player stands now, a
    // looser bound than the default 0.01.
    EXPECT_TRUE(Near(place.position, world->player->position, 1.0f));
}

// The runners depend on what the player holds: one frame without the extinguisher brings nobody,
// one frame with it brings both. Killing one shows that they are replaced for as long as the fire
// lasts.
TEST_F(WorldChanges, WithTheExtinguisherTwoBurningRunnersComeAgainAndAgain)
{
    ASSERT_NO_FATAL_FAILURE(Start(2, STORY_STATE_UP_FROM_GROUND_FLOOR));
    story->SetUpWhiskyFire(false);
    story->m_state = STORY_STATE_WHISKY_FIRE;
    Frames(1);
    // Without the extinguisher nobody comes.
    Frames(1);
    EXPECT_EQ(Named(N::ZOMBIEFIREATTACK1), nullptr);
    world->player->SetHeldItem(StoryItem::FIRE_EXTINGUISHER);
    ASSERT_STREQ(world->player->GetHeldItemName(), "fireext");
    Frames(1);
    for (const char* pszName : {N::ZOMBIEFIREATTACK1, N::ZOMBIEFIREATTACK2})
    {
        CBaseEntity* pZombie = Named(pszName);
        ASSERT_NE(pZombie, nullptr) << pszName;
        EXPECT_TRUE(pZombie->burning);
        ASSERT_NE(pZombie->ai, nullptr);
        EXPECT_TRUE(pZombie->ai->spawned);
        EXPECT_LT(pZombie->position.y, 50.0f); // dropped from above
    }
    // A killed one is made again the next frame.
    CBaseEntity* pFirst = Named(N::ZOMBIEFIREATTACK1);
    pFirst->Kill();
    Frames(2);
    CBaseEntity* pAgain = Named(N::ZOMBIEFIREATTACK1);
    ASSERT_NE(pAgain, nullptr);
    EXPECT_TRUE(pAgain->burning);
}

TEST_F(WorldChanges, ABurningZombieRunsAtThePlayer)
{
    ASSERT_NO_FATAL_FAILURE(Start(2, STORY_STATE_WHISKY_FIRE));
    // The number of effects is taken before the call, so the check below proves that a new one was
    // made. The last one in the list is then the newest.
    const size_t effects = game.device.fxManager.created.size();
    story->SpawnBurningZombie();
    const std::vector<CBaseEntity*> zombies = PendingOfType(StoryType::ZOMBIE_FINAL);
    ASSERT_EQ(zombies.size(), 1u);
    EXPECT_TRUE(zombies[0]->burning);
    EXPECT_TRUE(zombies[0]->ai->spawned);
    EXPECT_LT(zombies[0]->position.y, 50.0f);
    ASSERT_GT(game.device.fxManager.created.size(), effects);
    EXPECT_EQ(game.device.fxManager.created.back().type, EFFECT_BURNING);
}

// The same call makes or removes the burnt floor depending on the state, so the case steps from
// before the fire into it and back again.
TEST_F(WorldChanges, TheBurntFloorLiesFromTheFireOn)
{
    ASSERT_NO_FATAL_FAILURE(Start(2, STORY_STATE_UP_FROM_GROUND_FLOOR));
    story->UpdateBurntFloor(nullptr);
    EXPECT_EQ(Named(N::BURNTFLOOR), nullptr);
    story->m_state = STORY_STATE_WHISKY_FIRE;
    story->UpdateBurntFloor(nullptr);
    CBaseEntity* pBurnt = Named(N::BURNTFLOOR);
    ASSERT_NE(pBurnt, nullptr);
    EXPECT_TRUE(Near(pBurnt->position, CVector3D(256.0f, 0.1f, 0.0f)));
    EXPECT_EQ(pBurnt->floor, world->currentScenario);
    story->UpdateBurntFloor(nullptr);
    // Two calls in the fire state leave one burnt floor, even though the first is still pending
    // when the second runs.
    EXPECT_EQ(PendingOfType(StoryType::BURNTFLOOR).size(), 1u);
    story->m_state = STORY_STATE_UP_FROM_GROUND_FLOOR;
    story->UpdateBurntFloor(nullptr);
    Frames(1);
    EXPECT_EQ(Named(N::BURNTFLOOR), nullptr);
}

TEST_F(WorldChanges, TheEmergencyLightingFollowsStateAndFloor)
{
    struct STRow
    {
        int state;
        int floor;
        bool on;
    };
    // The rows stand on both sides of each edge: off at 23 and on at 24, on at 34 and off at 35.
    // In states 30 and 34 it is on for floor 6 and off for floor 7.
    const STRow rows[] = {
        {7, 3, false},  {23, 3, false}, {24, 3, true},  {24, 0, true},
        {30, 6, true},  {34, 6, true},  {30, 7, false}, {34, 7, false},
        {35, 6, false}, {35, 3, false}, {36, 2, false},
    };
    for (const STRow& row : rows)
    {
        SCOPED_TRACE(std::to_string(row.state) + " on floor " + std::to_string(row.floor));
        ASSERT_NO_FATAL_FAILURE(Start(row.floor, row.state));
        EXPECT_EQ(story->m_emergencyLighting, row.on);
        EXPECT_EQ(game.device.emergencyMode, row.on);
        // The play driver's probe shows it.
        const std::string probe = DescribeGameForProbe(0);
        EXPECT_NE(probe.find(row.on ? " emergency=1 " : " emergency=0 "), std::string::npos)
            << probe;
    }
    // The player's reset follows it too.
    ASSERT_NO_FATAL_FAILURE(Start(3, STORY_STATE_EMERGENCY_LIGHTING));
    ASSERT_TRUE(game.device.emergencyMode);
    // The state is changed without starting a floor, so the light stays on until ResetState works
    // it out again.
    story->m_state = STORY_STATE_BUILDING_EXPLODES;
    world->player->ResetState();
    EXPECT_FALSE(game.device.emergencyMode);
    // The switch turns it on whatever the state, with zombies in the north-west rooms (as many
    // as the group spawn's bounded tries find places for).
    story->SwitchOnEmergencyLights();
    EXPECT_TRUE(game.device.emergencyMode);
    EXPECT_TRUE(story->m_emergencyLighting);
    // The group mixes two zombie types, so both lists are needed for the count. The number may be
    // anything from 10 to 30.
    const std::vector<CBaseEntity*> zombies = PendingOfType(StoryType::ZOMBIE_FINAL);
    const std::vector<CBaseEntity*> others = PendingOfType("zombie2_final");
    EXPECT_GE(zombies.size() + others.size(), 10u);
    EXPECT_LE(zombies.size() + others.size(), 30u);
    for (const std::vector<CBaseEntity*>* pList : {&zombies, &others})
        for (CBaseEntity* pZombie : *pList)
        {
            EXPECT_GE(pZombie->position.x, -336.0f);
            // The slack of 8 is half a tile, as tiles are 16 wide: rows 17 and 24 are 7 apart and
            // lie 112 units apart.
            EXPECT_LE(pZombie->position.x, -186.0f + 8.0f);
            EXPECT_GE(pZombie->position.z, 192.0f - 8.0f);
            EXPECT_TRUE(dynamic_cast<CFakeModel*>(pZombie->model)->inScene);
        }
}

// Goes through the states one by one, each without a sequence and with the warning sequence on
// either side of its ninth step. Sealing by state and by sequence must work independently.
TEST_F(WorldChanges, TheBuildingIsSealedFromStateSevenToTheRoofBattle)
{
    ASSERT_NO_FATAL_FAILURE(Start(3, STORY_STATE_OFFICE_DAY));
    auto* pWarning = static_cast<CTimeLineOrrinWarnsDick*>(
        CTimeLineManager::GetInstance()->Get(ETimeLine::OrrinWarnsDick));
    ASSERT_NE(pWarning, nullptr);
    for (int state = STORY_STATE_NOTHING_LOADED; state < STORY_STATE_COUNT; ++state)
    {
        SCOPED_TRACE(state);
        story->m_state = state;
        const bool sealedByState =
            state >= STORY_STATE_BUILDING_SEALED && state <= STORY_STATE_ROOF_BATTLE;
        // Each pass ends with the warning current at step 9, which would seal the building in any
        // state. It is cleared first, so that this check sees the state alone.
        CTimeLineManager::GetInstance()->SetCurrent(nullptr);
        EXPECT_EQ(story->IsBuildingSealed(), sealedByState);
        // The warning seals it from its ninth step on, in any state.
        CTimeLineManager::GetInstance()->SetCurrent(pWarning);
        pWarning->phase = 8;
        EXPECT_EQ(story->IsBuildingSealed(), sealedByState);
        pWarning->phase = 9;
        EXPECT_TRUE(story->IsBuildingSealed());
    }
    // The manager is shared through GetInstance, so the warning must not stay current once the
    // case is over.
    CTimeLineManager::GetInstance()->SetCurrent(nullptr);
}

TEST_F(WorldChanges, FloorThreesWestWingIsClosedOnItsCellsOnly)
{
    ASSERT_NO_FATAL_FAILURE(Start(3, STORY_STATE_AFTER_FINALE));
    CScenario* pFloor = world->currentScenario;
    constexpr uint16_t MARK = 0x4000;
    story->SetFloor3TileBlockers(MARK);
    // Column 12 gives 8 cells and the two rows give 34. The cells (12, 17) and (12, 24) are in
    // both, so the set holds 40.
    std::set<std::pair<int, int>> expected; // (column, row)
    for (int row = 17; row <= 24; ++row)
        expected.insert({12, row});
    for (int column = 1; column <= 17; ++column)
    {
        expected.insert({column, 17});
        expected.insert({column, 24});
    }
    // Collects the marked cells of the whole grid, so comparing the sets finds a missing cell as
    // well as one too many. The pairs are (column, row), while GetTile takes the row first.
    std::set<std::pair<int, int>> marked;
    for (int row = 0; row < CTile::GRID_SIZE; ++row)
        for (int column = 0; column < CTile::GRID_SIZE; ++column)
            if (pFloor->GetTile(row, column)->blockerMask == MARK)
                marked.insert({column, row});
    EXPECT_EQ(marked, expected);
    // Column 12 is x -136, rows 17 and 24 are z -56 and 56; x 336 is off the grid, not column 0
    // of the next row.
    EXPECT_EQ(pFloor->GetTileAt(CVector3D(-136.0f, 0.0f, -56.0f)), pFloor->GetTile(17, 12));
    // With tiles 16 wide and column 12 centred on -136, the grid starts at x -336, so x 336 would
    // be column 42, one past the last. Read as a running index from row 17 it would land on row
    // 18, column 0, the tile checked next.
    EXPECT_EQ(pFloor->GetTileAt(CVector3D(336.0f, 0.0f, -56.0f)), nullptr);
    EXPECT_NE(pFloor->GetTile(18, 0)->blockerMask, MARK);
    story->SetFloor3TileBlockers(0);
    for (const auto& [column, row] : expected)
        EXPECT_EQ(pFloor->GetTile(row, column)->blockerMask, 0);

    // Only on floor 3.
    ASSERT_NO_FATAL_FAILURE(Start(2, STORY_STATE_AFTER_FINALE));
    story->SetFloor3TileBlockers(MARK);
    EXPECT_EQ(world->currentScenario->GetTile(17, 12)->blockerMask, 0);
}

TEST_F(WorldChanges, MikesBodyLiesOutsideAStoreyLowerPerFloorAndGoesAfterTheRoofBattle)
{
    // Must be set before Start, because the body is placed while the floor is set up.
    story->m_mikeMet = true;
    struct STRow
    {
        int floor;
        float height;
    };
    // The body stays at one place in the building, so its height falls as the player climbs: from
    // floor 1 to floor 3 it drops by 112, which is 56 per floor.
    for (const STRow& row : {STRow{1, 10.0f}, STRow{3, -102.0f}})
    {
        SCOPED_TRACE(row.floor);
        ASSERT_NO_FATAL_FAILURE(Start(row.floor, STORY_STATE_BRAD_ZOMBIE_DEAD));
        CBaseEntity* pMike = Named(N::DEADMIKE);
        CBaseEntity* pZombie = Named(N::DEADMIKEZOMBIE);
        ASSERT_NE(pMike, nullptr);
        ASSERT_NE(pZombie, nullptr);
        EXPECT_TRUE(Near(pMike->position, CVector3D(-350.0f, row.height, -320.0f)));
        EXPECT_TRUE(NearXZ(pZombie->position, CVector3D(-345.0f, 0.0f, -310.0f)));
        // The zombie's feet are 10 below Mike's height: at 0 on floor 1 and at -112 on floor 3.
        // Its own heightOffset is taken off first.
        EXPECT_FLOAT_EQ(pZombie->position.y - pZombie->heightOffset, row.height - 10.0f);
        for (CBaseEntity* pBody : {pMike, pZombie})
        {
            auto* pModel = dynamic_cast<CFakeModel*>(pBody->model);
            EXPECT_TRUE(pModel->inScene);
            EXPECT_FLOAT_EQ(pModel->emergencyFactor, 0.0f);
        }
    }
    // On the basement both are there but not drawn.
    ASSERT_NO_FATAL_FAILURE(Start(0, STORY_STATE_BRAD_ZOMBIE_DEAD));
    // Both are asserted to exist before their models are read. Being absent and being kept out of
    // the scene are different results here.
    ASSERT_NE(Named(N::DEADMIKE), nullptr);
    ASSERT_NE(Named(N::DEADMIKEZOMBIE), nullptr);
    EXPECT_FALSE(dynamic_cast<CFakeModel*>(Named(N::DEADMIKE)->model)->inScene);
    EXPECT_FALSE(dynamic_cast<CFakeModel*>(Named(N::DEADMIKEZOMBIE)->model)->inScene);
    // After the roof battle they are gone.
    ASSERT_NO_FATAL_FAILURE(Start(2, STORY_STATE_BUILDING_EXPLODES));
    Frames(1);
    EXPECT_EQ(Named(N::DEADMIKE), nullptr);
    EXPECT_EQ(Named(N::DEADMIKEZOMBIE), nullptr);
    // Before he is met and before state 10, too.
    story->m_mikeMet = false;
    ASSERT_NO_FATAL_FAILURE(Start(1, STORY_STATE_BRAD_ZOMBIE));
    EXPECT_EQ(Named(N::DEADMIKE), nullptr);
}
