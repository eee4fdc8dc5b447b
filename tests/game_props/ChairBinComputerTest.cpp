/*
 * Chairs, waste bins and computers: the shared blow rule and its cooldown, breaking early in
 * the story, a chair turning toward its desk, foam, the bin's tip pressure, a worker's wobble
 * and caught drinks, and the computer's breaking flight, foam and screens.
 */
#include "FakeSteamClient.h"
#include "PropTestKit.h"
#include "app/SteamManager.h"
#include "player/Player.h"
#include "props/Furniture.h"

#include <cmath>
#include <cstring>
#include <memory>
#include <set>
#include <string>

namespace
{
// Adds a named player with actions to the prop tests, because some results depend on who struck or
// threw. Props are placed on cells some columns apart, so the cases in one test do not touch each
// other.
class ChairBinComputer : public PropTest
{
  protected:
    void SetUp() override
    {
        PropTest::SetUp();
        player = std::make_unique<CPlayer>();
        player->name = "orrin";
        // The model is lent to the player, and CreateActions runs after it is in place. TearDown
        // takes it back before deleting him.
        player->model = &model;
        player->floor = &floor;
        player->CreateActions();
        world->player = player.get();
        world->AddEntity(player.get()); // found by name as a thrower
    }
    void TearDown() override
    {
        // The world holds only a raw pointer, so he is taken off its list and out of world->player
        // before he is destroyed.
        world->pendingEntities.RemoveFirst(player.get());
        player->model = nullptr;
        world->player = nullptr;
        player.reset();
        PropTest::TearDown();
    }

    // A thrown drink of that type, from the named thrower.
    CDrink* ThrownDrink(const char* typeName, const char* thrower, const CVector3D& at)
    {
        // Sets by hand what a throw would leave behind, the thrower's name and the flying flag, so
        // a test can call the hit directly without simulating the flight.
        auto* pDrink = Make<CDrink>(typeName, at);
        pDrink->throwerName = thrower;
        pDrink->flying = true;
        return pDrink;
    }

    // A chair, bin or computer by its type name.
    CBaseEntity* MakeLightProp(const char* type, const CVector3D& at)
    {
        // Chosen by a part of the type name. Whatever contains neither "chair" nor "wastebin"
        // becomes a computer, so a misspelt type would silently give one too.
        if (std::strstr(type, "chair"))
            return Make<CChair>(type, at);
        if (std::strstr(type, "wastebin"))
            return Make<CWasteBin>(type, at);
        return Make<CComputer>(type, at);
    }

    std::unique_ptr<CPlayer> player;
};

// Counts the screen meshes last set visible on the recording model. A mesh that was never set
// counts as not shown.
int ScreensShown(const CRecordingModel& m)
{
    int shown = 0;
    for (const char* mesh : {"screen1", "screen2", "screen3"})
    {
        auto it = m.meshVisible.find(mesh);
        shown += it != m.meshVisible.end() && it->second ? 1 : 0;
    }
    return shown;
}
} // namespace

TEST_F(ChairBinComputer, ABlowWithinTheCooldownCostsNothingAndLeavesItUsable)
{
    const char* const types[] = {"chair2", "wastebin", "computer1"};
    int column = 5;
    for (const char* type : types)
    {
        SCOPED_TRACE(type);
        const CVector3D at = Cell(column, 10);
        column += 3;
        CBaseEntity* pProp = MakeLightProp(type, at);
        ASSERT_TRUE(pProp->usable);
        // Back on its feet 0.4 s after an accepted blow, it is struck again.
        pProp->lastHitTime = Clock() - 0.4f;
        // Only 0.4 s after the last blow, so this one is ignored and the health stays at its full
        // 25.
        pProp->TakeHit(10.0f, player.get(), at - CVector3D(10.0f, 0.0f, 0.0f));
        EXPECT_FLOAT_EQ(pProp->health, 25.0f);
        EXPECT_TRUE(pProp->usable);
        EXPECT_FALSE(pProp->flying);

        // Now 0.9 s have passed since the last accepted blow. The same blow counts, takes the
        // health from 25 to 15 and knocks the prop into flight.
        SetClock(Clock() + 0.5f);
        pProp->TakeHit(10.0f, player.get(), at - CVector3D(10.0f, 0.0f, 0.0f));
        EXPECT_FLOAT_EQ(pProp->health, 15.0f);
        EXPECT_FALSE(pProp->usable);
        EXPECT_TRUE(pProp->flying);
        // The blow comes from 10 units on the -x side, so the push must point to +x.
        EXPECT_GT(pProp->force.x, 0.0f); // away from the blow
        EXPECT_TRUE(std::isfinite(pProp->force.x));
    }
}

