// The player's construction and set-up on the fake device: his base values, the seven
// surveillance cameras, his controller and synced action, the item materials, the HUD
// pictures in their order, moods and faces, and the restore at a checkpoint.
#include "CharacterTestKit.h"

#include "ai/core/AIOrrin.h"
#include "gui/GUIButton.h"
#include "entities/SyncedAction.h"
#include "player/Player.h"
#include "props/TVCamera.h"
#include "supply/WeaponDefinition.h"
#include "floor/Scenario.h"

#include <cmath>

namespace
{
// Builds a player on a fake device and checks what construction, Init, the mood and face calls and
// the spawn restore leave behind. Most tests get their player from MakeInitialisedPlayer and then
// read the results from the fake model's mesh tables and the fake sprites. The world's material
// ids are shared state, so they are swapped for recognisable numbers before each test and restored
// afterwards. The player has to go before the device and without the model, which belongs to the
// fixture.
class PlayerSetUpTest : public CharacterTest
{
  protected:
    void SetUp() override
    {
        CharacterTest::SetUp();
        for (int i = 0; i < CGameWorld::MATERIAL_COUNT; ++i)
        {
            savedMaterials[i] = world->materialIds[i];
            // Each id gives away its index: a mesh that ends up with 113 was given material 13 of
            // the table, and 101 means material 1.
            world->materialIds[i] = 100 + i;
        }
        device.model = &model;
    }

    void TearDown() override
    {
        if (player)
            player->model = nullptr; // the test owns the model
        // Destroyed here and not with the fixture, so that the world and the base's objects are
        // still in place while he cleans up.
        player.reset();
        for (int i = 0; i < CGameWorld::MATERIAL_COUNT; ++i)
            world->materialIds[i] = savedMaterials[i];
        CharacterTest::TearDown();
    }

    CPlayer* MakeInitialisedPlayer()
    {
        // Device, floor and name are set before Init because it builds on them: pictures come from
        // the device, and the synced action takes over the name as its owner.
        player = std::make_unique<CPlayer>();
        player->device = &device;
        player->floor = &floor;
        player->name = "orrin";
        player->Init("orrin_final");
        return player.get();
    }

    // The sprite texture a HUD picture shows.
    static std::string PictureOf(CGUIButton* pButton)
    {
        // The cast is unchecked and relies on the fake device making the sprites. A picture
        // without a sprite gives an empty name, which then shows up as a mismatch in the list.
        auto* pSprite = static_cast<CFakeSprite*>(pButton->m_pNormalSprite);
        return pSprite ? pSprite->texture : "";
    }

    int savedMaterials[CGameWorld::MATERIAL_COUNT] = {};
    CModelDevice device; // before the player: his pictures go back to it
    std::unique_ptr<CPlayer> player;
};
} // namespace

TEST_F(PlayerSetUpTest, AFreshPlayerHasHisBaseValuesAndSevenCamerasInFloorOrder)
{
    CPlayer fresh;
    EXPECT_EQ(fresh.kind, EEntityKind::Player);
    EXPECT_EQ(fresh.health, 200.0f);
    EXPECT_EQ(fresh.maxHealth, 200.0f);
    // All three directions start along -z, and the yaw agrees: atan2(0, -1) is pi. Its sign does
    // not matter, so the size is compared.
    for (const CVector3D* v : {&fresh.heading, &fresh.facing, &fresh.renderedFacing})
    {
        EXPECT_EQ(v->x, 0.0f);
        EXPECT_EQ(v->y, 0.0f);
        EXPECT_EQ(v->z, -1.0f);
    }
    EXPECT_NEAR(std::fabs(fresh.rotation.y), 3.14159265f, 1e-5f);
    EXPECT_EQ(fresh.moveSpeed, 80.0f);
    EXPECT_EQ(fresh.radius, 5.0f);
    EXPECT_EQ(fresh.heightOffset, 10.0f);
    EXPECT_EQ(fresh.mass, 10.0f);
    EXPECT_EQ(fresh.turnSpeed, 30.0f);
    EXPECT_TRUE(fresh.fromFloorFile);
    // Before Init there is no weapon at all; afterwards empty hands are a weapon definition with
    // an empty item name.
    EXPECT_EQ(fresh.heldWeapon, nullptr);

    struct STCamera
    {
        const char* floor;
        CVector3D position, target;
    };
    const STCamera cameras[] = {
        {"floor0.ssd", {-55, 100, -55}, {0, 10, 24}},
        {"floor1.ssd", {-90, 100, -44}, {-156, 10, 75}},
        {"floor2.ssd", {-142, 100, 320}, {-100, 0, 200}},
        {"floor3.ssd", {-232, 100, -88}, {-117, -40, -221}},
        {"floor4.ssd", {-100, 100, -300}, {-182, -40, -100}},
        {"floor5.ssd", {-40, 100, -40}, {-140, -10, 131}},
        {"floor6.ssd", {-140, 100, 247}, {-174, 10, 284}},
    };
    ASSERT_EQ(fresh.tvCameras.GetCount(), 7u);
    for (unsigned int i = 0; i < 7; ++i)
    {
        SCOPED_TRACE(i);
        // The position in the list equals the floor's number, so a camera added out of order fails
        // here.
        const CTVCamera* c = fresh.tvCameras.At(i);
        EXPECT_STREQ(c->floorFile.GetText(), cameras[i].floor);
        // A squared distance of exactly zero compares all three coordinates at once.
        EXPECT_EQ(CVector3D::SqrDist(c->position, cameras[i].position), 0.0f);
        EXPECT_EQ(CVector3D::SqrDist(c->lookAt, cameras[i].target), 0.0f);
    }
}

