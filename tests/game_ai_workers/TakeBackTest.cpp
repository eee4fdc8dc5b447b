// Items taken back and put back: the worker who follows the player for his chair or computer,
// what the player's drop sends him to, the computer carried back onto a desk in at most six
// searches, the bin stood against a wall, the fixers' first steps, and the offer to join the
// player's team.
#include "OfficeTestKit.h"

#include "ai/workers/TakeBackBehaviours.h"

#include <gtest/gtest.h>

#include <cmath>

namespace
{
using B = EBehaviourType;
} // namespace

class TakeBack : public OfficeTest
{
  protected:
    // The base set-up runs first, and the player then stands at cell 28, 28, the first of the two
    // places the follow test uses.
    void SetUp() override
    {
        OfficeTest::SetUp();
        PlacePlayer(28, 28);
    }
    // The player holds the worker's item.
    void PlayerTakes(const char* item, CPawn* owner)
    {
        // The item is tied to its owner by name and not by pointer, so a worker who is to get
        // something back needs a name of his own.
        player.SetHeldItem(CKvoString(item));
        player.itemOwnerName = owner->name;
    }
    // Steps until the worker has left the behaviour (at most the frames given).
    bool UntilLeft(CPawn* p, B type, int maxFrames)
    {
        // A false result means the frames ran out with the worker still in the behaviour, so
        // callers assert on it before they look at the outcome.
        return StepUntil([p, type] { return Current(p) != type; }, maxFrames);
    }
};

TEST_F(TakeBack, TheOwnerFollowsThePlayerAndWaitsNearHim)
{
    CPawn* worker = MakeWorker("WORKER", 12, 12);
    PlayerTakes("chair1", worker);
    Ai(worker)->ChasePlayerForItem();
    for (CVector3D at : {grid->Centre(28, 28), grid->Centre(14, 28)})
    {
        player.SetPositionNow(at);
        // 600 frames are twenty seconds at 30 a second, enough for him to walk over and settle
        // before the checks.
        for (int i = 0; i < 20 * 30; ++i)
            Step();
        // Reaching the player does not end the chase: he stays in the behaviour with an empty
        // path. The bound of 28 rounds up 16 + 11.3, the second number being half the diagonal of
        // a 16-unit tile.
        EXPECT_EQ(Current(worker), B::ChasePlayerForItem);
        // On the first ring around him: 16 units out, a cell's half diagonal at most beyond.
        EXPECT_LE(std::sqrt(FlatSquaredDistance(worker->position, player.position)), 28.0f);
        EXPECT_EQ(worker->ai->waypoints.GetCount(), 0u) << "waits";
    }
    // Within 20 units he stops where he is, path or not.
    worker->ai->PathTo(grid->Centre(2, 2), CAIBase::SHORT_SEARCH_NODES);
    // He was given a path to a far cell just before, so the empty waypoint list after one step
    // shows that the path was dropped. 19 lies just inside the limit of 20.
    worker->SetPositionNow(player.position + CVector3D(19.0f, 0.0f, 0.0f));
    Step();
    EXPECT_EQ(worker->ai->waypoints.GetCount(), 0u);
    EXPECT_EQ(Current(worker), B::ChasePlayerForItem);
    // Once the player has put it away, he goes about his day.
    player.SetHeldItem(CKvoString(""));
    // Sixteen frames are a little over half a second, so he need not notice the empty hand in the
    // very first frame.
    for (int i = 0; i < 16; ++i)
        Step();
    EXPECT_EQ(Current(worker), B::Wander);
}