TEST_F(ChairBinComputer, AKnockedChairIsFlungFiniteEvenInAZeroLengthFrame)
{
    const CVector3D at = Cell(10, 10);
    auto* pChair = Make<CChair>("chair1", at);
    // A force worked out by dividing by the frame time would be infinite here. The blow also has
    // no attacker, so the direction has to come from the hit point alone.
    pChair->frameTime = 0.0f;
    pChair->TakeHit(5.0f, nullptr, at - CVector3D(0.0f, 0.0f, 10.0f));
    ASSERT_TRUE(pChair->flying);
    EXPECT_TRUE(std::isfinite(pChair->force.z));
    EXPECT_GT(pChair->force.z, 0.0f);
    EXPECT_STREQ(pChair->useActions.GetText(), "pickchair");
}

TEST_F(ChairBinComputer, BreakingEarlyInTheStoryStartsTheGameOverCountdown)
{
    CGameStateManager* pStory = CGameStateManager::GetInstance();
    // Each row names the countdown that breaking the prop must start. A chair starts the assets
    // one in state 1 and a computer its own in state 2, while in state 3 neither starts any.
    const struct
    {
        int state;
        bool computer;
        float assets;
        float computers;
    } cases[] = {
        {1, false, 1.0f, 0.0f},
        {3, false, 0.0f, 0.0f},
        {2, true, 0.0f, 1.0f},
        {3, true, 0.0f, 0.0f},
    };
    int column = 5;
    for (const auto& c : cases)
    {
        SCOPED_TRACE(std::to_string(c.state) + (c.computer ? " computer" : " chair"));
        pStory->m_state = c.state;
        // Cleared for each case, because a countdown started by the one before would still be
        // standing.
        pStory->m_assetsCountdown = pStory->m_computerCountdown = 0.0f;
        const CVector3D at = Cell(column, 12);
        column += 3;
        // The two branches are pointers to different classes, so one is cast to the base class to
        // give the expression a common type.
        CBaseEntity* pProp = c.computer
                                 ? static_cast<CBaseEntity*>(Make<CComputer>("computer1", at))
                                 : Make<CChair>("chair1", at);
        // A second on, so the blow is clear of the cooldown. Its 30 is more than the 25 health, so
        // one blow breaks the prop.
        SetClock(Clock() + 1.0f);
        pProp->TakeHit(30.0f, nullptr, at);
        EXPECT_TRUE(pProp->killed);
        EXPECT_FLOAT_EQ(pStory->m_assetsCountdown, c.assets);
        EXPECT_FLOAT_EQ(pStory->m_computerCountdown, c.computers);
    }
    // Breaking must also throw off pieces, which are looked for as flying entities waiting to
    // enter the world.
    int pieces = 0;
    for (auto* p = world->pendingEntities.GetHead(); p; p = p->next)
        pieces += p->value->flying ? 1 : 0;
    EXPECT_GT(pieces, 0);
}

TEST_F(ChairBinComputer, AChairBesideADeskFacesIt)
{
    const CVector3D sides[] = {CVector3D(0.0f, 0.0f, 1.0f), CVector3D(0.0f, 0.0f, -1.0f),
                               CVector3D(-1.0f, 0.0f, 0.0f), CVector3D(1.0f, 0.0f, 0.0f)};
    int column = 5;
    for (const CVector3D& side : sides)
    {
        SCOPED_TRACE(std::to_string(side.x) + "," + std::to_string(side.z));
        const CVector3D at = Cell(column, 20);
        column += 4;
        // The desk goes one tile from the chair on the side under test, so that side is also the
        // direction the chair has to end up facing.
        MakeDesk(at + side * CTile::SIZE);
        floor.GetTileAt(at)->covered = true; // under the desk's footprint
        auto* pChair = Make<CChair>("chair1", at);
        // A slanting unit direction that matches none of the four sides, so no case can pass
        // without the chair having turned.
        pChair->FaceDirection(CVector3D(0.6f, 0.0f, -0.8f));
        pChair->AlignToTile();
        EXPECT_NEAR(pChair->facing.x, side.x, 1e-5f);
        EXPECT_NEAR(pChair->facing.z, side.z, 1e-5f);
    }
}