TEST_F(PlayerSetUpTest, InitGivesHisControllerSceneMaterialsPicturesAndEmptyHands)
{
    CPlayer* p = MakeInitialisedPlayer();
    auto* pAi = dynamic_cast<CAIOrrin*>(p->ai);
    ASSERT_NE(pAi, nullptr);
    EXPECT_EQ(pAi->owner, p);
    EXPECT_EQ(pAi->hostileFilter, CScenario::FILTER_ZOMBIES_PAWNS);
    EXPECT_EQ(pAi->blockerMask, 0u);
    ASSERT_NE(p->syncedAction, nullptr);
    EXPECT_STREQ(p->syncedAction->ownerName.GetText(), "orrin");

    for (int i = 0; i < 4; ++i)
        EXPECT_FLOAT_EQ(model.meshOutline["eyebrows" + std::to_string(i)], 0.1f) << i;
    for (const char* mesh : {"dynamite", "lighter", "detonator"})
        EXPECT_FALSE(model.IsMeshVisible(mesh)) << mesh;
    // No dynamite or waste-bin material exists: "detonatormaterial" and "furniture2" stand in.
    EXPECT_EQ(model.meshMaterial["dynamite"], 113);
    // Three different meshes share one id, material 13, while the waste bin mesh below takes
    // material 1.
    EXPECT_EQ(model.meshMaterial["lighter"], 113);
    EXPECT_EQ(model.meshMaterial["detonator"], 113);
    EXPECT_EQ(model.meshMaterial["wastebindick"], 101);
    // Of the four faces just number 2 is shown after Init.
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(model.IsMeshVisible(("face" + std::to_string(i)).c_str()), i == 2) << i;

    ASSERT_NE(p->targetArrow, nullptr);
    // The arrow is created ready for use, half transparent, but starts out removed.
    auto* pArrow = static_cast<CFakeSprite*>(p->targetArrow);
    EXPECT_EQ(pArrow->texture, "textures/scorer/arrow.tga");
    EXPECT_FLOAT_EQ(pArrow->alpha, 0.5f);
    EXPECT_TRUE(pArrow->removed);

    // The order is part of the check, and so is the count: black and green occur twice and must
    // not be merged.
    const std::vector<std::string> pictures = {
        "Textures/scorer/green.bmp",      "Textures/scorer/black.bmp",
        "Textures/scorer/buttonX.tga",    "Textures/scorer/shift.tga",
        "Textures/scorer/buttonB.tga",    "Textures/scorer/alt.tga",
        "Textures/scorer/orrinface.tga",  "Textures/scorer/dyn.tga",
        "Textures/scorer/lighter.tga",    "Textures/scorer/black.bmp",
        "Textures/scorer/green.bmp",      "Textures/scorer/liftpanel1.tga",
        "Textures/scorer/liftpanel2.tga", "Textures/scorer/liftpanel3.tga",
        "Textures/scorer/liftpanel4.tga", "Textures/scorer/liftpanel5.tga",
        "Textures/scorer/liftpanel6.tga", "Textures/common/newspaper.bmp"};
    std::vector<std::string> made;
    for (auto* pNode = p->hudButtons.GetHead(); pNode; pNode = pNode->next)
    {
        made.push_back(PictureOf(pNode->value));
        // Both the alpha and its target are zero, so the pictures start invisible and do not fade
        // in by themselves.
        EXPECT_EQ(pNode->value->m_fAlpha, 0.0f);
        EXPECT_EQ(pNode->value->m_fAlphaTarget, 0.0f);
    }
    EXPECT_EQ(made, pictures);
    // The six lift buttons start at one place; the HUD update separates them.
    for (CGUIButton* pButton : p->liftButtons)
    {
        EXPECT_EQ(pButton->m_vPosition.x, p->liftButtons[0]->m_vPosition.x);
        EXPECT_EQ(pButton->m_vPosition.z, p->liftButtons[0]->m_vPosition.z);
    }
    // Not null, unlike in a freshly constructed player, so code after Init can read the weapon
    // even with empty hands.
    ASSERT_NE(p->heldWeapon, nullptr);
    EXPECT_EQ(p->heldWeapon->itemName.GetLength(), 0);
}

