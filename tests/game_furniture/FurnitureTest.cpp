// Breakable furniture: the coffee table's health and glass, the damaged mesh, the noise and
// the early-story countdown of a break by class, the plant's leaves, the whisky table's
// bottles and break, the low-cover rails, and the knocked character's flight onto a desk.
#include "FurnitureTestKit.h"

#include "entities/CharacterEntity.h"
#include "entities/KnockBack.h"
#include "entities/Rail.h"
#include "player/GameCamera.h"
#include "props/Decor.h"
#include "props/Furniture.h"
#include "props/FurnitureRules.h"
#include "shared/maths/Obb.h"
#include "V7R/IModel.h"
#include "floor/Tile.h"
#include "story/TimeLine.h"
#include "supply/WeaponDefinition.h"
#include "supply/WeaponTable.h"

#include <algorithm>
#include <set>

namespace
{
class Furniture : public FurnitureTest
{
  protected:
    // Places the camera straight above the origin, where the glass test puts its table; the
    // faintest glass it expects depends on this view.
    void SetUp() override
    {
        FurnitureTest::SetUp();
        // A desk's top and sides: what a knocked character's sweep runs into.
        WriteModelBox("desk1", "desk1_col.obj", -20, 0, -12, 20, 12, 12);
        CGameCamera::GetInstance()->position = CVector3D(0, 200, 0);
    }
    // Making the timeline current is all that is done here. It is enough for the whisky table to
    // take its break as part of a scene.
    void PlayScene()
    {
        CTimeLineManager* pTimeLines = CTimeLineManager::GetInstance();
        pTimeLines->SetCurrent(pTimeLines->Get(ETimeLine::ZombieFire));
    }
};
} // namespace

TEST_F(Furniture, ACoffeeTableLoadedWithFiftyActsAsTenAndShowsItsGlassUnlessThePowerIsOff)
{
    CTable* pTable = Make<CTable>("coffeetable", "coffee", CVector3D(0, 0, 0));
    EXPECT_TRUE(pTable->coffeeTable);
    pTable->SetHealth(50.0f); // as the floor file sets it after the set-up
    pTable->TakeHit(3.0f, player, CVector3D(0, 0, -20));
    // Ten less three. Had the loaded fifty counted, 47 would be left.
    EXPECT_FLOAT_EQ(pTable->health, 7.0f);
    EXPECT_EQ(device.Count("SetVibration"), 1);

    pTable->UpdateMovement();
    // One update draws the glass as two triangles. The device keeps adding to its list, so the
    // second draw brings the total to four and starts at index 2.
    ASSERT_EQ(device.triangles.size(), 2u);
    // Seen from straight above the glass is at its faintest, and bluish.
    EXPECT_FLOAT_EQ(device.triangles[0].colour[3], 0.15f);
    EXPECT_FLOAT_EQ(device.triangles[0].colour[2], 0.7f);
    for (const auto& t : device.triangles)
        for (const CVector3D* p : {&t.a, &t.b, &t.c})
            EXPECT_NEAR(p->y, 11.2f, 1e-4f);

    story->m_emergencyLighting = true;
    pTable->UpdateMovement();
    ASSERT_EQ(device.triangles.size(), 4u);
    EXPECT_FLOAT_EQ(device.triangles[2].colour[0], 0.8f);

    story->m_powerOff = true;
    pTable->UpdateMovement();
    // The emergency lighting is still on, so a power cut wins over it and nothing more is drawn.
    EXPECT_EQ(device.triangles.size(), 4u);

    // A desk has no glass.
    story->m_powerOff = false;
    // The power is back on by now, so only the kind of table can explain why nothing is drawn.
    Make<CTable>("desk1", "desk", CVector3D(60, 0, 0))->UpdateMovement();
    EXPECT_EQ(device.triangles.size(), 4u);
}