TEST_F(ChairBinComputer, FoamPushesAChairAwayFromTheSprayer)
{
    const CVector3D at = Cell(10, 10);
    auto* pChair = Make<CChair>("chair1", at);
    pChair->OccupyCurrentTile();
    CTestCharacter* pSprayer =
        MakeStandIn("sprayer", EEntityKind::Plain, at - CVector3D(12.0f, 0.0f, 0.0f));
    // The sprayer stands on the -x side and the foam travels toward +x, so being pushed away means
    // a larger x.
    pChair->OnFoamHit(pSprayer, at, CVector3D(1.0f, 0.0f, 0.0f));
    EXPECT_GT(pChair->position.x, at.x);
}

TEST_F(ChairBinComputer, LeaningOnABinTipsItByWhoLeans)
{
    // The two frame counts bracket the moment of tipping. A zombie's lean does it in 8 or 9
    // frames, while a worker needs more than 150.
    const struct
    {
        const char* label;
        EEntityKind kind;
        int uprightFrames; // still standing after this many frames of leaning
        int tippedFrames;  // lying after this many
    } cases[] = {
        {"zombie", EEntityKind::Zombie, 7, 9},
        {"worker", EEntityKind::OfficeWorker, 150, 180},
    };
    int column = 5;
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.label);
        const CVector3D at = Cell(column, 8);
        column += 4;
        auto* pBin = Make<CWasteBin>("wastebin", at);
        CTestCharacter* pLeaner = MakeStandIn(c.label, c.kind, at - CVector3D(7.0f, 0.0f, 0.0f));
        // One unit from the leaner toward the bin, so every push is a step into it along +x.
        const CVector3D leaning = pLeaner->position + CVector3D(1.0f, 0.0f, 0.0f);
        int frame = 0;
        for (; frame < c.uprightFrames; ++frame)
            pBin->Push(pLeaner, leaning);
        EXPECT_TRUE(pBin->upright);
        EXPECT_FALSE(pBin->flying);
        // Carries on with the same frame count and stops as soon as the bin goes over, so
        // tippedFrames is the total allowed and not an extra allowance.
        for (; frame < c.tippedFrames && pBin->upright; ++frame)
            pBin->Push(pLeaner, leaning);
        EXPECT_FALSE(pBin->upright);
        EXPECT_TRUE(pBin->flying);
        EXPECT_FALSE(pBin->hitsEntities);
        EXPECT_GT(pBin->force.x, 0.0f); // the way it was leant on
        // Come to rest it lies where it fell: the lean is spent and leaning on goes on in vain.
        pBin->SetPhysicsEnabled(false);
        EXPECT_FLOAT_EQ(pBin->tipPressure, 0.0f);
        for (int i = 0; i < 30; ++i)
            pBin->Push(pLeaner, leaning);
        EXPECT_FALSE(pBin->flying);
        EXPECT_FALSE(pBin->upright);
    }

    // Anything else lets the pressure ease off, never below nothing.
    auto* pBin = Make<CWasteBin>("wastebin", Cell(30, 8));
    // A plain entity adds no pressure, so the value eases down from zero and has to stop there.
    CTestCharacter* pOther = MakeStandIn("other", EEntityKind::Plain, Cell(30, 8));
    pBin->Push(pOther, pOther->position);
    EXPECT_FLOAT_EQ(pBin->tipPressure, 0.0f);
}

TEST_F(ChairBinComputer, AWorkerOnlyWobblesAStandingBinWhereOthersPushItAway)
{
    const struct
    {
        const char* label;
        EEntityKind kind;
        bool upright;
        bool moves; // pushed away rather than wobbling on its spot
    } cases[] = {
        {"worker", EEntityKind::OfficeWorker, true, false},
        {"player", EEntityKind::Player, true, true},
        {"zombie", EEntityKind::Zombie, true, true},
        {"worker at a lying bin", EEntityKind::OfficeWorker, false, true},
    };
    int column = 5;
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.label);
        const CVector3D at = Cell(column, 14);
        column += 4;
        auto* pBin = Make<CWasteBin>("wastebin", at);
        // Set directly, so the lying case needs no fall first and the bin is not flying when it is
        // pushed.
        pBin->upright = c.upright;
        pBin->FaceDirection(CVector3D(0.0f, 0.0f, 1.0f));
        // The picture starts exactly on the bin's spot, so the shift measured below is that of a
        // single push.
        pBin->renderedPosition = at;
        CTestCharacter* pPusher = MakeStandIn(c.label, c.kind, at - CVector3D(9.0f, 0.0f, 0.0f));
        pPusher->radius = 5.0f;
        // The record of pushed entities is static and so shared by the cases; it is emptied so
        // that each push starts afresh.
        CBaseEntity::ClearPushedEntities();
        // The push reports true for a wobble as well as for a real move, so only the position
        // tells the two apart.
        EXPECT_TRUE(pBin->Push(pPusher, pPusher->position + CVector3D(1.0f, 0.0f, 0.0f)));
        EXPECT_TRUE(pBin->upright == c.upright && !pBin->flying) << "neither falls nor flies";
        EXPECT_EQ(pBin->position.x > at.x, c.moves) << pBin->position.x - at.x;
        if (!c.moves)
        {
            // Its picture eases a frame's worth toward the point 16 to its side (facing +z,
            // that side is -x).
            EXPECT_EQ(pBin->position, at);
            EXPECT_NEAR(pBin->renderedPosition.x, at.x - 16.0f * FRAME, 1e-3f);
            EXPECT_NEAR(pBin->renderedPosition.z, at.z, 1e-4f);
        }
    }
}

