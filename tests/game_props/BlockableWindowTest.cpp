// The blockable window: the forced shutters' swing and bangs, the use that jams a desk leg,
// the leg's 8 s hold and its breaking, the floor set-up that forces it, and no cover during
// the window lock-down.
#include "BuildingTestKit.h"

#include "entities/CharacterEntity.h"
#include "player/GameCamera.h"
#include "player/Player.h"
#include "props/Walls.h"
#include "story/TimeLine.h"
#include "story/TimeLineManager.h"
#include "supply/WeaponDefinition.h"

#include <cmath>

namespace
{
constexpr float FRAME = 1.0f / 60.0f;

// Puts a window at the origin and the player 22 units in front of it with the desk leg in hand,
// which is the spot and the weapon the use needs. Tests then move the story state, the swing timer
// or one condition away from that.
class BlockableWindow : public BuildingTest
{
  protected:
    void SetUp() override
    {
        BuildingTest::SetUp();
        WriteModelPane("blockablewindow", "lockobject.obj", -20, 20, 0, 43, 0);
        WriteModelPane("blockablewindow", "windowframe.obj", -25, 25, 0, 43, 1.5f);
        floor.floorIndex = 6;
        window = Make<CExteriorBlockableWindow>("blockablewindow", "LEGWALL", CVector3D(0, 0, 0));
        window->Activate();
        player = Adopt(std::make_unique<CPlayer>(), "orrin", CVector3D(0, 0, 22));
        player->heldWeapon = &leg;
        world->player = player;
        timeLines = CTimeLineManager::GetInstance();
        // The sequences must be registered before a test can fetch one by its id and make it
        // current.
        timeLines->RegisterAll();
    }
    void TearDown() override
    {
        // The manager outlives the test, so no sequence may stay current. The leg is a member of
        // this fixture and not the player's, so he lets go of it before the base class cleans up.
        timeLines->SetCurrent(nullptr);
        player->heldWeapon = nullptr;
        BuildingTest::TearDown();
    }
    // One frame; true when the shutters banged shut in it.
    bool Banged(float dt = FRAME)
    {
        // Zeroed before the update, so a positive shake time afterwards was set by this very
        // frame.
        CGameCamera::GetInstance()->shakeTime = 0.0f;
        window->Update(dt);
        return CGameCamera::GetInstance()->shakeTime > 0.0f;
    }
    // Forced, with the shutters gaping wide.
    void Gape()
    {
        // Breaking first brings the window back to Forced from whatever state it was in, but it
        // also resets the timer, so the timer has to be set after it. At -1.5 the swing is
        // |sin(-1.5) + 1| * 2, about 0.005, which is almost fully open.
        window->BreakBlockingLeg();
        window->swingTimer = -1.5f;
    }

  public: // the condition table's cases spoil them
    CWeaponDefinition leg{"desk7_leg", "desk7_leg", "attackwide1", "", "", ""};
    CExteriorBlockableWindow* window = nullptr;
    CPlayer* player = nullptr;
    CTimeLineManager* timeLines = nullptr;
};
} // namespace

TEST_F(BlockableWindow, TheFloorSetUpForcesItFromTheAgentsArrival)
{
    // States 16 and 17 are the two sides of the boundary: the same set-up call leaves the window
    // open in the first and forces it in the second.
    story->m_state = 16;
    story->OnLevelLoaded(&floor);
    EXPECT_EQ(window->state, EClosableWallState::Open);
    story->m_state = 17;
    story->OnLevelLoaded(&floor);
    EXPECT_EQ(window->state, EClosableWallState::Forced);
}

TEST_F(BlockableWindow, TheForcedShuttersSwingAndBangShutAsTheSwingRisesThroughOne)
{
    window->BreakBlockingLeg();
    // Breaking starts the timer at -0.8, which gives a swing of about 0.57: below 1, so the first
    // bang is still to come.
    EXPECT_NEAR(window->GetShutterSwing(), std::fabs(std::sin(-0.8f) + 1.0f) * 2.0f, 1e-5f);
    float firstBang = -1.0f;
    int bangs = 0;
    // The swing reaches 1 where the sine is -0.5, at a timer of about -0.52. With a period of 4.19
    // s the timer gains 1.5 a second, so from -0.8 that takes about 0.18 s. The next rise comes
    // near 4.37 s and a third only after 8 s, hence two bangs in the 5 s.
    for (int i = 1; i <= 300; ++i) // 5 s: a little over one period of 4.19 s
    {
        if (Banged())
        {
            if (firstBang < 0.0f)
                firstBang = i * FRAME;
            ++bangs;
            EXPECT_TRUE(window->swingRising);
            EXPECT_GE(window->GetShutterSwing(), 1.0f);
        }
    }
    EXPECT_NEAR(firstBang, 0.19f, 0.02f);
    EXPECT_EQ(bangs, 2);
    // Shut at a swing of 1 and above: the leaves meet at the window.
    window->swingTimer = 0.0f;
    // A step of zero places the leaves for the timer just set without moving it on.
    window->Update(0.0f);
    ExpectNear(window->firstLeaf->position, window->position);
    window->swingTimer = -3.14159265f / 2.0f; // swing 0: 15 units out
    window->Update(0.0f);
    ExpectNear(window->firstLeaf->position, CVector3D(-15, 0, 0));
}

