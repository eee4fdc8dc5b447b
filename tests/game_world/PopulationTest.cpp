// The population services on the game started on the fake device: spawn points, groups, their
// fighters and their corpses, the top-ups, wrecking, new zombies, moving between floors and the
// first names.
#include "world/GameWorld.h"

#include "GameHarness.h"
#include "ai/workers/AIPawn.h"
#include "ai/workers/Pawn.h"
#include "player/Player.h"
#include "entities/BaseEntity.h"
#include "shared/Random.h"
#include "shared/maths/Polygon.h"
#include "story/GameStateManager.h"
#include "story/StoryStates.h"
#include "floor/Scenario.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <set>
#include <string>
#include <vector>

namespace
{
// Collision polygons made for a test; they outlive the floors that hold them.
struct STPolygons
{
    // Floors hold the raw addresses, so each polygon has its own allocation: the vector can grow
    // without moving a polygon that a floor already points to.
    std::vector<std::unique_ptr<CPolygon>> owned;
    void Add(CScenario* pFloor, const CVector3D& a, const CVector3D& b, const CVector3D& c)
    {
        owned.push_back(std::make_unique<CPolygon>());
        const CVector3D points[3] = {a, b, c};
        owned.back()->Set(points, 3);
        CKvoDList<CPolygon*> list;
        list.PushBack(owned.back().get());
        pFloor->AddPolygons(list);
    }
    // The floor [x0, x1] x [z0, z1] at height 0, facing up.
    void AddFloor(CScenario* pFloor, float x0, float z0, float x1, float z1)
    {
        // The corner order decides the facing. The edges (0, 0, dz) and (dx, 0, dz) have a cross
        // product along +y, which holds only while x0 < x1 and z0 < z1.
        Add(pFloor, {x0, 0, z0}, {x0, 0, z1}, {x1, 0, z1});
        Add(pFloor, {x0, 0, z0}, {x1, 0, z1}, {x1, 0, z0});
    }
    // A wall along x at z, 100 high.
    void AddWall(CScenario* pFloor, float x0, float x1, float z)
    {
        // By the same corner order as the floor, the wall's two triangles face towards -z.
        Add(pFloor, {x0, 0, z}, {x0, 100, z}, {x1, 100, z});
        Add(pFloor, {x0, 0, z}, {x1, 100, z}, {x1, 0, z});
    }
};

class PopulationTest : public ::testing::Test
{
  protected:
    void SetUp() override
    {
        // A fixed seed gives the random picks the same sequence on each run. A test that needs
        // variety seeds again itself.
        KvoSrand(7);
        // Set before a character is made: the corpse test reads its worker's model as the fake
        // one.
        game.device.makeModels = true;
        world = CGameWorld::GetInstance();
        floor = MakeFloor("floor5.ssd");
        world->currentScenario = floor;
    }
    void TearDown() override { world->currentScenario = nullptr; }

    CScenario* MakeFloor(const char* pszName)
    {
        CScenario* pFloor = new CScenario();
        pFloor->name = pszName;
        pFloor->renderDevice = &game.device;
        // Tiles come first because tests mark and look up tiles straight after this. A test that
        // needs ground adds its polygons later and then builds the collision tree itself.
        pFloor->BuildTiles();
        world->scenariosByName.Add(pszName, pFloor); // the world deletes it
        return pFloor;
    }

    // A character made by the factory and registered on the floor.
    CBaseEntity* Make(const char* pszType, const CVector3D& at, const char* pszName = nullptr,
                      CScenario* pFloor = nullptr)
    {
        const CVector3D rotation;
        CBaseEntity* pEntity = world->CreateEntity(pszType, &at, &rotation, pFloor);
        // A plain expectation, since a method that returns a value can't use the asserting form.
        // On failure the caller gets null.
        EXPECT_NE(pEntity, nullptr) << pszType;
        // The name is changed before registration, so that the floor's lists by name file the
        // character under the name the test looks up.
        if (pEntity && pszName)
            pEntity->name = pszName;
        world->RegisterPendingEntities();
        return pEntity;
    }

    // New entities wait in this list until they are registered, so comparing the count before and
    // after a call shows whether the call made something.
    int PendingCount() const { return world->pendingEntities.GetCount(); }

    // The player, made once and put at the point.
    void PlacePlayer(const CVector3D& at)
    {
        world->CreatePlayer();
        world->RegisterPendingEntities();
        world->player->SetPositionNow(at);
    }