TEST_F(Furniture, ADeskShowsItsBrokenMeshBelowHalfHealthAndIsWholeAfterARestore)
{
    CTable* pDesk = Make<CTable>("desk1", "desk", CVector3D(0, 0, 0));
    pDesk->fromFloorFile = true;
    CFakeModel* pModel = ModelOf(pDesk);
    EXPECT_TRUE(pModel->meshVisible["desk1"]);
    EXPECT_FALSE(pModel->meshVisible["desk1_broken"]);
    const int shadows = device.staticShadowRequests;
    struct Hit
    {
        float after; // seconds after the last blow
        float damage;
        float health;
        bool broken;
    };
    // Starting from 40: 40 - 15 = 25, the second blow is ignored, 25 - 5 = 20 is exactly half, and
    // 20 - 1 = 19 is the first value below half, where the mesh changes.
    const Hit hits[] = {
        {1.0f, 15.0f, 25.0f, false},
        {0.1f, 15.0f, 25.0f, false}, // within the 0.2 s cooldown: ignored
        {0.3f, 5.0f, 20.0f, false},  // exactly half is not below it
        {0.3f, 1.0f, 19.0f, true},
    };
    for (const Hit& h : hits)
    {
        // The cooldown is measured on the game clock, so the clock has to move before the blow and
        // not after it.
        AdvanceClock(h.after);
        pDesk->TakeHit(h.damage, player, CVector3D(0, 0, -20));
        EXPECT_FLOAT_EQ(pDesk->health, h.health) << h.damage;
        EXPECT_EQ(pDesk->broken, h.broken) << h.damage;
    }
    EXPECT_FALSE(pModel->meshVisible["desk1"]);
    EXPECT_TRUE(pModel->meshVisible["desk1_broken"]);
    // Four blows, one mesh change, one request: the static shadows are asked for again only when
    // the visible shape changes.
    EXPECT_EQ(device.staticShadowRequests, shadows + 1);

    AdvanceClock(1.0f);
    // More than the 19 left, so the restore below has both a kill and a broken mesh to undo.
    pDesk->TakeHit(40.0f, player, CVector3D(0, 0, -20));
    EXPECT_TRUE(pDesk->killed);
    pDesk->RestoreSpawnState();
    EXPECT_FALSE(pDesk->broken);
    EXPECT_TRUE(pModel->meshVisible["desk1"]);
    EXPECT_FALSE(pModel->meshVisible["desk1_broken"]);
}

// Each piece gets one agent 10 inside its expected hearing distance and one 10 outside it, and is
// then broken by a single blow. This brackets the distance to within 20 units.
TEST_F(Furniture, BreakingIsHeardAsFarAsTheClassSaysAndOnlySomeArmTheCountdown)
{
    story->m_state = 1;
    struct Case
    {
        const char* type;
        float noise;
        bool countdown;
    };
    const Case cases[] = {
        {"desk1", 200.0f, true},
        {"sofa", 150.0f, false},
        {"plant1", 100.0f, true},
    };
    int n = 0;
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.type);
        // Pieces stand 400 apart, so even the desk's 200 does not reach the agents of another
        // piece.
        const CVector3D at(400.0f * static_cast<float>(n), 0, 0);
        const std::string name = "piece" + std::to_string(n++);
        CHearingAgentAI* pNear =
            MakeHearingAgent((name + "near").c_str(), at + CVector3D(c.noise - 10.0f, 0, 0));
        CHearingAgentAI* pFar =
            MakeHearingAgent((name + "far").c_str(), at + CVector3D(0, 0, c.noise + 10.0f));
        CDynamicCollisionEntity* pPiece = nullptr;
        // The first letter of the type picks the class: d for a table, s for a sofa, anything else
        // for a plant.
        if (c.type[0] == 'd')
            pPiece = Make<CTable>(c.type, name.c_str(), at);
        else if (c.type[0] == 's')
            pPiece = Make<CSofa>(c.type, name.c_str(), at);
        else
            pPiece = Make<CPlant>(c.type, name.c_str(), at);
        // The desk's break leaves this at 1. Without the reset the sofa, which must not arm it,
        // would seem to have done so.
        story->m_assetsCountdown = 0.0f;
        AdvanceClock(1.0f);
        pPiece->TakeHit(100.0f, player, at + CVector3D(0, 0, -20));
        EXPECT_TRUE(pPiece->killed);
        EXPECT_EQ(pNear->alerts, 1);
        EXPECT_EQ(pFar->alerts, 0);
        EXPECT_EQ(story->m_assetsCountdown, c.countdown ? 1.0f : 0.0f);
    }
    // Sofa pieces and a desk's planks lie about as weapons.
    EXPECT_FALSE(Pending("desk1_plank").empty());
}