TEST_F(BlockableWindow, TheLegGoesInOnlyWhenEveryConditionHolds)
{
    auto* pZombie = Make<CCharacterEntity>("zombie", "zombie1", CVector3D(0, 0, 300));
    pZombie->health = 10.0f;
    floor.zombiesByName.Add("zombie1", pZombie);
    CWeaponDefinition chair("chair1", "chair1", "attackwide1", "", "", "");
    struct Case
    {
        const char* why;
        bool allowed;
        // A plain function pointer, so the cases cannot capture anything; the fixture, the zombie
        // and the wrong weapon are handed in instead.
        void (*spoil)(BlockableWindow&, CCharacterEntity*, CWeaponDefinition*);
    };
    const Case cases[] = {
        {"all hold", true, [](BlockableWindow&, CCharacterEntity*, CWeaponDefinition*) {}},
        {"not forced", false,
         [](BlockableWindow& t, CCharacterEntity*, CWeaponDefinition*) { t.window->SetOpen(); }},
        {"a sequence", false,
         [](BlockableWindow& t, CCharacterEntity*, CWeaponDefinition*)
         { t.timeLines->SetCurrent(t.timeLines->Get(ETimeLine::VanAgents)); }},
        {"too far", false,
         [](BlockableWindow& t, CCharacterEntity*, CWeaponDefinition*)
         { t.player->position = CVector3D(0, 0, 38); }},
        {"no leg", false,
         [](BlockableWindow& t, CCharacterEntity*, CWeaponDefinition* c)
         { t.player->heldWeapon = c; }},
        {"zombie near", false,
         [](BlockableWindow&, CCharacterEntity* z, CWeaponDefinition*)
         { z->renderedPosition = CVector3D(0, 0, 99); }},
        // Near zombies that are no danger leave the leg to go in.
        {"a dead zombie near", true,
         [](BlockableWindow&, CCharacterEntity* z, CWeaponDefinition*)
         {
             z->renderedPosition = CVector3D(0, 0, 99);
             z->health = 0.0f;
         }},
        {"a hidden zombie near", true,
         [](BlockableWindow&, CCharacterEntity* z, CWeaponDefinition*)
         {
             z->renderedPosition = CVector3D(0, 0, 99);
             z->hidden = true;
         }},
        {"shutters shut", false,
         [](BlockableWindow& t, CCharacterEntity*, CWeaponDefinition*)
         { t.window->swingTimer = 0.0f; }},
    };
    for (const Case& c : cases)
    {
        // Each case spoils one condition, so all of them are put right again first. Otherwise a
        // refusal could come from what an earlier case left behind.
        Gape();
        timeLines->SetCurrent(nullptr);
        player->position = CVector3D(0, 0, 22);
        player->heldWeapon = &leg;
        pZombie->renderedPosition = CVector3D(0, 0, 300);
        pZombie->health = 10.0f;
        pZombie->hidden = false;
        c.spoil(*this, pZombie, &chair);
        EXPECT_EQ(window->CanInteract(), c.allowed) << c.why;
    }
    pZombie->hidden = false;
    EXPECT_EQ(window->GetInteractAction(player), "waittoplaceleg");

    // The last case left the shutters shut, so they are opened again before the use. The player
    // starts off the spot at (5, 0, 30) to show that the use itself moves him to 22 units before
    // the window and turns him to face it.
    Gape();
    player->position = CVector3D(5, 0, 30);
    window->BeginInteract();
    EXPECT_TRUE(timeLines->IsPlaying(ETimeLine::BlockWindow));
    ExpectNear(player->position, CVector3D(0, 0, 22));
    ExpectNear(player->facing, CVector3D(0, 0, -1));
    EXPECT_EQ(player->timer, 100.0f);
}

TEST_F(BlockableWindow, AJammedLegHoldsEightSecondsWithRattlingLeavesThenBreaks)
{
    Gape();
    window->PlaceBlockingLeg("desk7_leg");
    EXPECT_EQ(window->state, EClosableWallState::Blocked);
    EXPECT_TRUE(ModelOf(window)->meshVisible["desk7_leg"]);
    // 79 steps of 0.1 s make 7.9 s, just short of the hold, and the 0.2 s step after them passes 8
    // s. The leaves rest against the leg about 8 units out and may only tremble by a quarter unit.
    for (int i = 0; i < 79; ++i)
    {
        window->Update(0.1f);
        EXPECT_NEAR(window->firstLeaf->position.x, -8.0f, 0.25f);
    }
    EXPECT_EQ(window->state, EClosableWallState::Blocked);
    window->Update(0.2f);
    EXPECT_EQ(window->state, EClosableWallState::Forced);
    EXPECT_FALSE(ModelOf(window)->meshVisible["desk7_leg"]);
    EXPECT_EQ(window->legMeshName.GetLength(), 0);
    EXPECT_NEAR(window->swingTimer, -0.8f, 1e-5f);

    // Breaking with no leg in only resets the swing.
    window->swingTimer = 2.0f;
    window->BreakBlockingLeg();
    EXPECT_EQ(window->state, EClosableWallState::Forced);
    EXPECT_NEAR(window->swingTimer, -0.8f, 1e-5f);
}

TEST_F(BlockableWindow, NoCoverDuringTheWindowLockDown)
{
    // The rails from the first activation must exist, or the zero below would prove nothing.
    // Activating again in state 29 has to drop them as well as add none.
    const size_t rails = window->rails.GetCount();
    EXPECT_GT(rails, 0u);
    story->m_state = 29;
    window->Activate();
    EXPECT_EQ(window->rails.GetCount(), 0);
}