    STPolygons polygons; // destroyed after the game and its floors
    CGameHarness game;
    CGameWorld* world = nullptr;
    CScenario* floor = nullptr;
};
} // namespace

TEST_F(PopulationTest, SpawnPointsPassEveryTestOfTheFloor)
{
    // Floor only for z < 0 (and not in the lift shaft's zone), a wall at z = -204 for x < 0.
    polygons.AddFloor(floor, -336, -336, 336, 0);
    // Points at z < 0 are the only ones with ground under them, and the wall cuts through the left
    // half of that ground.
    polygons.AddWall(floor, -336, 0, -204);
    floor->BuildCollisionTree();
    CTile* pBlocked = floor->GetTileAt(CVector3D(-100, 0, -100));
    // A nonzero mask is enough to rule the tile out, though it has ground and nobody on it.
    pBlocked->blockerMask = 4;
    CTile* pOccupied = floor->GetTileAt(CVector3D(100, 0, -100));
    CBaseEntity occupant;
    pOccupied->occupants.PushBack(&occupant);
    PlacePlayer(CVector3D(-200, 0, -300));
    CBaseEntity keepAwayEntity;
    keepAwayEntity.position = CVector3D(150, 0, -250);
    CKvoList<CBaseEntity*> keepAway;
    keepAway.PushBack(&keepAwayEntity);
    CKvoList<STSpawnRect> exclusions;
    // The order is x from, x to, z from, z to, as the check at the end of the loop reads it.
    exclusions.PushBack(STSpawnRect{-50, 50, -80, -20});

    int found = 0;
    // The points are random, so many attempts are made to let each rule be tried by candidates
    // close to its limit.
    for (int attempt = 0; attempt < 3000; ++attempt)
    {
        CVector3D p(999, 999, 999);
        if (!world->FindRandomSpawnPoint(nullptr, p, keepAway, floor, &exclusions))
        {
            // A failed search must leave the caller's point untouched. The 999s lie far off the
            // floor and could not be a real result.
            EXPECT_EQ(p, CVector3D(999, 999, 999));
            continue;
        }
        ++found;
        const CTile* pTile = floor->GetTileAt(p);
        ASSERT_NE(pTile, nullptr);
        // A point found is the centre of its tile at height 0, not some place within the tile.
        EXPECT_EQ(p, CVector3D(pTile->centre.x, 0, pTile->centre.z));
        EXPECT_NE(pTile, pBlocked);
        EXPECT_NE(pTile, pOccupied);
        EXPECT_LT(p.z, 0.0f) << "no floor under it";
        const float dx = p.x + 200, dz = p.z + 300;
        // The distances are compared squared: 1600 is 40 units from the player, and the 256
        // further down is 16 units from the kept-away entity.
        EXPECT_GE(dx * dx + dz * dz, 1600.0f) << "near the player";
        // This zone has ground for z < 0, so it is refused for being the lift shaft and not for
        // lack of floor.
        EXPECT_FALSE(p.x >= 195 && p.x <= 330 && p.z >= -160 && p.z <= 160) << p.x << " " << p.z;
        // A centre at z = -200 is 4 from the wall and must be refused, while one at z = -216 is 12
        // away and may be used.
        EXPECT_FALSE(p.x < 0 && std::fabs(p.z + 204) < 8) << "beside the wall";
        const float kx = p.x - 150, kz = p.z + 250;
        EXPECT_GE(kx * kx + kz * kz, 256.0f) << "near a kept-away entity";
        EXPECT_FALSE(p.x > -50 && p.x < 50 && p.z > -80 && p.z < -20) << "excluded";
    }
    // Without this the test would also pass if every search failed, since the checks above run
    // only for points found.
    EXPECT_GT(found, 300);
    // The occupant is a local that dies before the floor does, so its pointer must leave the tile
    // first.
    pOccupied->occupants.Clear();
}

TEST_F(PopulationTest, SpawningOnAFloorWithoutAnyValidPointEndsAndMakesNothing)
{
    // No floor polygon anywhere: every attempt fails.
    const int before = PendingCount();
    // The calls must give up after a limited number of tries, or this test would hang. They are
    // made both with a floor and with null for it, and with and without corpses asked for.
    world->SpawnGroup(CGameWorld::SPAWN_ZOMBIES, 5, 10, floor, nullptr, 0);
    world->SpawnGroup(CGameWorld::SPAWN_OFFICE_WORKERS, 50, 60, nullptr, nullptr, 2);
    world->TopUpZombies(nullptr);
    world->TopUpZombieAgents(floor);
    EXPECT_EQ(PendingCount(), before);
}