TEST_F(ChairBinComputer, AStandingBinCatchesDrinksAndThePlayersThrowCounts)
{
    CFakeSteamClient steam;
    CSteamManager* pSteam = CSteamManager::GetInstance();
    ASSERT_TRUE(pSteam->Init());
    ASSERT_TRUE(pSteam->RequestStats());
    // The stats arrive in two steps: the request only asks, and the queued reply is delivered when
    // the callbacks run. The achievement part starts from received stats, so this is asserted
    // before anything is thrown.
    steam.QueueStatsReceived(480, STEAM_RESULT_OK);
    SteamAPI_RunCallbacks();
    ASSERT_TRUE(pSteam->AreStatsReceived());

    const CVector3D at = Cell(10, 10);
    auto* pBin = Make<CWasteBin>("wastebin", at);
    // Gives the first drink's thrower name an entity in the world, as the player's name has.
    MakeStandIn("worker", EEntityKind::OfficeWorker, Cell(20, 20));
    // The counts run on through the cases. The worker's can leaves it at 0, the player's cup makes
    // it 1, and his second catch must not ask for the unlock again.
    const struct
    {
        const char* type;
        const char* thrower;
        int cleanGuy; // calls so far
    } cases[] = {
        {"can1", "worker", 0}, {"cup", "orrin", 1}, {"can2", "orrin", 1}, // unlocked once
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(std::string(c.type) + " by " + c.thrower);
        CDrink* pDrink = ThrownDrink(c.type, c.thrower, at + CVector3D(0.0f, 8.0f, -6.0f));
        pDrink->OnHitEntity(pBin);
        EXPECT_TRUE(pDrink->killed);
        EXPECT_TRUE(pBin->upright);
        EXPECT_EQ(steam.Count("SetAchievement CLEAN_GUY"), c.cleanGuy);
    }

    // A fallen bin catches nothing: the drink lives on and bounces off.
    pBin->SetPhysicsEnabled(true);
    pBin->SetPhysicsEnabled(false);
    ASSERT_FALSE(pBin->upright);
    CDrink* pDrink = ThrownDrink("cup", "orrin", at + CVector3D(0.0f, 8.0f, -6.0f));
    pDrink->OnHitEntity(pBin);
    EXPECT_FALSE(pDrink->killed);
    EXPECT_EQ(steam.Count("SetAchievement CLEAN_GUY"), 1);
    // Nor does leaning on it tip it again.
    CTestCharacter* pZombie = MakeStandIn("zombie", EEntityKind::Zombie, at);
    for (int i = 0; i < 30; ++i)
        pBin->Push(pZombie, at + CVector3D(1.0f, 0.0f, 0.0f));
    EXPECT_FALSE(pBin->flying);
    EXPECT_FLOAT_EQ(pBin->tipPressure, 0.0f);
}

TEST_F(ChairBinComputer, AThrownComputerBreaksAtTheFirstWall)
{
    const CVector3D at = Cell(10, 10);
    auto* pComputer = Make<CComputer>("computer2", at);
    // The hit handler is called directly below, so the computer must already be in flight, as
    // after a throw.
    pComputer->SetPhysicsEnabled(true);
    ASSERT_TRUE(pComputer->flying);
    // The false return goes with the breaking: the computer is gone after this hit. No polygon is
    // passed, so the point and the normal have to be enough.
    EXPECT_FALSE(pComputer->OnHitPolygon(nullptr, at, CVector3D(1.0f, 0.0f, 0.0f)));
    EXPECT_TRUE(pComputer->killed);
}

