// The toilets of the built floors, loaded as the intro loads them, before any floor is current:
// each marks its room and makes its two points on its own floor, also when another floor is
// current while it is read, and on floor2 the office workers sent to the toilet get there.
#include "GameHarness.h"
#include "InRunFolder.h"
#include "ai/core/AIBase.h"
#include "entities/ActionController.h"
#include "entities/BaseEntity.h"
#include "entities/EntityKind.h"
#include "story/GameStateManager.h"
#include "world/GameWorld.h"
#include "floor/Scenario.h"
#include "floor/Tile.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

namespace
{
// The room around a block: 9 x 9 cells, in the block's own space.
constexpr int ROOM_HALF = 64;
constexpr int ROOM_STEP = 16;
constexpr float ROOM_CELL_OFFSET = 8.0f;
// A minute of frames of a sixtieth of a second to walk there from the far side of the floor.
constexpr int ERRAND_FRAMES = 60 * 60;
// How near a toilet point a worker stands when he uses it.
constexpr float AT_POINT = 4.0f;

std::vector<CBaseEntity*> Toilets(CGameWorld* pWorld)
{
    std::vector<CBaseEntity*> toilets;
    for (auto* p = pWorld->pendingEntities.GetHead(); p; p = p->next)
        if (p->value->kind == EEntityKind::Toilet)
            toilets.push_back(p->value);
    return toilets;
}

// The room cells of the toilet that do not carry the room's marks on the toilet's floor.
int UnmarkedRoomCells(CBaseEntity& toilet)
{
    int unmarked = 0;
    for (int x = -ROOM_HALF; x <= ROOM_HALF; x += ROOM_STEP)
        for (int z = -ROOM_HALF; z <= ROOM_HALF; z += ROOM_STEP)
        {
            CVector3D at;
            toilet.LocalToWorld(
                at, CVector3D(float(x) - ROOM_CELL_OFFSET, 0.0f, float(z) - ROOM_CELL_OFFSET));
            const CTile* pCell = toilet.floor->GetTileAt(at);
            if (pCell && !(pCell->maskRelease && (pCell->blockerMask & CTile::ERRAND_ZONE_BIT)))
                ++unmarked;
        }
    return unmarked;
}

// The "toiletpoint" points waiting to be registered, counted by floor.
std::map<CScenario*, int> ToiletPointsByFloor(CGameWorld* pWorld)
{
    std::map<CScenario*, int> points;
    for (auto* p = pWorld->pendingEntities.GetHead(); p; p = p->next)
        if (p->value->kind == EEntityKind::SmartPoint && p->value->typeName == "toiletpoint")
            ++points[p->value->floor];
    return points;
}
} // namespace

class FloorToiletsTest : public ::testing::Test
{
  protected:
    // The workers walk and play their actions on models whose animations last a second.
    void SetUp() override
    {
        game.device.makeModels = true;
        game.device.modelAnimationSeconds = 1.0f;
    }

    CInRunFolder runFolder;
    CGameHarness game;
    CGameWorld* world = CGameWorld::GetInstance();
};

TEST_F(FloorToiletsTest, EachToiletMarksItsRoomAndMakesItsPointsOnItsOwnFloor)
{
    ASSERT_EQ(world->currentScenario, nullptr);
    world->LoadFloors();
    ASSERT_EQ(world->currentScenario, nullptr);
    const std::vector<CBaseEntity*> toilets = Toilets(world);
    ASSERT_FALSE(toilets.empty());
    std::map<CScenario*, int> toiletsByFloor;
    for (CBaseEntity* pToilet : toilets)
    {
        ASSERT_NE(pToilet->floor, nullptr);
        ++toiletsByFloor[pToilet->floor];
        EXPECT_EQ(UnmarkedRoomCells(*pToilet), 0)
            << pToilet->floor->name.GetText() << " toilet at " << pToilet->position.x << ", "
            << pToilet->position.z;
    }
    const std::map<CScenario*, int> points = ToiletPointsByFloor(world);
    for (const auto& [pFloor, count] : toiletsByFloor)
    {
        const auto found = points.find(pFloor);
        EXPECT_EQ(found == points.end() ? 0 : found->second, 2 * count) << pFloor->name.GetText();
    }
    EXPECT_EQ(points.size(), toiletsByFloor.size());

    // Read again while another floor is current, a floor's toilets still mark that floor alone.
    CScenario* pCurrent = world->FindFloor("floor0.ssd");
    world->currentScenario = pCurrent;
    world->RegisterPendingEntities();
    auto* pReread = new CScenario();
    std::string why;
    ASSERT_TRUE(pReread->Load(2, "scenarios/floor2.ssd", world->renderDevice, &why)) << why;
    world->scenariosByName.Add("reread", pReread); // the world deletes it
    int reread = 0;
    for (CBaseEntity* pToilet : Toilets(world))
    {
        ++reread;
        EXPECT_EQ(pToilet->floor, pReread);
        EXPECT_EQ(UnmarkedRoomCells(*pToilet), 0);
    }
    EXPECT_EQ(reread, toiletsByFloor[world->FindFloor("floor2.ssd")]);
    EXPECT_EQ(ToiletPointsByFloor(world), (std::map<CScenario*, int>{{pReread, 2 * reread}}));
}

TEST_F(FloorToiletsTest, TheWorkersSentToTheToiletOnFloor2GetThere)
{
    world->LoadFloors();
    CGameStateManager::GetInstance()->ContinueFromCheckpoint();
    for (int i = 0; i < 20; ++i)
        game.Frame();
    CScenario* pFloor = world->currentScenario;
    ASSERT_NE(pFloor, nullptr);
    ASSERT_STREQ(pFloor->name.GetText(), "floor2.ssd");
    std::vector<CBaseEntity*> points;
    for (auto* p = pFloor->usableByName.GetHead(); p; p = p->next)
        if (p->value->itemClass == "toiletpoint")
            points.push_back(p->value);
    ASSERT_EQ(points.size(), 2u);

    // The men of the floor (the women never take this errand) start in the open office west
    // of the meeting room, the toilets are in the far corner: each must plan his way there,
    // through two doors, and start.
    std::vector<CBaseEntity*> workers;
    for (auto* p = pFloor->pawnsByName.GetHead(); p; p = p->next)
        if (p->value->ai && p->value->typeName == "pawn_final")
            workers.push_back(p->value);
    ASSERT_FALSE(workers.empty());
    for (CBaseEntity* pWorker : workers)
        pWorker->ai->GoToPee();
    // Arrived: playing "pee" on one of the points.
    std::vector<bool> arrived(workers.size(), false);
    for (int i = 0; i < ERRAND_FRAMES; ++i)
    {
        game.Frame();
        for (size_t w = 0; w < workers.size(); ++w)
        {
            CBaseEntity* pWorker = workers[w];
            if (!pWorker->actions || !pWorker->actions->IsPlayingLike("pee"))
                continue;
            for (CBaseEntity* pPoint : points)
                arrived[w] =
                    arrived[w] ||
                    (pWorker->position - pPoint->position).CutY().GetMagnitude() < AT_POINT;
        }
    }
    for (size_t w = 0; w < workers.size(); ++w)
        EXPECT_TRUE(arrived[w]) << workers[w]->name.GetText();
}