TEST_F(PopulationTest, SpawnGroupFillsTheFloorBetweenItsBounds)
{
    polygons.AddFloor(floor, -336, -336, 336, 336);
    floor->BuildCollisionTree();
    // Asks for 3 to 6 zombies and 2 corpses. The group reaches its upper bound, and the two dead
    // are among the six, not added to them.
    world->SpawnGroup(CGameWorld::SPAWN_ZOMBIES, 3, 6, floor, nullptr, 2);
    world->RegisterPendingEntities();
    int zombies = 0, dead = 0;
    for (auto* pEntry = floor->zombiesByName.GetHead(); pEntry; pEntry = pEntry->next)
    {
        ++zombies;
        const std::string type = pEntry->value->typeName.GetText();
        EXPECT_TRUE(type == "zombie_final" || type == "zombie2_final") << type;
        dead += pEntry->value->IsAlive() ? 0 : 1;
    }
    EXPECT_EQ(zombies, 6);
    EXPECT_EQ(dead, 2);
}

TEST_F(PopulationTest, LateInTheStoryOneOrTwoNewWorkersRightOfTheMiddleFightBack)
{
    // State 11 is the last without fighters and 12 the first with them; 30 shows that they don't
    // stop again soon after.
    struct STCase
    {
        int state;
        bool fighters;
    } cases[] = {{11, false}, {12, true}, {30, true}};
    for (const STCase& c : cases)
    {
        // The state is written straight into the shared manager, so no story step runs. It is put
        // back after the last case.
        CGameStateManager::GetInstance()->m_state = c.state;
        std::set<int> quotas;
        for (int seed = 1; seed <= 12; ++seed)
        {
            SCOPED_TRACE("state " + std::to_string(c.state) + " seed " + std::to_string(seed));
            KvoSrand(seed);
            // Each seed gets a floor of its own, so workers of earlier rounds aren't counted.
            // State and seed in the name, as in fighters_12_3, keep the keys in the world's map
            // apart.
            CScenario* pFloor = MakeFloor(
                ("fighters_" + std::to_string(c.state) + "_" + std::to_string(seed)).c_str());
            polygons.AddFloor(pFloor, -336, -336, 336, 336);
            pFloor->BuildCollisionTree();
            world->currentScenario = pFloor;
            // No corpses are asked for, so the workers found afterwards are the new ones, enough
            // of them to have several at x > 50.
            world->SpawnGroup(CGameWorld::SPAWN_OFFICE_WORKERS, 12, 14, pFloor, nullptr, 0);
            world->RegisterPendingEntities();
            int fighters = 0, right = 0;
            for (auto* pEntry = pFloor->pawnsByName.GetHead(); pEntry; pEntry = pEntry->next)
            {
                const auto* pAI = dynamic_cast<CAIPawn*>(pEntry->value->ai);
                ASSERT_NE(pAI, nullptr);
                const bool isRight = pEntry->value->position.x > 50.0f;
                right += isRight ? 1 : 0;
                if (pAI->attackMode != CAIPawn::ATTACK_MODE_FIGHT)
                    continue;
                ++fighters;
                EXPECT_TRUE(isRight) << pEntry->value->position.x;
            }
            // With fewer than two candidates a quota of two could not show, and the upper limit
            // would prove nothing.
            ASSERT_GE(right, 2) << "the case needs workers right of the middle";
            if (c.fighters)
            {
                EXPECT_GE(fighters, 1);
                EXPECT_LE(fighters, 2);
                // Collects the different counts over the twelve seeds. Both 1 and 2 have to turn
                // up, so a fixed quota fails even though each single round would pass.
                quotas.insert(fighters);
            }
            else
                EXPECT_EQ(fighters, 0);
        }
        if (c.fighters)
            EXPECT_EQ(quotas.size(), 2u) << "sometimes one, sometimes two";
    }
    CGameStateManager::GetInstance()->m_state = STORY_STATE_NOTHING_LOADED;
}