TEST_F(Furniture, EveryCountedBlowOnAPlantThrowsOneToThreeLeaves)
{
    CPlant* pPlant = Make<CPlant>("plant2", "plant", CVector3D(0, 0, 0));
    // Far more than the twelve blows take away, so the plant survives and every leaf counted comes
    // from a blow and none from a break.
    pPlant->SetHealth(1000.0f);
    std::set<size_t> seen;
    size_t before = 0;
    for (int i = 0; i < 12; ++i)
    {
        // Longer than the 0.2 s cooldown, so every blow of the loop counts.
        AdvanceClock(0.5f);
        pPlant->TakeHit(1.0f, player, CVector3D(0, 0, -20));
        // Pending gives all leaves so far; the difference from the previous total is what this
        // blow threw.
        const size_t now = Pending("leaf").size();
        EXPECT_GE(now - before, 1u);
        EXPECT_LE(now - before, 3u);
        seen.insert(now - before);
        before = now;
    }
    // With every number between 1 and 3, three different ones mean that one, two and three leaves
    // each came up at least once.
    EXPECT_EQ(seen.size(), 3u);
    // A blow inside the cooldown shakes none off.
    AdvanceClock(0.1f);
    pPlant->TakeHit(1.0f, player, CVector3D(0, 0, -20));
    EXPECT_EQ(Pending("leaf").size(), before);
}

TEST_F(Furniture, TheWhiskyTableBreaksOnAnyBlowAndThrowsItsBottlesOnlyDuringAScene)
{
    story->m_state = 1;
    CWhiskyTable* pQuiet = Make<CWhiskyTable>("whiskytable", "whisky1", CVector3D(0, 0, 0));
    EXPECT_FLOAT_EQ(pQuiet->health, 10.0f);
    // Half a point against a health of 10: the table breaks on the blow itself, not on the damage
    // adding up.
    pQuiet->TakeHit(0.5f, player, CVector3D(0, 0, -20));
    EXPECT_TRUE(pQuiet->killed);
    EXPECT_EQ(story->m_assetsCountdown, 1.0f);
    EXPECT_FALSE(Pending("whiskybottlepiece1").empty());
    EXPECT_TRUE(Pending("whiskybottle").empty());

    // The quiet break left this at 1, so it is cleared to show that the break in the scene does
    // not arm it.
    story->m_assetsCountdown = 0.0f;
    PlayScene();
    const CVector3D at(200, 0, 0);
    CWhiskyTable* pScene = Make<CWhiskyTable>("whiskytable", "whisky2", at);
    // The pieces of the first table are still pending. The scene's break is therefore judged by
    // this number staying the same, not by an empty list.
    const size_t bottlePieces = Pending("whiskybottlepiece1").size();
    pScene->TakeHit(0.5f, player, CVector3D(200, 0, -20));
    EXPECT_TRUE(pScene->killed);
    EXPECT_EQ(story->m_assetsCountdown, 0.0f); // the scene's own break ends no game
    EXPECT_EQ(Pending("whiskybottlepiece1").size(), bottlePieces);
    EXPECT_FALSE(Pending("coffeetable_leg").empty());
    const std::vector<CBaseEntity*> bottles = Pending("whiskybottle");
    ASSERT_EQ(bottles.size(), 4u);
    // The start is relative to the table, the target is a place in the world. With the table at x
    // 200, BOTTLE1 leaves from (198, 25, 1.4) and lands at (224, 1, 40).
    const struct
    {
        const char* name;
        CVector3D from, to;
    } flights[] = {
        {"BOTTLE1", {-2, 25, 1.4f}, {224, 1, 40}},
        {"BOTTLE2", {3.5f, 30, 3.8f}, {216, 1, 8}},
        {"BOTTLE3", {2.2f, 20, -2.2f}, {220, 1, -16}},
        {"BOTTLE4", {-3, 30, -4}, {210, 1, -48}},
    };
    for (size_t i = 0; i < 4; ++i)
    {
        // Pending returns base pointers; the cast also proves that each bottle is a flying entity
        // and not a plain prop.
        auto* pBottle = dynamic_cast<CBezierEntity*>(bottles[i]);
        ASSERT_NE(pBottle, nullptr);
        EXPECT_STREQ(pBottle->name.GetText(), flights[i].name);
        EXPECT_TRUE(pBottle->launched);
        EXPECT_FLOAT_EQ(pBottle->speed, 4.0f);
        ExpectNear(pBottle->flightTarget, flights[i].to);
        // Stops the test here if there is no flight path, since the next line reads its first
        // segment.
        ASSERT_GT(pBottle->segments.GetCount(), 0);
        ExpectNear(pBottle->segments.GetHead()->value.start, at + flights[i].from);
    }
}

