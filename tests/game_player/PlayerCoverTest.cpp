// The player's wall cover on a test floor: a cabinet with one rail standing in front of a
// building wall. Taking cover (story states, held items), the stepwise slide, leaving at the
// end of the rail, the rail in use given again, the hand-over that must not pick the rail in
// use, the ledge, and the low rail of a table.
#include "CharacterTestKit.h"
#include "WorldScene.h"

#include "entities/DynamicCollisionEntity.h"
#include "entities/Rail.h"
#include "player/GameCamera.h"
#include "player/Player.h"
#include "shared/maths/Polygon.h"
#include "story/GameStateManager.h"
#include "supply/WeaponDefinition.h"

#include <memory>
#include <string>
#include <vector>

namespace
{
constexpr float RAIL_Z = -6.0f; // the line the player stands on, in front of the cabinet
constexpr float RAIL_END_X = 40.0f;
constexpr float WALL_END_X = 46.0f; // the building wall behind reaches a little farther

// A model whose world matrix is a translation, for points in an entity's own space.
class CTranslatedModel : public CRecordingModel
{
  public:
    explicit CTranslatedModel(const CVector3D& at)
    {
        m_World.Identity();
        m_World.Translate(at.x, at.y, at.z);
    }
    CMatrix4x4* GetWorldMatrix() override { return &m_World; }

  private:
    CMatrix4x4 m_World;
};

class PlayerCoverTest : public CharacterTest
{
  protected:
    void SetUp() override
    {
        CharacterTest::SetUp();
        CGameStateManager::GetInstance()->m_state = 17;
        CGameCamera::GetInstance()->direction = CVector3D(0.0f, 0.0f, 1.0f);
        CGameCamera::GetInstance()->coverTransitionTime = 0.0f;
        // The cabinet's front at z = 0 and the building wall just behind it, a little longer,
        // both facing -z.
        cabinet = MakeOwner("cabinet");
        wall = MakeOwner("wall");
        AddWall(cabinet, -RAIL_END_X, RAIL_END_X, 0.0f);
        AddWall(wall, -RAIL_END_X, WALL_END_X, 3.0f);
        rail = new CRail(CVector3D(-RAIL_END_X, 0.0f, RAIL_Z), CVector3D(RAIL_END_X, 0.0f, RAIL_Z),
                         cabinet);
        cabinet->rails.PushBack(rail);
        Cut();

        for (const char* name : {"stealthinit", "stealthrelax", "stealthend", "stealthinitplank",
                                 "stealthendplank", "lowstealthinitleft", "lowstealthinitright",
                                 "lowstealthrelaxleft", "lowstealthrelaxright", "lowstealthendleft",
                                 "lowstealthendright", "climbladderinit", "ledgefallinit"})
            AddCoverAction(name, 1.0f, false);
        // Side steps of 24 frames, looping: the player advances during the first 15.
        for (const char* name : {"stealthleft", "stealthright", "lowstealthleft", "lowstealthright",
                                 "lowstealthlefttoright", "lowstealthrighttoleft"})
            AddCoverAction(name, 24.0f / 30.0f, true);

        player = std::make_unique<CPlayer>();
        player->name = "orrin";
        player->model = &model;
        player->floor = &floor;
        player->frameTime = FRAME;
        player->CreateActions();
        player->SetHeldItem("");
        scene.WithPlayer(player.get());
        PlaceAt(CVector3D(0.0f, 0.0f, -10.0f), CVector3D(0.0f, 0.0f, 1.0f));
    }

    void TearDown() override
    {
        if (player)
        {
            player->model = nullptr;
            player->cover = nullptr;
        }
        player.reset();
        for (auto& owner : owners)
            owner->ClearRails();
        for (CPolygon* polygon : polygons)
            delete polygon;
        floor.polygons.Clear();
        floor.FreeQuadLeaves();
        CGameStateManager::GetInstance()->m_state = 0;
        CharacterTest::TearDown();
    }

    CDynamicCollisionEntity* MakeOwner(const char* name)
    {
        owners.push_back(std::make_unique<CDynamicCollisionEntity>());
        owners.back()->name = name;
        owners.back()->floor = &floor;
        return owners.back().get();
    }

