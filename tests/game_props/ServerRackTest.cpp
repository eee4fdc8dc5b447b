// The server rack: when the player may start its repair, and that any result of the repair
// mini-game moves the story on.
#include "BuildingTestKit.h"

#include "FakeModel.h"
#include "entities/ActionController.h"
#include "player/Player.h"
#include "props/Machines.h"
#include "story/TimeLine.h"
#include "story/TimeLineManager.h"

namespace
{
// Checks the rack from both ends of the repair: whether it offers one, then what a finished one
// sets going. The fixture puts the rack at the origin and an idle player 26 units along z, in
// story state 16, so a test starts with the conditions met and spoils one at a time. The mini-game
// itself is never played; its stored callback is invoked by hand with a result.
class ServerRoomRack : public BuildingTest
{
  protected:
    void SetUp() override
    {
        BuildingTest::SetUp();
        timeLines = CTimeLineManager::GetInstance();
        timeLines->RegisterAll();
        rack = Make<CServer>("server", "server1", CVector3D(0, 0, 0));
        rack->Activate();
        player = Adopt(std::make_unique<CPlayer>(), "orrin", CVector3D(0, 0, 26));
        player->model = &playerModel;
        player->device = &device; // the repair mini-game draws with it
        player->actions = new CActionController(player);
        player->actions->AddAction("idle", "", 1, 0, 1.0f, false, false, true);
        player->actions->AddAction("repairinit", "", 0, 0, 1.0f, false, false, true);
        world->player = player;
        story->m_state = 16;
    }
    void TearDown() override
    {
        // The time line manager is a singleton that outlives the test, so its current scene is
        // cleared here. playerModel belongs to the fixture, hence the player lets go of it before
        // the base tear-down.
        timeLines->SetCurrent(nullptr);
        player->model = nullptr;
        BuildingTest::TearDown();
    }

    CTimeLineManager* timeLines = nullptr;
    CServer* rack = nullptr;
    CPlayer* player = nullptr;
    CFakeModel playerModel;
};
} // namespace

TEST_F(ServerRoomRack, TheRepairIsOfferedOnlyInItsStoryStateToAnIdlePlayerClose)
{
    EXPECT_TRUE(rack->actions && rack->actions->IsPlaying("relax"));
    struct Case
    {
        const char* why;
        int state;
        bool sequence;
        const char* action;
        float z;
        bool offered;
    };
    // A refused row differs from the first in one condition, so a failure names its cause. The
    // last two rows bracket the reach: z 37.9 is accepted and 38 is not.
    const Case cases[] = {
        {"all hold", 16, false, "idle", 26.0f, true},
        {"other state", 15, false, "idle", 26.0f, false},
        {"a sequence", 16, true, "idle", 26.0f, false},
        {"repairing", 16, false, "repairinit", 26.0f, false},
        {"12 units off", 16, false, "idle", 38.0f, false},
        {"just inside", 16, false, "idle", 37.9f, true},
    };
    for (const Case& c : cases)
    {
        story->m_state = c.state;
        timeLines->SetCurrent(c.sequence ? timeLines->Get(ETimeLine::VanAgents) : nullptr);
        player->actions->SetAction(player->actions->GetAction(c.action));
        player->position = CVector3D(0, 0, c.z);
        EXPECT_EQ(rack->CanInteract(), c.offered) << c.why;
    }
    EXPECT_EQ(rack->GetInteractAction(player), "repairinit");
}

TEST_F(ServerRoomRack, AnyRepairResultStartsTheHelicopterScene)
{
    for (ERepairMiniGameResult result : {ERepairMiniGameResult::Poor, ERepairMiniGameResult::Good})
    {
        // The first pass leaves the helicopter scene running; without this reset the second pass
        // would succeed on that leftover.
        timeLines->SetCurrent(nullptr);
        player->actions->SetAction(player->actions->GetAction("idle"));
        player->position = CVector3D(3, 0, 30);
        rack->BeginInteract();
        ExpectNear(player->position, CVector3D(0, 0, 26));
        EXPECT_TRUE(player->actions->IsPlaying("repairinit"));
        ASSERT_NE(player->repairGame.callback, nullptr);
        player->repairGame.callback->Invoke(result);
        EXPECT_TRUE(timeLines->IsPlaying(ETimeLine::HelicopterArnold));
    }
}
