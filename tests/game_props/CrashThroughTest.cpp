// Exterior windows: characters knocked into an open window fly through it and smash the pane
// once; blows and thrown objects shatter the pane only early in the story, blows only from
// close by, thrown objects never the blockable window's; the translucent pane and the
// emergency overlay; the dust when the shutters bang shut.
#include "BuildingTestKit.h"
#include "TestClock.h"

#include "entities/CharacterEntity.h"
#include "entities/KnockBack.h"
#include "player/GameCamera.h"
#include "props/Walls.h"
#include "shared/Timer.h"
#include "shared/maths/Polygon.h"
#include "supply/WeaponTable.h"

#include <cmath>
#include <string>

namespace
{
constexpr float FRAME = 1.0f / 30.0f;

class CCountingWindow : public CExteriorWindow
{
  public:
    void Smash() override
    {
        ++smashes;
        CExteriorWindow::Smash();
    }
    int smashes = 0;
};

class CrashThrough : public BuildingTest
{
  protected:
    void SetUp() override
    {
        BuildingTest::SetUp();
        WriteModelPane("exteriorwindow", "lockobject.obj", -20, 20, 0, 43, 0);
        // The pane reaches below the floor so that rays at the characters' feet meet it.
        WriteModelPane("exteriorwindow", "windowframe.obj", -25, 25, -5, 43, 1.5f);
        WriteModelBox("exteriorwindow", "exteriorwindow_col.obj", -64, 0, -8, -25, 56, 8);
        window = Make<CCountingWindow>("exteriorwindow", "window1", CVector3D(0, 0, 0));
        window->Activate();
        Cut();
        character = Adopt(std::make_unique<CCharacterEntity>(), "worker", CVector3D(0, 0, -30));
        character->heightOffset = 5.0f;
    }
    bool GlassCollides() const
    {
        return window->glassPolygons.GetHead()->value->IsCollisionEnabled();
    }

    CCountingWindow* window = nullptr;
    CCharacterEntity* character = nullptr;
};
} // namespace

TEST_F(CrashThrough, AHeadOnKnockIntoAnOpenWindowFliesThroughAndSmashesThePaneOnce)
{
    struct Case
    {
        CVector3D direction;
        bool closed;
        bool vaults;
    };
    const Case cases[] = {
        {{0, 0, 1}, false, true},
        {{0, 0, -1}, false, true}, // from the other side
        {{0.7f, 0, 0.714f}, false, false},
        {{0, 0, 1}, true, false}, // the shutters are shut
    };
    for (const Case& c : cases)
    {
        if (c.closed)
            window->SetClosed();
        EXPECT_EQ(window->CanVaultOver(character, c.direction), c.vaults) << c.direction.x;
        window->SetOpen();
    }

    STKnockBack& path = character->knockBack;
    float smashAt = 0.0f;
    ASSERT_TRUE(window->GetVaultPath(character, CVector3D(0, 0, 1), path, smashAt));
    EXPECT_EQ(smashAt, 0.5f);
    ExpectNear(path.start, CVector3D(0, 5, -30));
    ExpectNear(path.end, CVector3D(0, 5, 20));
    ExpectNear(path.control, CVector3D(0, 15, -5)); // lift capped at 10

    // A knock that misses the window by more than 25 units is not its business.
    character->position = CVector3D(40, 0, -30);
    EXPECT_FALSE(window->GetVaultPath(character, CVector3D(0, 0, 1), path, smashAt));
    character->position = CVector3D(0, 0, -30);
    ASSERT_TRUE(window->GetVaultPath(character, CVector3D(0, 0, 1), path, smashAt));

    path.Start(window->name.GetText(), false, smashAt);
    for (int i = 0; i < 60 && path.active; ++i)
        path.Update(FRAME, character);
    EXPECT_EQ(window->smashes, 1);
    EXPECT_FALSE(window->glassIntact);
    EXPECT_FALSE(ModelOf(window)->meshVisible["windowframe"]);
    // Beyond it lies the outside: the pane's polygons keep colliding.
    EXPECT_TRUE(GlassCollides());
    EXPECT_FALSE(window->IsMeleeTarget());
}

TEST_F(CrashThrough, BlowsShatterThePaneOnlyEarlyInTheStoryAndFromCloseBy)
{
    struct Case
    {
        int state;
        CVector3D from;
        bool shatters;
    };
    const Case cases[] = {
        {6, {0, 0, -24}, true},
        {6, {25, 0, 0}, false}, // 25 units away
        {7, {0, 0, -10}, false},
    };
    for (const Case& c : cases)
    {
        window->glassIntact = true;
        window->Activate();
        story->m_state = c.state;
        EXPECT_TRUE(window->IsMeleeTarget());
        window->TakeHit(10.0f, nullptr, c.from);
        EXPECT_EQ(!window->glassIntact, c.shatters) << c.state << " " << c.from.x;
        EXPECT_EQ(GlassCollides(), !c.shatters) << c.state;
    }
    // From state 7 on a crash still smashes it.
    window->Smash();
    EXPECT_FALSE(window->glassIntact);
    EXPECT_EQ(window->smashes, 1);
}