TEST_F(PopulationTest, SpawnGroupCorpsesCountTheDeadAndSpareStoryCharactersTeamMatesAndTheLift)
{
    struct STWorker
    {
        // Flags left out of a case are false, so {"W3"} is a living worker who is neither a
        // team-mate nor on the lift.
        const char* name;
        bool dead, teamMate, onLift;
    };
    struct STCase
    {
        const char* what;
        std::vector<STWorker> workers;
        bool playerOnLift;
        int corpses;
        std::vector<std::string> converted;
    };
    // In the first case W1 and W2 are already dead, so a wish for 3 corpses takes one more, the
    // first living worker W3. In the second, brad and W1 are passed over, W2 is taken and W3 is
    // left because the count is reached.
    const std::vector<STCase> cases = {
        {"two dead count", {{"W1", true}, {"W2", true}, {"W3"}, {"W4"}}, false, 3, {"W3"}},
        {"Brad and a team-mate are spared",
         {{"brad"}, {"W1", false, true}, {"W2"}, {"W3"}},
         false,
         1,
         {"W2"}},
        {"on the lift with the player", {{"W1", false, false, true}, {"W2"}}, true, 1, {"W2"}},
        {"on the lift without the player", {{"W1", false, false, true}, {"W2"}}, false, 1, {"W1"}},
    };
    const CVector3D lift(-300, 0, 300);
    for (const STCase& c : cases)
    {
        CScenario* pFloor = MakeFloor((std::string("case_") + c.what).c_str());
        // The floor is new for each case, so its lift tile has to be marked again before workers
        // or player stand on it.
        pFloor->GetTileAt(lift)->liftTile = true;
        world->currentScenario = pFloor;
        std::vector<CBaseEntity*> made;
        float x = -200;
        for (const STWorker& w : c.workers)
        {
            // Workers off the lift stand 20 apart from x = -180 on. Those on the lift don't
            // advance x.
            CBaseEntity* pWorker =
                Make("pawn_final", w.onLift ? lift : CVector3D(x += 20, 0, 0), w.name, pFloor);
            pWorker->SetHealth(w.dead ? 0.0f : 50.0f);
            static_cast<CPawn*>(pWorker)->teamMember = w.teamMate;
            made.push_back(pWorker);
        }
        // The player must be in place before the corpses are chosen, because a worker on the lift
        // is spared only while the player is on it too.
        PlacePlayer(c.playerOnLift ? lift : CVector3D(0, 0, -300));

        // Bounds of 0 and 0 bring no new workers, which leaves just the choice of corpses among
        // those made above.
        world->SpawnGroup(CGameWorld::SPAWN_OFFICE_WORKERS, 0, 0, pFloor, nullptr, c.corpses);
        std::vector<std::string> converted;
        for (size_t i = 0; i < made.size(); ++i)
            if (!c.workers[i].dead && !made[i]->IsAlive())
                converted.push_back(c.workers[i].name);
        EXPECT_EQ(converted, c.converted) << c.what;
    }
}

TEST_F(PopulationTest, ACorpseLiesInADeathPoseWithoutFaceAndNeverRises)
{
    CBaseEntity* pWorker = Make("pawn_final", CVector3D(40, 0, 40));
    // A running countdown is set first, so that the zero checked below can only come from making
    // the corpse.
    static_cast<CPawn*>(pWorker)->riseCountdown = 5.0f;
    pWorker->SetHealth(50.0f);
    world->MakeCorpse(pWorker);
    EXPECT_EQ(static_cast<CPawn*>(pWorker)->riseCountdown, 0.0f);
    EXPECT_FALSE(pWorker->IsAlive());
    // The floor is at height 0, so the body's height is its own offset and nothing else.
    EXPECT_EQ(pWorker->position.y, pWorker->heightOffset);
    const auto* pModel = static_cast<CFakeModel*>(pWorker->model);
    // The fake model records the animations set on it. The last one counts, since it is the pose
    // the body is left in.
    ASSERT_FALSE(pModel->setAnimations.empty());
    const auto& pose = pModel->setAnimations.back();
    EXPECT_TRUE(pose.first == "deathpose1" || pose.first == "deathpose2" ||
                pose.first == "deathpose3")
        << pose.first;
    EXPECT_EQ(pose.second, 0.12f);
    // A mesh the model has no entry for makes at() throw, so a name that was never set fails the
    // test as well as one still visible.
    for (const char* mesh : {"face0", "face3", "eyeL0", "eyeL3", "eyeR0", "eyeR3"})
        EXPECT_FALSE(pModel->meshVisible.at(mesh)) << mesh;
}

