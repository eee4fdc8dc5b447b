// Wall pieces: cover rails by type name (made once), frames that take no cells, and the
// emergency overlay of exterior pieces.
#include "BuildingTestKit.h"

#include "entities/Rail.h"
#include "props/Walls.h"
#include "floor/Tile.h"

#include <cstring>

namespace
{
// Makes wall pieces of different type names and checks what the name alone decides: how many
// rails, whether cells are taken, and whether the emergency overlay is drawn. The shared position
// lies off the origin, so a rail or triangle left in model space would miss its expected world
// place.
const CVector3D AT(100.0f, 0.0f, 50.0f);

class WallPieces : public BuildingTest
{
};
} // namespace

TEST_F(WallPieces, RailsComeFromTheFirstSubstringOfTheTypeNameAndAreMadeOnce)
{
    struct Case
    {
        const char* type;
        int rails;
        CVector3D firstA, firstB; // model-local
    };
    // Rows with no rails leave the two points out; they become zero and are never compared, as the
    // loop moves on first.
    const Case cases[] = {
        {"wallx2_window", 4, {20, 2, -4}, {-20, 2, -4}}, // "x2" wins over "window"
        {"exteriorwindow", 1, {-64, 2, 12}, {64, 2, 12}},
        {"exteriorwall", 1, {-60, 2, 12}, {60, 2, 12}},
        {"doorframe", 0},
        {"wallbig", 2, {80, 2, -4}, {-80, 2, -4}},
        {"wallx1_a", 0},
    };
    for (const Case& c : cases)
    {
        CWall* pWall = Make<CWall>(c.type, c.type, AT);
        pWall->Activate();
        pWall->Activate(); // the floor entered again
        ASSERT_EQ(pWall->rails.GetCount(), c.rails) << c.type;
        if (c.rails == 0)
            continue;
        const CRail* pRail = pWall->rails.GetHead()->value;
        // For the first row the start is (20, 2, -4) + (100, 0, 50) = (120, 2, 46).
        ExpectNear(pRail->start, c.firstA + AT);
        ExpectNear(pRail->end, c.firstB + AT);
        EXPECT_EQ(pRail->owner, pWall);
    }
    // The front rail of an exterior wall faces away from the wall, out of its face.
    CWall* pFront = Make<CWall>("exteriorwall", "front", AT);
    pFront->Activate();
    EXPECT_GT(pFront->rails.GetHead()->value->normal.z, 0.9f);
}

TEST_F(WallPieces, FramesTakeNoCellsOtherPiecesTheirFootprint)
{
    for (const char* type : {"doorframe", "exteriorframe", "wallx1_a"})
    {
        // Frames get the same boxes as the plain wall, so a frame without cells is down to its
        // type and not to a lacking model.
        WriteModelBox(type, std::string(type) + "_col.obj", -20, 0, -4, 20, 56, 4);
        WriteModelBox(type, std::string(type) + "_srr.obj", -20, 0, -4, 20, 1, 4);
    }
    struct Case
    {
        const char* type;
        bool takesCells;
    };
    for (const Case c :
         {Case{"doorframe", false}, Case{"exteriorframe", false}, Case{"wallx1_a", true}})
    {
        CWall* pWall = Make<CWall>(c.type, c.type, CVector3D(0, 0, 0));
        pWall->OccupyCurrentTile();
        EXPECT_EQ(pWall->cells.GetCount() > 0, c.takesCells) << c.type;
        pWall->LeaveTiles();
    }
}

TEST_F(WallPieces, ExteriorPiecesDrawTheOverlayOnlyWhileTheEmergencyLightsAreOn)
{
    CWall* pExterior = Make<CWall>("exteriorwall", "outside", AT);
    CWall* pInner = Make<CWall>("wallbig", "inside", AT);
    EXPECT_EQ(ModelOf(pExterior)->emergencyFactor, 0.0f);
    EXPECT_EQ(ModelOf(pInner)->emergencyFactor, 1.0f);

    pExterior->Update(1.0f / 30.0f);
    pInner->Update(1.0f / 30.0f);
    EXPECT_TRUE(device.triangles.empty());

    story->m_emergencyLighting = true;
    // The inner piece goes first and must add nothing with the lights on, so the four triangles
    // counted later belong to the exterior one.
    pInner->Update(1.0f / 30.0f);
    EXPECT_TRUE(device.triangles.empty());
    for (int frame = 0; frame < 2; ++frame)
        pExterior->Update(1.0f / 30.0f);
    ASSERT_EQ(device.triangles.size(), 4u); // two each frame
    const auto& first = device.triangles[0];
    const auto& second = device.triangles[1];
    // The two triangles share the diagonal from (64, -2) to (-64, 56) and together cover a
    // rectangle 128 wide and 58 high.
    ExpectNear(first.a, AT + CVector3D(-64, 56, 8.009f));
    ExpectNear(first.b, AT + CVector3D(64, 56, 8.009f));
    ExpectNear(first.c, AT + CVector3D(64, -2, 8.009f));
    ExpectNear(second.a, AT + CVector3D(64, -2, 8.009f));
    ExpectNear(second.b, AT + CVector3D(-64, -2, 8.009f));
    ExpectNear(second.c, AT + CVector3D(-64, 56, 8.009f));
    const float red[4] = {0.5f, 0.0f, 0.0f, 0.75f};
    for (const auto& t : device.triangles)
        EXPECT_EQ(std::memcmp(t.colour, red, sizeof(red)), 0);
}
