// The building's outside: the exterior door's opening and closing times, its doorway cells and
// its leaves while agents come in; the shell on the building's axis; roof walls thrown over.
#include "BuildingTestKit.h"

#include "entities/CharacterEntity.h"
#include "entities/KnockBack.h"
#include "props/Walls.h"
#include "story/TimeLine.h"
#include "story/TimeLineManager.h"
#include "floor/Tile.h"

namespace
{
constexpr float FRAME = 1.0f / 30.0f;

class ExteriorPieces : public BuildingTest
{
  protected:
    void SetUp() override
    {
        BuildingTest::SetUp();
        WriteModelPane("exteriordoor", "lockobject.obj", -20, 20, 0, 43, 0);
        timeLines = CTimeLineManager::GetInstance();
        timeLines->RegisterAll();
    }
    CExteriorDoor* MakeDoor()
    {
        auto* pDoor = Make<CExteriorDoor>("exteriordoor", "door1", CVector3D(40, 0, -24));
        pDoor->Activate();
        return pDoor;
    }
    void Play(ETimeLine id) { timeLines->SetCurrent(timeLines->Get(id)); }

    CTimeLineManager* timeLines = nullptr;
};
} // namespace

TEST_F(ExteriorPieces, ADoorClosesInAThirdOfItsLastOpening)
{
    struct Case
    {
        bool opened;
        bool openedDuringWarning;
        float closingSeconds;
    };
    // A closing takes a third of the last opening's time: a plain opening lasts 1.5 s, so 0.5 s,
    // and one begun during the warning lasts 1 s, so a third of a second. A door not yet opened
    // goes by 0.8 s.
    const Case cases[] = {
        {false, false, 0.8f / 3.0f},
        {true, false, 0.5f},
        {true, true, 1.0f / 3.0f},
    };
    for (const Case& c : cases)
    {
        auto* pDoor = MakeDoor();
        if (c.opened)
        {
            // The door picks its opening time as Open starts, so the sequence must be playing by
            // then. It is cleared straight after, since it would also delay the closing timed
            // below.
            if (c.openedDuringWarning)
                Play(ETimeLine::OrrinWarnsDick);
            pDoor->SetClosed();
            pDoor->Open();
            timeLines->SetCurrent(nullptr);
            for (int i = 0; i < 60; ++i)
                pDoor->Update(FRAME);
            ASSERT_EQ(pDoor->state, EClosableWallState::Open);
        }
        pDoor->Close();
        // The two updates stop 0.01 s short of the expected end and 0.01 s past it, at 0.49 s and
        // 0.51 s for the plain opening.
        pDoor->Update(c.closingSeconds - 0.01f);
        EXPECT_EQ(pDoor->state, EClosableWallState::Closing) << c.closingSeconds;
        pDoor->Update(0.02f);
        EXPECT_EQ(pDoor->state, EClosableWallState::Closed) << c.closingSeconds;
        world->entitiesByName.Remove("door1");
    }
}

TEST_F(ExteriorPieces, OpeningFreesTheDoorwayCellsAndClosingTakesThemBack)
{
    auto* pDoor = MakeDoor();
    // The points lie 10 units either side of the door's centre at x 40; if they shared a cell, the
    // loops would check it twice.
    CTile* doorway[] = {floor.GetTileAt(CVector3D(50, 0, -20)),
                        floor.GetTileAt(CVector3D(30, 0, -20))};
    ASSERT_NE(doorway[0], doorway[1]);
    // No update runs in this test, so the cells change hands as a movement starts, not as it ends.
    // Cell and door each list the other, and both lists must change together.
    pDoor->Close();
    for (CTile* pCell : doorway)
    {
        EXPECT_TRUE(pCell->occupants.Contains(pDoor));
        EXPECT_TRUE(pDoor->cells.Contains(pCell));
    }
    pDoor->Open();
    for (CTile* pCell : doorway)
    {
        EXPECT_FALSE(pCell->occupants.Contains(pDoor));
        EXPECT_FALSE(pDoor->cells.Contains(pCell));
    }
}

TEST_F(ExteriorPieces, TheOpenDoorsLeavesStayVisibleWhileAgentsComeIn)
{
    auto* pDoor = MakeDoor();
    ASSERT_TRUE(pDoor->firstLeaf && pDoor->firstLeaf->model);
    struct Case
    {
        ETimeLine sequence;
        bool playing;
        bool visible;
    };
    const Case cases[] = {
        {ETimeLine::VanAgents, true, true},   {ETimeLine::AgentsArrive, true, true},
        {ETimeLine::FirstAgent, true, true},  {ETimeLine::OrrinWarnsDick, true, false},
        {ETimeLine::VanAgents, false, false},
    };
    for (const Case& c : cases)
    {
        if (c.playing)
            Play(c.sequence);
        else
            timeLines->SetCurrent(nullptr);
        // Shown again by hand for each case, so that a hidden leaf is this update's work and not
        // left over from the case before.
        pDoor->firstLeaf->model->SetVisible(true);
        pDoor->Update(FRAME);
        EXPECT_EQ(pDoor->firstLeaf->model->IsVisible(), c.visible) << static_cast<int>(c.sequence);
    }
}

TEST_F(ExteriorPieces, TheShellStaysOnTheBuildingsAxisAtItsOwnHeight)
{
    auto* pShell = Make<CExterior>("exteriorshell", "shell", CVector3D(50, 30, -70));
    pShell->Update(FRAME);
    ExpectNear(pShell->position, CVector3D(0, 30, 0));
    EXPECT_TRUE(pShell->noCollision);
    EXPECT_TRUE(pShell->CanOccupyCurrentTile());
}

TEST_F(ExteriorPieces, AKnockedCharacterFliesTwentyFiveUnitsBeyondARoofWall)
{
    WriteModelBox("roofwall", "roofwall_col.obj", -40, -5, -1, 40, 10, 1);
    auto* pWall = Make<CRoofWall>("roofwall", "roof1", CVector3D(0, 0, 0));
    Cut();
    auto* pZombie = Adopt(std::make_unique<CCharacterEntity>(), "zombie", CVector3D(0, 0, -30));
    pZombie->heightOffset = 5.0f;
    // From z -30 this direction points away from the wall and still passes, so the angle counts
    // and not the side. The next one is refused at about 44 degrees off the wall's normal.
    EXPECT_TRUE(pWall->CanVaultOver(pZombie, CVector3D(0, 0, -1)));
    EXPECT_FALSE(pWall->CanVaultOver(pZombie, CVector3D(0.7f, 0, 0.714f)));
    STKnockBack path;
    float smashAt = 0.0f;
    ASSERT_TRUE(pWall->GetVaultPath(pZombie, CVector3D(0, 0, 1), path, smashAt));
    EXPECT_EQ(smashAt, 1.0f);
    // The wall's near face is at z -1, and 25 units on gives 24. The control point lies halfway,
    // (-30 + 24) / 2 = -3, with the lift added to the height offset of 5.
    ExpectNear(path.end, CVector3D(0, 5, 24));
    ExpectNear(path.control, CVector3D(0, 5 + 15, -3)); // lift capped at 15
}