    // A vertical wall along x at z, facing -z, from below the floor to above the player.
    void AddWall(CDynamicCollisionEntity* owner, float x0, float x1, float z)
    {
        AddTriangle(owner, {x0, -10, z}, {x0, 60, z}, {x1, 60, z});
        AddTriangle(owner, {x0, -10, z}, {x1, 60, z}, {x1, -10, z});
    }
    // A vertical panel across x at x, from z0 to z1, facing -x.
    void AddPanel(CDynamicCollisionEntity* owner, float x, float z0, float z1)
    {
        AddTriangle(owner, {x, -10, z0}, {x, 60, z1}, {x, 60, z0});
        AddTriangle(owner, {x, -10, z0}, {x, -10, z1}, {x, 60, z1});
    }
    void AddTriangle(CDynamicCollisionEntity* owner, const CVector3D& a, const CVector3D& b,
                     const CVector3D& c)
    {
        auto* polygon = new CPolygon;
        const CVector3D points[3] = {a, b, c};
        polygon->Set(points, 3);
        polygon->SetOwner(static_cast<CBaseEntity*>(owner));
        polygons.push_back(polygon);
    }
    void Cut()
    {
        floor.polygons.Clear();
        for (CPolygon* polygon : polygons)
            floor.polygons.PushBack(polygon);
        floor.BuildCollisionTree();
    }

    void AddCoverAction(const char* name, float seconds, bool loop)
    {
        model.SetAnimationLength(name, seconds);
        coverActions.push_back({name, loop});
    }

    void PlaceAt(const CVector3D& at, const CVector3D& facing)
    {
        for (const auto& [name, loop] : coverActions)
            if (!player->actions->GetAction(name.c_str()))
                player->actions->AddAction(name.c_str(), "", loop ? 1 : 0, 1, 1.0f, false, false,
                                           false);
        player->SetPositionNow(at);
        player->FaceDirection(facing);
    }

    void Play(const char* name) { player->actions->SetAction(player->actions->GetAction(name)); }
    std::string Current() const
    {
        return player->actions->current ? player->actions->current->name.GetText() : "";
    }
    // One frame of the cover slide with the stick held at (x, 0, y).
    void SlideFrame(float x, float y, bool low = false)
    {
        player->moveInput = CVector3D(x, 0.0f, y);
        player->renderedFacing = player->facing;
        if (low)
            player->MoveInLowCover();
        else
            player->MoveInCover();
        player->actions->Update(FRAME);
    }

    std::unique_ptr<CPlayer> player;

    CWorldScene scene;
    std::vector<std::unique_ptr<CDynamicCollisionEntity>> owners;
    std::vector<CPolygon*> polygons;
    std::vector<std::pair<std::string, bool>> coverActions;
    CDynamicCollisionEntity* cabinet = nullptr;
    CDynamicCollisionEntity* wall = nullptr;
    CRail* rail = nullptr;
};
} // namespace

TEST_F(PlayerCoverTest, CoverIsTakenOnlyInTheStealthStoryAndWithItemsThatAllowIt)
{
    struct STCase
    {
        int state;
        const char* item;
        bool enters;
        const char* entryAction; // when it enters
        const char* heldAfter;
    };
    const STCase cases[] = {
        {16, "", false, "", ""},
        {35, "", false, "", ""},
        {17, "", true, "stealthinit", ""},
        {34, "", true, "stealthinit", ""},
        {20, "computer", false, "", "computer"},
        {20, "wastebin", true, "stealthinitplank", "wastebin"},
        // Dropped for cover: the hands are emptied and the entry has no suffix.
        {20, "can1", true, "stealthinit", ""},
    };
    for (const STCase& c : cases)
    {
        SCOPED_TRACE(std::to_string(c.state) + " " + c.item);
        player->cover = nullptr;
        player->SetHeldItem(c.item);
        Play("relax");
        PlaceAt(CVector3D(0.0f, 0.0f, -10.0f), CVector3D(0.0f, 0.0f, 1.0f));
        CGameStateManager::GetInstance()->m_state = c.state;
        EXPECT_EQ(player->TryEnterCoverStealth(nullptr), c.enters);
        EXPECT_EQ(player->cover, c.enters ? rail : nullptr);
        EXPECT_STREQ(player->heldWeapon->itemName.GetText(), c.heldAfter);
        if (!c.enters)
            continue;
        EXPECT_EQ(Current(), c.entryAction);
        // Snapped onto the rail's line, facing into the wall.
        EXPECT_FLOAT_EQ(player->position.z, RAIL_Z);
        EXPECT_FLOAT_EQ(player->position.x, 0.0f);
        EXPECT_EQ(player->facing, rail->normal);
    }
    // The dropped can, made by the factory.
    for (auto* pNode = world->pendingEntities.GetHead(); pNode; pNode = pNode->next)
        delete pNode->value;
    world->pendingEntities.Clear();
}