TEST_F(Furniture, ThePlayerTakesTheWhiskyBottlesOneByOneFromInFrontOfTheTable)
{
    // The bottle ends up in his hand as a weapon, so the weapon definitions are filled in before
    // he reaches for it.
    BuildWeaponTable(world->weaponDefinitions);
    CWhiskyTable* pTable = Make<CWhiskyTable>("whiskytable", "whisky", CVector3D(0, 0, 0));
    CFakeModel* pModel = ModelOf(pTable);
    // One mesh for each of the four bottles; the numbering skips mesh06.
    for (const char* mesh : {"mesh09", "mesh08", "mesh07", "mesh05"})
        EXPECT_TRUE(pModel->meshVisible[mesh]) << mesh;
    struct Case
    {
        CVector3D at, facing;
        bool offered;
    };
    // The last row is only 17 from the table, nearer than the refused 25, but the table lies about
    // 62 degrees off the way he faces.
    const Case cases[] = {
        {{0, 0, -15}, {0, 0, 1}, true},
        {{0, 0, -15}, {0, 0, -1}, false}, // his back to it
        {{0, 0, -25}, {0, 0, 1}, false},  // beyond his radius plus 16
        {{15, 0, -8}, {0, 0, 1}, false},  // beside him, outside the wedge ahead
    };
    for (const Case& c : cases)
    {
        PlacePlayer(c.at, c.facing);
        EXPECT_EQ(pTable->CanBeUsedBy(player, ""), c.offered) << c.at.x << " " << c.at.z;
    }
    // The agent stands where the player was offered a bottle and is still refused: the table
    // serves the player alone.
    EXPECT_FALSE(pTable->CanBeUsedBy(MakeHearingAgent("agent", CVector3D(0, 0, -15))->owner, ""));

    PlacePlayer(CVector3D(0, 0, -15), CVector3D(0, 0, 1));
    // Set by hand in place of the update that would choose a target; PickUpTarget then works from
    // this name.
    player->useTargetName = pTable->name;
    player->PickUpTarget();
    ASSERT_NE(player->heldWeapon, nullptr);
    EXPECT_STREQ(player->heldWeapon->itemName.GetText(), "whiskybottle");
    EXPECT_EQ(pTable->bottles, 3);
    // Bottles vanish from mesh05 upwards, so after one is taken mesh07 still shows. mesh09 is
    // checked further down, once the count is 0.
    EXPECT_FALSE(pModel->meshVisible["mesh05"]);
    EXPECT_TRUE(pModel->meshVisible["mesh07"]);
    EXPECT_FALSE(pTable->killed);

    pTable->SetBottleCount(0);
    EXPECT_FALSE(pModel->meshVisible["mesh09"]);
    // The player has not moved since he was last served, so the refusal comes from the empty
    // table.
    EXPECT_FALSE(pTable->CanBeUsedBy(player, ""));
}