TEST_F(PlayerSetUpTest, MoodsSetEyebrowsFaceAndTime)
{
    CPlayer* p = MakeInitialisedPlayer();
    struct STCase
    {
        int mood;
        int eyebrows; // -1: unchanged
        int face;     // -1: unchanged
        float timeAfter;
    };
    // Each case starts from eyebrows 3, face 3 and 9 seconds of mood left.
    const STCase cases[] = {
        {0, 0, 0, 9.0f}, {1, 1, 1, 5.0f}, {2, 0, 2, 5.0f}, {3, 0, 3, 5.0f}, {7, -1, -1, 5.0f}};
    for (const STCase& k : cases)
    {
        SCOPED_TRACE(k.mood);
        // Set anew for each case, since a mood that changes nothing would otherwise be judged
        // against the look of the case before.
        p->ShowEyebrows(3);
        p->ShowFace(3);
        p->moodTime = 9.0f;
        p->SetMood(k.mood, 5.0f);
        const int eyebrows = k.eyebrows < 0 ? 3 : k.eyebrows;
        const int face = k.face < 0 ? 3 : k.face;
        // Checks all four meshes of each kind, so an old one left visible next to the new one is
        // caught too.
        for (int i = 0; i < 4; ++i)
        {
            EXPECT_EQ(model.IsMeshVisible(("eyebrows" + std::to_string(i)).c_str()), i == eyebrows);
            EXPECT_EQ(model.IsMeshVisible(("face" + std::to_string(i)).c_str()), i == face);
        }
        EXPECT_FLOAT_EQ(p->moodTime, k.timeAfter);
    }
}

TEST_F(PlayerSetUpTest, RandomFacesShowOneFaceAndChangeFromDrawToDraw)
{
    CPlayer* p = MakeInitialisedPlayer();
    // Matches no face, so the first draw has nothing to differ from.
    int previous = -1;
    for (int draw = 0; draw < 40; ++draw)
    {
        p->PickRandomFace();
        // The count catches two faces shown together, which the last index alone would hide.
        int shown = -1, count = 0;
        for (int i = 0; i < 4; ++i)
            if (model.IsMeshVisible(("face" + std::to_string(i)).c_str()))
                shown = i, ++count;
        ASSERT_EQ(count, 1) << draw;
        // Independent draws from four faces would get through 39 comparisons without a repeat only
        // about once in 75,000 runs, so passing means the previous face is excluded.
        EXPECT_NE(shown, previous) << draw;
        previous = shown;
    }
}

TEST_F(PlayerSetUpTest, TheRestoreLeavesEmptyHandsPlayingRelax)
{
    CPlayer* p = MakeInitialisedPlayer();
    // Item and action are both changed first, and the item is confirmed, so the restore has
    // something to undo.
    p->SetHeldItem("chair1");
    ASSERT_STREQ(p->GetHeldItemName(), "chair1");
    p->actions->PlayAction("walkchair", true);
    p->RestoreSpawnState();
    EXPECT_STREQ(p->GetHeldItemName(), "");
    EXPECT_TRUE(p->actions->IsPlaying("relax"));
}