TEST_F(PopulationTest, ZombiesComeFromWorkersAgentsAndDickOnly)
{
    // A null second name means that nothing rises from that type. The effect is still expected for
    // it, one for each call.
    const std::vector<std::pair<const char*, const char*>> cases = {
        {"pawn_final", "zombie_final"},
        {"pawn2_final", "zombie2_final"},
        {"dick_final", "dick_zombie"},
        {"agent", "zombie_agent"},
        {"mike", nullptr},
        {"zombie_final", nullptr}};
    for (const auto& [from, to] : cases)
    {
        CBaseEntity* pCharacter = Make(from, CVector3D(-60, 0, 80));
        const size_t effects = game.device.fxManager.created.size();
        CBaseEntity* pZombie = world->CreateZombieFromCharacter(pCharacter);
        ASSERT_EQ(pZombie != nullptr, to != nullptr) << from;
        if (pZombie)
        {
            EXPECT_EQ(std::string(pZombie->typeName.GetText()), to);
            EXPECT_EQ(pZombie->position, pCharacter->position);
        }
        ASSERT_EQ(game.device.fxManager.created.size(), effects + 1) << from;
        EXPECT_EQ(game.device.fxManager.created.back().type, 37);
    }
    // Nothing rises, and no smoke, while the floor changes.
    world->nextFloorRequest = "floor3.ssd";
    for (const char* from : {"pawn_final", "agent"})
    {
        CBaseEntity* pCharacter = Make(from, CVector3D(-60, 0, 80));
        const size_t effects = game.device.fxManager.created.size();
        // Counted after the character is made and registered, so a zombie made and then dropped
        // from the result would still show here.
        const int pending = PendingCount();
        EXPECT_EQ(world->CreateZombieFromCharacter(pCharacter), nullptr) << from;
        EXPECT_EQ(game.device.fxManager.created.size(), effects) << from;
        EXPECT_EQ(PendingCount(), pending) << from;
    }
    world->nextFloorRequest = "";
}

TEST_F(PopulationTest, TopUpZombieAgentsCountsAgentsAndInfectedAgents)
{
    polygons.AddFloor(floor, -336, -336, 336, 336);
    floor->BuildCollisionTree();
    // One living agent and one living infected agent together are enough. There is ground
    // everywhere, so nothing being made can't be blamed on a lack of spawn points.
    Make("agent", CVector3D(-100, 0, -100))->SetHealth(50.0f);
    Make("zombie_agent", CVector3D(-100, 0, 100))->SetHealth(50.0f);
    const int before = PendingCount();
    world->TopUpZombieAgents(floor);
    EXPECT_EQ(PendingCount(), before);

    // A dead agent is cleared away and replaced.
    for (auto* pEntry = floor->agentsByName.GetHead(); pEntry; pEntry = pEntry->next)
        pEntry->value->SetHealth(0.0f);
    world->TopUpZombieAgents(floor);
    // Everything made earlier has been registered, so the one entity pending is the replacement
    // and stands at the head of the list.
    ASSERT_EQ(PendingCount(), before + 1);
    EXPECT_TRUE(world->pendingEntities.GetHead()->value->typeName == "zombie_agent");
}

TEST_F(PopulationTest, WreckFurnitureCountsBrokenDesksTowardsTheShare)
{
    std::vector<CBaseEntity*> desks;
    for (int i = 0; i < 4; ++i)
    {
        CBaseEntity* pDesk = new CBaseEntity();
        pDesk->name = ("desk_" + std::to_string(i)).c_str();
        pDesk->typeName = "desk1";
        pDesk->kind = EEntityKind::DynamicCollision;
        pDesk->fromFloorFile = true; // broken, it is hidden until a restart
        // The third desk starts out broken and must count towards the share.
        pDesk->hidden = i == 2;
        pDesk->floor = floor;
        floor->AddEntity(pDesk); // the floor deletes it
        desks.push_back(pDesk);
    }
    // Half of 4 desks is 2. One is broken already, so just one more goes: desk_0, the first still
    // standing.
    world->WreckFurniture(0.5f, 0.0f, floor);
    int broken = 0;
    for (CBaseEntity* pDesk : desks)
        broken += pDesk->hidden ? 1 : 0;
    EXPECT_EQ(broken, 2);
    EXPECT_TRUE(desks[0]->hidden); // the first one standing goes
}