TEST_F(TakeBack, ThePlayersDropSendsTheOwnerByWhatItIs)
{
    CComputer* onDesk = MakeDeskWithComputer(16, 12);
    CBaseEntity* onFloor = MakeProp("computer2", 24, 24);
    CBaseEntity* chair = MakeProp("chair1", 20, 20);
    // The piece is a bare entity with nothing but a type name, so the name alone has to decide
    // what its release leads to.
    auto* piece = new CBaseEntity;
    piece->typeName = "chairpiece1";
    desks.push_back(piece); // the kit deletes it
    // A piece leaves the owner chasing, a whole chair or a computer on its desk sends him to work,
    // and a computer on the floor has to be carried first. The floor computer is the last row, so
    // the check after the loop reads the broken computer's name straight after the row that sets
    // it.
    const struct
    {
        const char* label;
        CBaseEntity* item;
        B then;
    } cases[] = {
        {"a piece", piece, B::ChasePlayerForItem},
        {"the chair", chair, B::GoToWork},
        {"the computer on a desk", onDesk, B::GoToWork},
        {"the computer on the floor", onFloor, B::GoToFixComputer},
    };
    CPawn* worker = MakeWorker("WORKER", 14, 20);
    for (const auto& c : cases)
    {
        // Behaviour, chair and workplace are cleared for each row, so no row starts with what an
        // earlier one left behind.
        Ai(worker)->SetBehaviour(B::None);
        Ai(worker)->chairName = "";
        Ai(worker)->workplaceName = "";
        Ai(worker)->ChasePlayerForItem();
        // The player's hand holds "chair1" in each row, whatever is released, so a difference in
        // outcome comes from the item passed to OnItemReleased.
        PlayerTakes("chair1", worker);
        player.OnItemReleased(c.item);
        EXPECT_EQ(Current(worker), c.then) << c.label;
    }
    EXPECT_EQ(Ai(worker)->brokenComputerName, onFloor->name);
}

TEST_F(TakeBack, AComputerIsCarriedBackOntoAFreeDesk)
{
    MakeDesk(16, 12, "BAREDESK");
    MakeProp("chair1", 10, 20); // to sit on once the computer is back
    CBaseEntity* computer = MakeProp("computer1", 20, 22);
    CPawn* worker = MakeWorker("WORKER", 24, 24);
    Ai(worker)->GoToFixComputer(computer->name.GetText());
    ASSERT_TRUE(UntilLeft(worker, B::GoToFixComputer, 30 * 30));
    EXPECT_EQ(Current(worker), B::GoToWork) << "placed: back to work";
    // The computer is looked up through the desk's cell and not through the pointer above, so the
    // test does not depend on the same object being put back.
    CBaseEntity* top = grid->At(16, 12)->GetTopOccupant();
    ASSERT_NE(top, nullptr);
    EXPECT_EQ(top->typeName, "computer1");
    // The type name alone would not show that the object on the desk is a working CComputer; the
    // cast gives null for an entity of another class.
    auto* placed = dynamic_cast<CComputer*>(top);
    ASSERT_NE(placed, nullptr);
    EXPECT_TRUE(placed->IsOnDesk());
    EXPECT_NE(placed->workplace, nullptr);
    // The errand must leave nothing over: his hand is empty and no cell to return to is
    // remembered.
    EXPECT_EQ(worker->GetHeldItemName(), std::string(""));
    EXPECT_EQ(worker->returnCell, nullptr);
}

TEST_F(TakeBack, WithoutADeskPlaceTheComputerSearchesAtMostSixTimes)
{
    CBaseEntity* computer = MakeProp("computer1", 20, 22);
    CPawn* worker = MakeWorker("WORKER", 24, 24);
    Ai(worker)->GoToFixComputer(computer->name.GetText());
    // The errand is fetched before the run and read after the worker has left it, so its attempts
    // and state must survive the change of behaviour.
    auto* errand =
        static_cast<CAIGoToFixComputerBehaviour*>(worker->ai->GetBehaviour(B::GoToFixComputer));
    ASSERT_TRUE(UntilLeft(worker, B::GoToFixComputer, 30 * 30));
    // Equality checks both sides: he does not give up before the limit and does not search beyond
    // it. The carrying state shows that he had already picked the computer up when he gave up.
    EXPECT_EQ(errand->attempts, CAIGoToFixComputerBehaviour::MAX_ATTEMPTS);
    EXPECT_EQ(errand->state, CAIFixBehaviourBase::STATE_CARRYING);
}