TEST_F(ChairBinComputer, FoamBreaksAComputerOnTheFloorAndPushesOneOffItsDesk)
{
    // Height decides what the foam does. At 6 units with no desk the computer breaks; at 21 on a
    // desk it survives and is pushed off.
    const CVector3D floorSpot = Cell(10, 10) + CVector3D(0.0f, 6.0f, 0.0f);
    auto* pOnFloor = Make<CComputer>("computer1", floorSpot);
    pOnFloor->OnFoamHit(nullptr, floorSpot, CVector3D(1.0f, 0.0f, 0.0f));
    EXPECT_TRUE(pOnFloor->killed);

    const CVector3D deskCell = Cell(20, 10);
    CBaseEntity* pDesk = MakeDesk(deskCell);
    pDesk->name = "desk";
    auto* pOnDesk = Make<CComputer>("computer1", deskCell + CVector3D(0.0f, 21.0f, 0.0f));
    pOnDesk->FaceDirection(CVector3D(0.0f, 0.0f, 1.0f));
    // Taking the tile is what ties the computer to the workplace on it, which the assertion
    // confirms before the foam is tried.
    pOnDesk->OccupyCurrentTile();
    ASSERT_NE(pOnDesk->workplace, nullptr);
    // Attached by the desk's name. Being pushed off has to undo both ties, the name and the
    // workplace, or the computer would still belong to a desk it has left.
    pOnDesk->attachName = "desk";
    CTestCharacter* pSprayer =
        MakeStandIn("sprayer", EEntityKind::Plain, deskCell - CVector3D(12.0f, 0.0f, 0.0f));
    pOnDesk->OnFoamHit(pSprayer, pOnDesk->position, CVector3D(1.0f, 0.0f, 0.0f));
    EXPECT_FALSE(pOnDesk->killed);
    EXPECT_EQ(pOnDesk->workplace, nullptr);
    EXPECT_STREQ(pOnDesk->attachName.GetText(), "");
}

TEST_F(ChairBinComputer, TheScreensShowOnlyWhileSomeoneWorks)
{
    auto* pComputer = Make<CComputer>("computer1", Cell(10, 10));
    // Taken directly after the computer is made, while its model is still the last in the list.
    CRecordingModel& screens = models.back();
    pComputer->UpdateScreens();
    EXPECT_EQ(ScreensShown(screens), 0);
    pComputer->on = true;
    pComputer->UpdateScreens();
    EXPECT_EQ(ScreensShown(screens), 1);
    // A new picture every quarter second, drawn at random: in frames of a sixteenth of a
    // second the shown screen changes only every fourth frame, and all three pictures come up.
    pComputer->frameTime = 1.0f / 16.0f;
    std::set<int> pictures;
    int changes = 0, last = pComputer->screenIndex;
    // 120 frames give 30 draws. A draw may pick the picture already shown, so fewer changes than
    // draws are expected and the test asks only for more than 10.
    for (int frame = 1; frame <= 4 * 30; ++frame)
    {
        pComputer->UpdateTimers();
        ASSERT_EQ(ScreensShown(screens), 1) << frame;
        const int picture = pComputer->screenIndex;
        // The index runs from 0 while the meshes are numbered from 1, so index 2 shows "screen3".
        EXPECT_TRUE(screens.meshVisible["screen" + std::to_string(picture + 1)]) << frame;
        if (picture != last)
        {
            ++changes;
            EXPECT_EQ(frame % 4, 0) << "a picture changed between two draws";
        }
        // The timer counts down and is refilled on the frame of the draw. After frame 5 it reads
        // 3/16, after frame 7 it reads 1/16, and on frame 8 it is back at the full interval
        // instead of zero.
        EXPECT_FLOAT_EQ(pComputer->screenTimer,
                        frame % 4 == 0 ? CComputer::SCREEN_INTERVAL : (4 - frame % 4) / 16.0f)
            << frame;
        pictures.insert(picture);
        last = picture;
    }
    EXPECT_EQ(pictures.size(), 3u);
    EXPECT_GT(changes, 10);
    // Switched off, the timer stands and no screen shows.
    pComputer->on = false;
    pComputer->UpdateScreens();
    EXPECT_EQ(ScreensShown(screens), 0);
    const float stood = pComputer->screenTimer;
    // Eight frames are half a second, enough for two draws if the timer were still running.
    for (int frame = 0; frame < 8; ++frame)
        pComputer->UpdateTimers();
    EXPECT_EQ(pComputer->screenTimer, stood);
    EXPECT_EQ(ScreensShown(screens), 0);
}