TEST_F(PopulationTest, MovingToTheCurrentFloorDoesNothingMovingElsewhereChangesFloors)
{
    CScenario* pOther = MakeFloor("floor6.ssd");
    CBaseEntity* pWorker = Make("pawn_final", CVector3D(10, 0, 10), "W1", pOther);
    // The target is the current floor, so the call must change neither the worker's floor nor the
    // list that holds him.
    world->MoveEntityToScenario(pWorker, floor);
    EXPECT_EQ(pWorker->floor, pOther);
    EXPECT_NE(pOther->entitiesByName.Find("W1"), nullptr);

    world->currentScenario = pOther;
    CScenario* pThird = MakeFloor("floor4.ssd");
    // Now the target is not the current floor. The worker's own pointer and the lists of both
    // floors must change together, or he would be found on two floors or on none.
    world->MoveEntityToScenario(pWorker, pThird);
    EXPECT_EQ(pWorker->floor, pThird);
    EXPECT_EQ(pOther->entitiesByName.Find("W1"), nullptr);
    EXPECT_NE(pThird->entitiesByName.Find("W1"), nullptr);
    world->currentScenario = floor;
}

TEST_F(PopulationTest, TheFirstNamesAreLoadedInTheirOrder)
{
    const std::vector<std::string> men = {"Carl",  "Dave",  "Adam",   "Todd",  "Rick",  "Harry",
                                          "Jimmy", "Joey",  "Johnny", "Larry", "Ryan",  "Frankie",
                                          "Nick",  "Andy",  "Louie",  "Gerry", "Terry", "Pete",
                                          "Marty", "Craig", "Eddie",  "Wayne", "Tim"};
    const std::vector<std::string> women = {
        "Wendy", "Anne",  "Carol", "Denise", "Rebecca", "Donna",  "Norma",   "Debbie",
        "Jane",  "Kathy", "Susan", "Amy",    "Debra",   "Jennie", "Shirley", "Jude",
        "Julia", "Rose",  "Irene", "Tina",   "Carmen",  "Alice",  "Diane",   "Ashley"};
    // Copies each list in index order into plain strings, so one comparison covers length, order
    // and spelling, and a failure prints both lists.
    const auto names = [](CKvoVector<CKvoString>& list)
    {
        std::vector<std::string> out;
        for (unsigned int i = 0; i < list.GetCount(); ++i)
            out.push_back(list.At(i).GetText());
        return out;
    };
    EXPECT_EQ(names(world->pawnFirstNames), men);
    EXPECT_EQ(names(world->pawn2FirstNames), women);
}

TEST_F(PopulationTest, StoryCharactersAndLiftAreas)
{
    struct STCase
    {
        const char* type;
        const char* name;
        bool story;
    };
    // Type and name count together, and the case of the letters doesn't: MIKE is a story character
    // as a worker, fred only as a zombie. FRED as a worker and BRAD as a zombie fail because of
    // their type.
    for (const STCase& c :
         {STCase{"pawn_final", "Brad", true}, STCase{"pawn_final", "MIKE", true},
          STCase{"pawn_final", "FRED", false}, STCase{"zombie_final", "fred", true},
          STCase{"zombie_final", "DickHead", true}, STCase{"zombie_final", "BRAD", false}})
        EXPECT_EQ(IsStoryCharacter(Make(c.type, CVector3D(0, 0, 0), c.name)), c.story) << c.name;

    CBaseEntity probe;
    // The first two points lie in area A, and (227, 100) is one unit short of the x = 228 that
    // still counts. The point at z = 0 lies between the areas and belongs to neither.
    for (const auto& [at, a, b] : {std::tuple{CVector3D(228, 0, 68), true, false},
                                   std::tuple{CVector3D(316, 0, 156), true, false},
                                   std::tuple{CVector3D(270, 0, -100), false, true},
                                   std::tuple{CVector3D(227, 0, 100), false, false},
                                   std::tuple{CVector3D(270, 0, 0), false, false}})
    {
        probe.position = at;
        EXPECT_EQ(IsInLiftAreaA(&probe), a) << at.x << " " << at.z;
        EXPECT_EQ(IsInLiftAreaB(&probe), b) << at.x << " " << at.z;
    }
    CBaseEntity* pDick = world->GetOrCreateDick();
    ASSERT_NE(pDick, nullptr);
    EXPECT_TRUE(pDick->name == "DICK");
    EXPECT_TRUE(pDick->typeName == "dick_final");
    // The test registers nothing between the two calls, so the second must find the character even
    // while he may still be pending, and not make another.
    EXPECT_EQ(world->GetOrCreateDick(), pDick);
}