TEST_F(PlayerCoverTest, NoCoverWithoutAWallInFrontOrARailNearby)
{
    // Facing away from the cabinet.
    PlaceAt({0, 0, -10}, {0, 0, -1});
    EXPECT_FALSE(player->TryEnterCoverStealth(nullptr));
    // Facing it, but 26 units away: the wall is within reach, its rail not.
    PlaceAt({0, 0, -26}, {0, 0, 1});
    EXPECT_FALSE(player->TryEnterCoverStealth(nullptr));
    // While leaving cover a new one is refused.
    PlaceAt({0, 0, -10}, {0, 0, 1});
    Play("stealthend");
    EXPECT_FALSE(player->TryEnterCoverStealth(nullptr));
    EXPECT_EQ(player->cover, nullptr);
}

TEST_F(PlayerCoverTest, TheSlideAdvancesOnlyInTheFirstFramesOfEachSideStep)
{
    ASSERT_TRUE(player->TryEnterCoverStealth(nullptr));
    Play("stealthrelax");
    // Into the wall, and straight along its normal: no slide.
    for (const CVector3D& stick : {CVector3D(0.3f, 0, 1), CVector3D(0, 0, -1)})
    {
        const CVector3D before = player->position;
        SlideFrame(stick.x, stick.z);
        EXPECT_EQ(player->position, before);
        EXPECT_EQ(Current(), "stealthrelax");
    }
    // Along the wall from near its far end: the first frame only starts the side step.
    player->SetPositionNow(CVector3D(-35.0f, 0.0f, RAIL_Z));
    SlideFrame(1.0f, 0.0f);
    ASSERT_EQ(Current(), "stealthleft");
    int advancing = 0, still = 0;
    for (int i = 0; i < 24; ++i)
    {
        // A finished step hands over to "stealthrelax" for one frame before the next starts.
        const bool stepping = Current() == "stealthleft";
        const int frame = player->actions->GetFrame();
        const float x = player->position.x;
        SlideFrame(1.0f, 0.0f);
        const bool advanced = player->position.x > x;
        EXPECT_EQ(advanced, stepping && frame < 15) << "frame " << frame;
        (advanced ? advancing : still)++;
    }
    EXPECT_GE(advancing, 10);
    EXPECT_GE(still, 5);
    EXPECT_EQ(player->cover, rail);
    EXPECT_FLOAT_EQ(player->position.z, RAIL_Z);
}

TEST_F(PlayerCoverTest, SlidingPastTheEndOfTheRailLeavesCover)
{
    ASSERT_TRUE(player->TryEnterCoverStealth(nullptr));
    Play("stealthrelax");
    int frames = 0;
    while (player->cover && frames++ < 200)
        SlideFrame(1.0f, 0.0f);
    ASSERT_EQ(player->cover, nullptr);
    // Past the end, once the wall behind has run out.
    EXPECT_GT(player->position.x, WALL_END_X);
    EXPECT_LT(player->position.x, WALL_END_X + 5.0f);
    EXPECT_EQ(Current(), "stealthend");
    EXPECT_EQ(player->coverTime, 0.0f);
    EXPECT_GT(CGameCamera::GetInstance()->coverTransitionTime, 0.0f);
}