TEST_F(Furniture, DesksAndSofasAreLowCoverAllRoundAndCoffeeTablesAreNone)
{
    struct Case
    {
        const char* type;
        float halfX, halfZ;
    };
    // Half sizes before the turn. A zero marks the piece that must have no rails.
    const Case cases[] = {
        {"desk2", 20, 12}, {"desk5", 20, 20},   {"desk8", 28, 20},
        {"sofa", 17, 17},  {"sofabig", 24, 17}, {"coffeetable", 0, 0},
    };
    int n = 0;
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.type);
        const CVector3D at(100.0f * static_cast<float>(n), 0, 0);
        const std::string name = "cover" + std::to_string(n++);
        // The two classes are different pointer types, so one branch is cast to the shared base to
        // let the conditional compile. Both are made turned by a quarter, which would expose rails
        // that ignore the rotation.
        CDynamicCollisionEntity* pPiece =
            c.type[0] == 's' ? static_cast<CDynamicCollisionEntity*>(
                                   Make<CSofa>(c.type, name.c_str(), at, 1.5707963f))
                             : Make<CTable>(c.type, name.c_str(), at, 1.5707963f);
        pPiece->Activate();
        pPiece->Activate(); // the rails are made once
        if (c.halfX == 0.0f)
        {
            EXPECT_EQ(pPiece->rails.GetCount(), 0);
            continue;
        }
        ASSERT_EQ(pPiece->rails.GetCount(), 4);
        // The starts alone give the outline, because every end is the start of another rail and
        // the last one closes onto the first. For desk2, with halves 20 and 12, the turned outline
        // measures 24 along x and 40 along z.
        float minX = 1e9f, maxX = -1e9f, minZ = 1e9f, maxZ = -1e9f;
        for (auto* p = pPiece->rails.GetHead(); p; p = p->next)
        {
            EXPECT_TRUE(p->value->lowCover);
            EXPECT_EQ(p->value->owner, pPiece);
            EXPECT_NEAR(p->value->start.y, 0.0f, 1e-4f);
            // Each rail starts where the last one ended.
            const CVector3D& next = (p->next ? p->next : pPiece->rails.GetHead())->value->start;
            ExpectNear(p->value->end, next);
            // Taken relative to the piece because the pieces are spread along x; they all stand at
            // z 0, so z needs no such step.
            minX = std::min(minX, p->value->start.x - at.x);
            maxX = std::max(maxX, p->value->start.x - at.x);
            minZ = std::min(minZ, p->value->start.z);
            maxZ = std::max(maxZ, p->value->start.z);
        }
        // Turned a quarter, the long side runs along z.
        EXPECT_NEAR(maxX - minX, 2 * c.halfZ, 1e-3f);
        EXPECT_NEAR(maxZ - minZ, 2 * c.halfX, 1e-3f);
    }
}