TEST_F(CrashThrough, AThrownChairShattersOnlyAnExteriorWindowsPaneAndOnlyEarlyInTheStory)
{
    // The blockable window has the same pane, but thrown objects never break it.
    WriteModelPane("blockablewindow", "lockobject.obj", -20, 20, 0, 43, 0);
    WriteModelPane("blockablewindow", "windowframe.obj", -25, 25, -5, 43, 1.5f);
    auto* blockable =
        Make<CExteriorBlockableWindow>("blockablewindow", "LEGWALL", CVector3D(200, 0, 0));
    blockable->Activate();
    Cut();
    if (!world->FindWeaponDefinition("chair1"))
        BuildWeaponTable(world->weaponDefinitions);
    CTimer& timer = CTimer::GetInstance();
    timer.m_fMinFrameTime = -1.0f;
    timer.m_fDelta = FRAME;
    SetTestClock(1.0);

    struct Case
    {
        CExteriorWindow* target;
        int state;
        bool shatters;
    };
    const Case cases[] = {
        {window, 6, true},
        {window, 7, false},
        {blockable, 0, false},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(std::string(c.target->typeName.GetText()) + " " + std::to_string(c.state));
        // Open shutters need an unsealed building on activation.
        story->m_state = 0;
        c.target->glassIntact = true;
        c.target->Activate();
        story->m_state = c.state;
        // Thrown at the pane's face from inside the building.
        auto* chair = Adopt(std::make_unique<CBaseEntity>(), "chair",
                            c.target->position + CVector3D(0, 20, 10));
        chair->typeName = "chair1";
        chair->health = 100.0f;
        ASSERT_TRUE(chair->LoadWeaponDefinition("chair1"));
        chair->SetPhysicsEnabled(true);
        chair->gravity = 0.0f;
        chair->throwerName = "thrower";
        chair->SetForce(CVector3D(0, 0, -6000));
        for (int i = 0; i < 30 && chair->flying && !chair->killed; ++i)
        {
            AdvanceTestClock(FRAME);
            chair->Update(FRAME);
        }
        EXPECT_EQ(!c.target->glassIntact, c.shatters);
        EXPECT_EQ(c.target->glassPolygons.GetHead()->value->IsCollisionEnabled(), !c.shatters);
        // On through the broken pane, else back off the glass.
        EXPECT_FALSE(chair->killed);
        EXPECT_EQ(chair->position.z < 0.0f, c.shatters) << chair->position.z;
        floor.RemoveEntity(chair);
        world->entitiesByName.Remove("chair");
        entities.pop_back();
    }
}

TEST_F(CrashThrough, ThePaneIsDrawnEarlyAndInTheLastStateFainterSeenHeadOn)
{
    struct Case
    {
        int state;
        CVector3D camera;
        bool drawn;
        float alpha;
    };
    const Case cases[] = {
        {0, {0, 20, -100}, true, 0.15f}, // head-on: the floor of the alpha
        {6, {100, 0, 1}, true, 0.98f},   // grazing
        {7, {0, 20, -100}, false},
        {35, {0, 20, -100}, true, 0.15f},
    };
    for (const Case& c : cases)
    {
        story->m_state = c.state;
        CGameCamera::GetInstance()->position = c.camera;
        device.triangles.clear();
        window->Update(FRAME);
        ASSERT_EQ(device.triangles.size(), c.drawn ? 2u : 0u) << c.state;
        if (c.drawn)
            EXPECT_NEAR(device.triangles[0].colour[3], c.alpha, 0.01f) << c.state;
    }
}

TEST_F(CrashThrough, TheEmergencyOverlayFramesTheWindowAndShuttingEndsThePane)
{
    story->m_state = 20;
    story->m_emergencyLighting = true;
    window->Update(FRAME);
    ASSERT_EQ(device.triangles.size(), 12u);
    // The glass rectangle's second triangle runs (x0, y0), (x1, y0), (x0, y1).
    ExpectNear(device.triangles[11].a, CVector3D(-25, 0, 7.95f));
    ExpectNear(device.triangles[11].b, CVector3D(25, 0, 7.95f));
    ExpectNear(device.triangles[11].c, CVector3D(-25, 43, 7.95f));

    window->Close();
    EXPECT_FALSE(ModelOf(window)->meshVisible["windowframe"]);
    EXPECT_TRUE(GlassCollides()); // until the shutters are shut
    const int shadowRequests = device.staticShadowRequests;
    for (int i = 0; i < 10 && window->state != EClosableWallState::Closed; ++i)
        window->Update(0.1f);
    EXPECT_EQ(window->state, EClosableWallState::Closed);
    EXPECT_FALSE(window->glassIntact);
    EXPECT_FALSE(GlassCollides());
    EXPECT_GT(device.staticShadowRequests, shadowRequests);
    // The dust of the bang: one light puff of a modest size.
    ASSERT_EQ(device.fxManager.created.size(), 1u);
    EXPECT_EQ(device.fxManager.created[0].type, EFFECT_SMOKE_PUFF_LIGHT);
    EXPECT_GE(device.fxManager.created[0].scale, 0.35f);
    EXPECT_LE(device.fxManager.created[0].scale, 0.75f);
}