TEST_F(PlayerCoverTest, TheRailInUseGivenAgainDropsCoverAtOnce)
{
    ASSERT_TRUE(player->TryEnterCoverStealth(nullptr));
    Play("stealthrelax");
    player->SetCover(rail);
    EXPECT_EQ(player->cover, nullptr);
    EXPECT_EQ(Current(), "stealthrelax");
    EXPECT_EQ(CGameCamera::GetInstance()->coverTransitionTime, 0.0f);
}

TEST_F(PlayerCoverTest, TheHandOverRoundACornerNeverPicksTheRailInUse)
{
    // A side panel of the cabinet in front of the rail's end, which the rays that look round
    // the corner meet.
    AddPanel(cabinet, 30.0f, -12.0f, -8.0f);
    Cut();
    ASSERT_TRUE(player->TryEnterCoverStealth(nullptr));
    Play("stealthleft");
    // Past the end and pushed toward the wall, still with the wall behind.
    player->SetPositionNow(CVector3D(42.0f, 0.0f, -2.0f));
    SlideFrame(1.0f, 0.0f);
    EXPECT_EQ(player->cover, rail);
    EXPECT_FLOAT_EQ(player->position.z, -2.0f);
}

TEST_F(PlayerCoverTest, LeavingTheLedgeClimbsDownNearTheBannerAndFallsElsewhere)
{
    CTranslatedModel bannerModel(CVector3D(100.0f, 0.0f, 50.0f));
    CBaseEntity banner;
    banner.name = "KVOLOGO";
    banner.model = &bannerModel;
    banner.position = CVector3D(100.0f, 0.0f, 50.0f);
    world->AddEntity(&banner);
    struct STCase
    {
        CVector3D at;
        const char* action;
        CVector3D expected;
        const char* said;
    };
    const STCase cases[] = {
        {{110.0f, 0.0f, 55.0f}, "climbladderinit", {108.0f, 20.0f, 42.0f}, ""},
        {{120.0f, 0.0f, 50.0f}, "ledgefallinit", {120.0f, 0.0f, 55.0f}, " AAAARGH!!!! "},
    };
    for (const STCase& c : cases)
    {
        SCOPED_TRACE(c.action);
        player->speech.text = "";
        player->cover = rail;
        player->onLedge = true;
        Play("stealthrelax");
        player->SetPositionNow(c.at);
        player->SetCover(nullptr);
        EXPECT_EQ(player->cover, nullptr);
        EXPECT_FALSE(player->onLedge);
        EXPECT_EQ(Current(), c.action);
        EXPECT_EQ(player->position, c.expected);
        EXPECT_STREQ(player->speech.text.GetText(), c.said);
    }
    EXPECT_EQ(player->heading, CVector3D(-1.0f, 0.0f, 0.0f)); // kept from the climb
    banner.model = nullptr;
    world->pendingEntities.Clear();
}

TEST_F(PlayerCoverTest, ALowRailEndsOneUnitPastItsEndAndOnlyAfterAMove)
{
    rail->lowCover = true;
    ASSERT_TRUE(player->TryEnterCoverStealth(nullptr));
    EXPECT_EQ(Current(), "lowstealthinitleft");
    Play("lowstealthrelaxleft");
    // 2 units past the end without moving: no check, cover stays.
    player->SetPositionNow(CVector3D(RAIL_END_X + 2.0f, 0.0f, RAIL_Z));
    SlideFrame(0.0f, 0.0f, true);
    EXPECT_EQ(player->cover, rail);
    // A small side value does not move either.
    SlideFrame(0.05f, 0.0f, true);
    EXPECT_EQ(player->position.x, RAIL_END_X + 2.0f);
    EXPECT_EQ(player->cover, rail);
    // A move: the check runs, and the wall behind has ended.
    player->SetPositionNow(CVector3D(WALL_END_X + 1.0f, 0.0f, RAIL_Z));
    SlideFrame(1.0f, 0.0f, true);
    EXPECT_EQ(player->cover, nullptr);
    EXPECT_EQ(Current(), "lowstealthendleft");
}