TEST_F(TakeBack, AFixedBinStandsAgainstAWallNeverOnADeskFrontOrAPoint)
{
    // The wall nearest to the bin is lined with a desk's surround and a drink point.
    for (int c = 16; c <= 24; ++c)
        grid->At(c, 9)->covered = true;
    // The two points flank the covered cells 16 to 24, so on row 9 all of columns 15 to 25, the
    // stretch closest to the bin at column 20, is ruled out.
    MakePoint("coffeepoint", 25, 9);
    MakePoint("sodapoint", 15, 9);
    auto* bin = static_cast<CWasteBin*>(MakeProp("wastebin", 20, 11));
    bin->upright = false;
    CPawn* worker = MakeWorker("WORKER", 20, 16);
    Ai(worker)->GoToFixWasteBin(bin->name.GetText());
    ASSERT_TRUE(UntilLeft(worker, B::GoToFixWasteBin, 30 * 30));
    // The bin set upright is a new entity among the pending ones. The fallen bin is skipped by
    // pointer, and killed entities do not count.
    CBaseEntity* placed = nullptr;
    for (auto* p = world->pendingEntities.GetHead(); p; p = p->next)
        if (p->value != bin && p->value->typeName == "wastebin" && !p->value->killed)
            placed = p->value;
    ASSERT_NE(placed, nullptr);
    const CTile* tile = floor.GetTileAt(placed->position);
    ASSERT_NE(tile, nullptr);
    EXPECT_FALSE(tile->covered);
    EXPECT_FALSE(tile->costly);
    EXPECT_FALSE(tile->blocked);
    // One closed neighbour, 16 units away along either axis, is enough. A side with no tile at all
    // does not count as a wall.
    bool byWall = false;
    for (const CVector3D& side :
         {CVector3D(16, 0, 0), CVector3D(-16, 0, 0), CVector3D(0, 0, 16), CVector3D(0, 0, -16)})
        if (const CTile* next = floor.GetTileAt(tile->centre + side); next && next->closed)
            byWall = true;
    EXPECT_TRUE(byWall);
    EXPECT_TRUE(static_cast<CWasteBin*>(placed)->upright);
}

TEST_F(TakeBack, TheComputerErrandStepsAtOnceTheBinErrandAfterAQuarterSecond)
{
    CBaseEntity* computer = MakeProp("computer1", 20, 22);
    auto* bin = static_cast<CWasteBin*>(MakeProp("wastebin", 12, 22));
    bin->upright = false;
    CPawn* fixer = MakeWorker("FIXER", 24, 12);
    CPawn* binman = MakeWorker("BINMAN", 12, 12);
    CSearchCounter searches;
    Ai(fixer)->GoToFixComputer(computer->name.GetText());
    // The behaviour is updated directly, without stepping the world, so the searches counted come
    // from this errand.
    fixer->ai->currentBehaviour->Update(STEP);
    EXPECT_EQ(searches.Take(), 1u) << "the first computer errand steps in its first update";
    Ai(binman)->GoToFixWasteBin(bin->name.GetText());
    int frame = 0;
    // Take must also reset the count, since this loop relies on starting from zero. Seven updates
    // make 0.233 s and eight make 0.267 s, so the eighth is the first past a quarter second; the
    // cap of 30 ends the loop if no search comes.
    while (searches.Take() == 0 && frame < 30)
    {
        binman->ai->currentBehaviour->Update(STEP);
        ++frame;
    }
    EXPECT_EQ(frame, 8) << "0.25 s at 30 frames a second";
}

// Four conditions must hold together: the story state, the fighting mode, the distance and not
// being knocked back. Each is broken alone and the others are put back first, so a refusal has one
// cause.
TEST_F(TakeBack, AFighterOffersHimselfToThePlayerOnceTheStoryAllows)
{
    CPawn* worker = MakeWorker("WORKER", 20, 20);
    Ai(worker)->attackMode = CAIPawn::ATTACK_MODE_FIGHT;
    player.SetPositionNow(worker->position + CVector3D(29.0f, 0.0f, 0.0f));
    EXPECT_FALSE(worker->CanInteract()) << "too early in the story";
    CGameStateManager::GetInstance()->m_state = STORY_STATE_BRAD_ZOMBIE_DEAD;
    EXPECT_TRUE(worker->CanInteract());
    worker->OfferToPlayer();
    // The offer works by name: it makes the worker the player's target.
    EXPECT_EQ(player.targetName, "WORKER");
    Ai(worker)->attackMode = 0;
    EXPECT_FALSE(worker->CanInteract()) << "one who flees never joins";
    Ai(worker)->attackMode = CAIPawn::ATTACK_MODE_FIGHT;
    player.SetPositionNow(worker->position + CVector3D(31.0f, 0.0f, 0.0f));
    EXPECT_FALSE(worker->CanInteract()) << "beyond 30";
    player.SetPositionNow(worker->position + CVector3D(29.0f, 0.0f, 0.0f));
    worker->knockBack.active = true;
    EXPECT_FALSE(worker->CanInteract()) << "one reeling from a blow";
}