TEST_F(Furniture, AWorkerKnockedAgainstADeskFliesOntoItAndBreaksItWhenHeArrives)
{
    CTable* pDesk = Make<CTable>("desk1", "desk", CVector3D(0, 0, 0));
    Cut();
    auto* pWorker = Adopt(std::make_unique<CCharacterEntity>(), "worker", CVector3D(0, 0, -30));
    // The flight starts and ends at this height, which is where the 5 in the expected points comes
    // from.
    pWorker->heightOffset = 5.0f;
    ASSERT_TRUE(pDesk->CanVaultOver(pWorker, CVector3D(0, 0, 1)));
    STKnockBack& path = pWorker->knockBack;
    float smashAt = 0.0f;
    // Fills in both the flight and the moment of the break. A smashAt of 1 is the very end of the
    // flight.
    ASSERT_TRUE(pDesk->GetVaultPath(pWorker, CVector3D(0, 0, 1), path, smashAt));
    EXPECT_EQ(smashAt, 1.0f);
    ExpectNear(path.start, CVector3D(0, 5, -30));
    ExpectNear(path.end, CVector3D(0, 5, 0));
    // Halfway between start and end along z, and 15 above their height: 5 + 15 = 20.
    ExpectNear(path.control, CVector3D(0, 20, -15)); // lift capped at 15

    path.Start(pDesk->name.GetText(), false, smashAt);
    int steps = 0;
    // Ends at the break or when the flight is over. The limit of 60 makes a flight that gets stuck
    // fail the test instead of hanging it.
    for (; steps < 60 && path.active && !pDesk->killed; ++steps)
        path.Update(FRAME, pWorker);
    EXPECT_TRUE(pDesk->killed);
    // The flight takes a quarter second: the desk breaks when it arrives, not before.
    EXPECT_GT(steps, 7);
    const size_t planks = Pending("desk1_plank").size();
    EXPECT_GT(planks, 0u);
    // Lets any remaining flight run out, so planks thrown after the break would show in the count
    // below.
    for (int i = 0; i < 60 && path.active; ++i)
        path.Update(FRAME, pWorker);
    pDesk->Smash(); // a second catcher thrown onto the same desk
    EXPECT_EQ(Pending("desk1_plank").size(), planks) << "broken once";
}

// An item put back on a desk's cell rests on the desk's top (its model's box); on a cell with
// no desk it rests at the cell's centre.
TEST_F(Furniture, AnItemPutBackOnADesksCellRestsOnTheDesksTop)
{
    CTable* pDesk = Make<CTable>("desk1", "desk", CVector3D(0, 0, 0));
    // Enters the desk among the occupants of its cells; the put-back point is worked out from a
    // cell, so the desk has to be found there.
    pDesk->OccupyCurrentTile();
    CTile* pDeskCell = floor.GetTileAt(pDesk->position);
    ASSERT_NE(pDeskCell, nullptr);
    ASSERT_GT(pDeskCell->occupants.GetCount(), 0);
    ASSERT_NE(pDesk->model, nullptr);
    CObb* pBox = pDesk->model->GetOBB();
    ASSERT_NE(pBox, nullptr);
    // A box 12 high standing on the floor: its top at 12.
    pBox->centre = CVector3D(0, 6, 0);
    pBox->axis[0] = CVector3D(1, 0, 0);
    pBox->axis[1] = CVector3D(0, 1, 0);
    pBox->axis[2] = CVector3D(0, 0, 1);
    pBox->extent[0] = 20;
    pBox->extent[1] = 6;
    pBox->extent[2] = 12;
    // Centre height 6 plus half height 6.
    const float top = 12.0f;
    EXPECT_TRUE(IsDesk(pDesk));
    EXPECT_FLOAT_EQ(PutBackPointOnCell(pDeskCell).y, top);
    // Only the height comes from the desk. The desk stands at x 0, but the cell around it is
    // centred at x 8, and that is where the item goes.
    EXPECT_FLOAT_EQ(PutBackPointOnCell(pDeskCell).x, pDeskCell->centre.x);

    // A coffee table is no desk: an item put back on its cell rests at the cell's centre.
    WriteModelBox("coffeetable", "coffeetable_col.obj", -10, 0, -10, 10, 8, 10);
    CTable* pCoffee = Make<CTable>("coffeetable", "coffee", CVector3D(60, 0, 0));
    pCoffee->OccupyCurrentTile();
    // The cell is taken from the table's own list, so it is certain to be one that the table
    // occupies.
    ASSERT_NE(pCoffee->cells.GetHead(), nullptr);
    CTile* pCoffeeCell = pCoffee->cells.GetHead()->value;
    ASSERT_GT(pCoffeeCell->occupants.GetCount(), 0);
    EXPECT_FALSE(IsDesk(pCoffee));
    EXPECT_FLOAT_EQ(PutBackPointOnCell(pCoffeeCell).y, pCoffeeCell->centre.y);
}
