/*
 * What stays put as far as weapons go: a computer on its desk and a picture on its wall are
 * passed over by the weapon search and taken differently, and taking a worker's computer from
 * his desk makes him protest.
 */
#include "PropTestKit.h"
#include "ai/workers/Pawn.h"
#include "player/Player.h"
#include "props/Decor.h"
#include "props/Furniture.h"

#include <memory>
#include <string>
#include <vector>

namespace
{
// An office worker who notes his protests.
class CProtestingWorker : public CPawn
{
  public:
    // Keeps its own copy of the type name, so the caller's text need not outlive the call, and
    // does not pass the protest on to CPawn.
    void ProtestItemTaken(const char* pszItemTypeName) override
    {
        protests.push_back(pszItemTypeName);
    }
    std::vector<std::string> protests;
};

class FixedInPlace : public PropTest
{
  protected:
    // The desk is in place before the computer takes its tile at the same point. The tests count
    // on the result being on a desk and having a workplace.
    CComputer* ComputerOnDesk(const CVector3D& at)
    {
        MakeDesk(at);
        auto* pComputer = Make<CComputer>("computer1", at);
        pComputer->FaceDirection(CVector3D(0.0f, 0.0f, 1.0f));
        pComputer->OccupyCurrentTile();
        return pComputer;
    }
};
} // namespace

TEST_F(FixedInPlace, TheWeaponSearchPassesOverADeskComputerAndAHangingPicture)
{
    CTestCharacter* pSeeker = MakeStandIn("seeker", EEntityKind::OfficeWorker, Cell(10, 8));
    CComputer* pComputer = ComputerOnDesk(Cell(10, 10));
    ASSERT_TRUE(pComputer->IsOnDesk());
    auto* pPicture = Make<CPicture>("picture1", Cell(12, 8));
    // Usable from the start, so that hanging alone keeps the picture out of the search: the next
    // step changes nothing else and finds it.
    pPicture->SetUsable(true);
    EXPECT_EQ(world->FindNearestWeaponItem(pSeeker, pSeeker->position, ""), nullptr);

    pPicture->hanging = false;
    EXPECT_EQ(world->FindNearestWeaponItem(pSeeker, pSeeker->position, ""), pPicture);
    // Hung up again to leave the fallen computer as the one candidate in the last search.
    pPicture->hanging = true;

    // Knocked to the floor, the same computer is a weapon.
    pComputer->LeaveTiles();
    // Moved between leaving the old tile and occupying the new one, so that the occupied tile
    // matches the computer's position.
    Place(pComputer, Cell(10, 7));
    pComputer->OccupyCurrentTile();
    EXPECT_FALSE(pComputer->IsOnDesk());
    EXPECT_EQ(world->FindNearestWeaponItem(pSeeker, pSeeker->position, ""), pComputer);
}

TEST_F(FixedInPlace, APictureIsTakenFromItsWallOrPickedUpFromTheFloor)
{
    CTestCharacter* pTaker = MakeStandIn("taker", EEntityKind::OfficeWorker, Cell(10, 10));
    for (bool hanging : {true, false})
    {
        SCOPED_TRACE(hanging ? "hanging" : "fallen");
        auto* pPicture = Make<CPicture>("picture2", Cell(10, 11));
        pPicture->hanging = hanging;
        // Back to a neutral action, so that the second pass does not start from the picking action
        // of the first. The request is "pick" both times, and the picture's hanging flag decides
        // which action it becomes.
        pTaker->actions->SetAction(pTaker->actions->GetAction("relax"));
        pTaker->StartUsing(pPicture, "pick");
        ASSERT_NE(pTaker->actions->current, nullptr);
        EXPECT_STREQ(pTaker->actions->current->name.GetText(),
                     hanging ? "pickpicture" : "pickpicturefloor");
    }
}

TEST_F(FixedInPlace, TakingAWorkersComputerFromHisDeskMakesHimProtest)
{
    CGameStateManager::GetInstance()->m_state = 1;
    auto player = std::make_unique<CPlayer>();
    player->name = "orrin";
    player->model = &model;
    player->floor = &floor;
    player->CreateActions();
    world->player = player.get();

    CComputer* pComputer = ComputerOnDesk(Cell(10, 10));
    ASSERT_NE(pComputer->workplace, nullptr);
    auto* pChair = Make<CChair>("chair1", pComputer->workplace->position);
    pChair->OccupyCurrentTile();
    auto* pWorker = new CProtestingWorker;
    pWorker->name = "worker";
    pWorker->floor = &floor;
    world->AddEntity(pWorker);
    // The chair knows its user by name only. The protest is reached from the computer through the
    // chair at its workplace to this name, and so to the worker added to the world.
    pChair->userName = "worker";
    EXPECT_EQ(pComputer->GetChair(), pChair);

    player->useTargetName = pComputer->name;
    player->PickUpTarget();
    EXPECT_STREQ(player->itemOwnerName.GetText(), "worker");
    ASSERT_EQ(pWorker->protests.size(), 1u);
    EXPECT_EQ(pWorker->protests[0], "computer1");

    // The player is destroyed at the end of this scope, so the world must not keep its pointer,
    // and the fixture's model is detached from it first.
    player->model = nullptr;
    world->player = nullptr;
}
