// The floor-layout compiler: the rules it refuses (naming file and line), the pieces a grid
// expands into, and the eight committed layouts with the story's names and fixed points.
#include "FloorContent.h"
#include "FloorLayout.h"
#include "PropTable.h"
#include "floor/FloorFileRecords.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <iterator>
#include <map>
#include <set>
#include <string>
#include <vector>

namespace
{

// A building ring around an empty floor, with `rows` (row number -> 42 glyphs) laid over it.
std::string Layout(const std::map<int, std::string>& rows, const std::string& lines = "")
{
    std::string text = "# test layout\ngrid\n";
    for (int row = FLOOR_GRID_CELLS - 1; row >= 0; --row)
    {
        std::string cells(FLOOR_GRID_CELLS, ' ');
        if (row >= 1 && row <= 40)
        {
            // Rows 0 and 41 and columns 0 and 41 stay blank, which leaves a margin of one cell
            // outside the ring.
            for (int c = 1; c <= 40; ++c)
                cells[c] = (row == 1 || row == 40) ? '#' : (c == 1 || c == 40) ? '#' : '.';
            if (row == 1 || row == 40)
                cells[1] = cells[40] = '+';
        }
        // A given row replaces the whole default row, ring cells included, so it has to be 42
        // glyphs wide and bring its own ring. Row() builds one that does.
        const auto it = rows.find(row);
        if (it != rows.end())
            cells = it->second;
        text += "|" + cells + "|\n";
    }
    return text + "end\n" + lines;
}

// Character i of `inner` lands in column i + 2, so "....W" puts its wall in column 6. Text past 38
// characters is dropped. The result suits rows 2 to 39; rows 1 and 40 also need their corners and
// a full line of ring glyphs.
std::string Row(const std::string& inner, char ring = '#')
{
    // Columns 2..39 given by `inner` (padded with floor).
    std::string cells(FLOOR_GRID_CELLS, ' ');
    cells[1] = cells[40] = ring;
    for (int c = 2; c <= 39; ++c)
        cells[c] = c - 2 < static_cast<int>(inner.size()) ? inner[c - 2] : '.';
    return cells;
}

// A type that does not occur has no key, so the tests' counts.at() throws for it and the test
// fails instead of comparing with a silent zero.
std::map<std::string, int> CountTypes(const STFloorLayout& layout)
{
    std::map<std::string, int> counts;
    for (const STLayoutEntity& e : layout.entities)
        ++counts[e.type];
    return counts;
}

// Returns the first entity with exactly this name, or null. The pointer goes into the layout's own
// list, so it holds only while that layout lives and its entities are not changed.
const STLayoutEntity* Find(const STFloorLayout& layout, const std::string& name)
{
    for (const STLayoutEntity& e : layout.entities)
    {
        if (e.name == name)
            return &e;
    }
    return nullptr;
}

TEST(FloorLayout, EmptyBuildingGetsRingCornersAndSlabs)
{
    STFloorLayout layout;
    std::string error;
    ASSERT_TRUE(CompileFloorLayout(Layout({}), "t.txt", "t_", &layout, &error)) << error;
    const auto counts = CountTypes(layout);
    EXPECT_EQ(counts.at("floor"), 100);       // 10 x 10 slabs over cells 1..40
    EXPECT_EQ(counts.at("exteriorwall"), 80); // 20 pieces a side
    EXPECT_EQ(counts.at("corner_ext"), 4);
    std::set<std::string> names;
    // The layout text names nothing here, so these are the names the compiler makes up: none
    // empty, none used twice, and each starting with the prefix passed in. insert().second is
    // false when the name was already in the set.
    for (const STLayoutEntity& e : layout.entities)
    {
        EXPECT_FALSE(e.name.empty());
        EXPECT_TRUE(names.insert(e.name).second) << e.name;
        EXPECT_EQ(e.name.rfind("t_", 0), 0u) << e.name;
    }
    // The south side runs along z = -312 from x -320 to 320, facing into the building.
    const STLayoutEntity* first = Find(layout, "t_exteriorwall_1");
    // Numbering starts at 1, and the first exterior piece is the westernmost of the south side. It
    // is 32 long, so its centre is -320 + 16 = -304, and z = -312 is the centre of row 1.
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->position[0], -304.0f);
    EXPECT_EQ(first->position[2], -312.0f);
    EXPECT_EQ(first->yawDegrees, 0);
}

TEST(FloorLayout, WallRunsBecomePiecesWithDoorsAndJunctions)
{
    // Row 20: a wall from the west ring to column 12 with a door at column 6; column 12 runs
    // north from it to the ring (a T-free corner), and column 20 is a one-cell stub pair.
    std::map<int, std::string> rows;
    // The text starts at column 2: walls in columns 2 to 5, the door in column 6, walls in columns
    // 7 to 12. Rows 21 to 39 below have ten floor cells first, so their wall is in column 12 too
    // and meets the end of this run.
    rows[20] = Row("WWWWDWWWWWW");
    for (int r = 21; r <= 39; ++r)
        rows[r] = Row("..........W");
    STFloorLayout layout;
    std::string error;
    // The name line gives column, row and name. The door cell yields both a door and a doorframe,
    // and the type check below pins that the name goes to the door.
    ASSERT_TRUE(
        CompileFloorLayout(Layout(rows, "name 6 20 TESTDOOR\n"), "t.txt", "t_", &layout, &error))
        << error;
    const STLayoutEntity* door = Find(layout, "TESTDOOR");
    ASSERT_NE(door, nullptr);
    EXPECT_EQ(door->type, "door");
    // The centre of column 6 is -232, so the hinge is at -232 - 16 = -248, one end of the 32-unit
    // opening, while z stays on the wall line at -8.
    EXPECT_EQ(door->position[0], CellCentre(6) - 16.0f); // on its hinge, the leaf along +x
    EXPECT_EQ(door->position[2], CellCentre(20));
    const auto counts = CountTypes(layout);
    EXPECT_EQ(counts.at("doorframe"), 1);
    // West of the door: ring centre (-312) to column 5 (-248) = 64, one wallbig. East: column 7
    // to column 12 = 80, one wallbig and a short piece shifted back to end at column 12.
    // Column 12 north: row 20 to the ring (row 40) = 320, five wallbig.
    EXPECT_EQ(counts.at("wallbig"), 7);
    // East of the door the run goes from x -216 to -136. The wallbig covers -216 to -152 and
    // leaves 16 units, but the short piece is 32 long, so it is centred on -152 and overlaps its
    // neighbour by 16 instead of sticking out past the corner.
    EXPECT_EQ(counts.at("wallx2_1"), 1);
    float shortEnd = 0;
    for (const STLayoutEntity& e : layout.entities)
    {
        if (e.type == "wallx2_1")
            shortEnd = e.position[0] + 16;
        // Only the pieces running north have their centre on column 12, at x = -136. The two along
        // row 20 are centred on -280 and -184, so this test on x leaves them out and yaw 90 is
        // asked only of the north run.
        if (e.type == "wallbig" && e.position[0] == CellCentre(12))
        {
            EXPECT_EQ(e.yawDegrees, 90);
        }
    }
    EXPECT_EQ(shortEnd, CellCentre(12));
}

TEST(FloorLayout, StationPlacesDeskComputerAndSeat)
{
    STFloorLayout layout;
    std::string error;
    // A station line gives desk, computer and chair types, then x, z and yaw, then optionally the
    // names of the computer and the seat; the second station goes without. Its x of -240 is the
    // border of columns 5 and 6, and computer and seat come out at -248, the centre of column 5.
    ASSERT_TRUE(CompileFloorLayout(Layout({}, "station desk1 computer1 chair1 -240 40 0 PC SEAT\n"
                                              "station desk2 computer2 chair2 -248 96 90\n"),
                                   "t.txt", "t_", &layout, &error))
        << error;
    const STLayoutEntity* pc = Find(layout, "PC");
    const STLayoutEntity* seat = Find(layout, "SEAT");
    ASSERT_TRUE(pc && seat);
    // The computer on the desk's left half faces the seat, 16 units in front of it.
    EXPECT_EQ(pc->position, (std::array<float, 3>{-248, 15, 40}));
    EXPECT_EQ(pc->yawDegrees, 180);
    EXPECT_EQ(seat->position, (std::array<float, 3>{-248, 0, 24}));
    // With yaw 180 the computer faces -z, so 16 units ahead of z = 40 is the seat's z = 24, and x
    // stays at -248. The comparison is exact, so FacingFromYaw must give clean 0 and 1 components
    // for right angles.
    const std::array<float, 3> f = FacingFromYaw(pc->yawDegrees);
    EXPECT_EQ(pc->position[0] + 16 * f[0], seat->position[0]);
    EXPECT_EQ(pc->position[2] + 16 * f[2], seat->position[2]);
    EXPECT_EQ(CountTypes(layout).at("desk2"), 1);
}

TEST(FloorLayout, RefusesBrokenRulesNamingFileAndLine)
{
    struct STCase
    {
        std::string lines;
        std::string message; // part of the reason
        int line;            // line of the layout the message names
    };
    // The grid takes lines 2..45; entity lines start at 46.
    const STCase cases[] = {
        {"entity chair1 A 0 0 0 0\nentity chair2 A 16 0 0 0\n", "already used on line 46", 47},
        {"entity chair1 - 0 0 0 45\n", "multiple of 90", 46},
        {"entity chair1 - 0 0 0 0 -1\n", "below 0", 46},
        {"entity workplace - 0 0 0 0\n", "point marker", 46},
        {"trigger T 0 0 0 4 10 20\n", "narrower than 5", 46},
        {"trigger T 0 0 0 10 10 10\ntrigger T 0 0 0 10 10 10\n", "already placed", 47},
        {"entity chair1 - 0 zero 0 0\n", "not a number", 46},
        {"entity chair1\n", "entity needs", 46},
        {"station desk1 computer1 chair1 -236 40 0\n", "not on a cell centre", 46},
        {"name 20 20 X\n", "no piece", 46},
        {"nonsense 1 2\n", "unknown line", 46},
        {std::string("entity ") + std::string(256, 'x') + " - 0 0 0 0\n", "255", 46},
    };
    for (const STCase& c : cases)
    {
        // A fresh layout and error for each case keep one refusal from hiding the result of the
        // next.
        STFloorLayout layout;
        std::string error;
        EXPECT_FALSE(CompileFloorLayout(Layout({}, c.lines), "bad.txt", "t_", &layout, &error))
            << c.lines;
        EXPECT_NE(error.find("bad.txt:" + std::to_string(c.line) + ":"), std::string::npos)
            << error;
        EXPECT_NE(error.find(c.message), std::string::npos) << error;
        // A refused text must leave no entities behind, even when an earlier line was good, as the
        // first chair of the first case is.
        EXPECT_TRUE(layout.entities.empty());
    }
}

TEST(FloorLayout, RefusesBrokenGrids)
{
    // One map per broken grid. The lone wall is in column 6 with floor around it, the door in
    // column 6 has floor to its west and wall only to its east, and the ring glyph in column 4 of
    // row 5 is well inside the building.
    std::map<int, std::string> lone, doorAtEnd, window, ring, oneCell;
    lone[20] = Row("....W");
    doorAtEnd[20] = Row("....DWW");
    ring[5] = Row("..#");
    // The row needs its full width of blanks before single cells can be set by index. It then
    // becomes an unbroken south side, which the next two grids spoil in different ways.
    oneCell[1] = std::string(FLOOR_GRID_CELLS, ' ');
    for (int c = 1; c <= 40; ++c)
        oneCell[1][c] = '#';
    oneCell[1][1] = oneCell[1][40] = '+';
    // The copy must be taken while the row is still intact. Taken after the edits below it would
    // carry their 'o' pairs too, and the grid would no longer show just one 'o' without a partner.
    window[1] = oneCell[1];
    window[1][3] = 'o';
    // The pairs in columns 3-4 and 6-7 are valid in themselves; what breaks the rule is the single
    // '#' left between them in column 5, since exterior pieces are two cells long.
    oneCell[1][3] = oneCell[1][4] = 'o';
    oneCell[1][6] = oneCell[1][7] = 'o';
    // The maps are copied into this array, so a change to one of them has to come before this line
    // to take effect.
    const std::pair<std::map<int, std::string>, std::string> cases[] = {
        {lone, "lone wall cell"},
        {doorAtEnd, "needs a wall cell on both sides"},
        {window, "two-cell exterior piece"},
        {ring, "inside the building"},
        {oneCell, "single exterior wall cell"},
    };
    for (const auto& [rows, message] : cases)
    {
        STFloorLayout layout;
        std::string error;
        EXPECT_FALSE(CompileFloorLayout(Layout(rows), "bad.txt", "t_", &layout, &error));
        EXPECT_NE(error.find("bad.txt:"), std::string::npos) << error;
        EXPECT_NE(error.find(message), std::string::npos) << error;
    }
    STFloorLayout layout;
    std::string error;
    EXPECT_FALSE(CompileFloorLayout("grid\n|short|\nend\n", "bad.txt", "t_", &layout, &error));
    EXPECT_NE(error.find("bad.txt:2:"), std::string::npos) << error;
    // An entity line that is valid in itself is still refused when the text holds no grid.
    EXPECT_FALSE(CompileFloorLayout("entity chair1 - 0 0 0 0\n", "bad.txt", "t_", &layout, &error));
    EXPECT_NE(error.find("no grid"), std::string::npos) << error;
}

// ---- the committed layouts

struct STNamed
{
    // Index into the loaded layouts, so it must stay below FLOOR_LAYOUT_COUNT.
    int floor;
    const char* name;
    const char* type;
};

// Entities the story and the game look up by name, on the floor where they are looked up.
const STNamed NAMED[] = {
    {0, "DOORFLOOR0", "door"},
    {2, "DOORFLOOR2", "door"},
    {0, "SERVERENTRANCEF0", "serverentrance"},
    {0, "SERVER", "server"},
    {1, "ENTRANCEDOOR", "exteriordoor"},
    {1, "CABLESENTRANCE", "cables"},
    {1, "LIFTFLOOR1B", "lift"},
    {2, "CHAIRORRIN", "chair1"},
    {2, "COMPUTERORRIN", "computer1"},
    {2, "WHISKYTABLEFIRE", "whiskytable"},
    {2, "CABLESFIRE", "cables"},
    {2, "ROUTECHAIR1", "chair1"},
    {3, "CHAIRDICK", "chair3"},
    {3, "DICKCOMPUTER", "computer1"},
    {3, "DICKCUPBOARD", "cupboard"},
    {3, "DOORDICK01", "door"},
    {3, "DOORDICK02", "door"},
    {3, "FLOOR3DOOR", "door"},
    {3, "DICKGLASS1", "crystalwall"},
    {3, "DICKGLASS2", "crystalwall"},
    {3, "DICKGLASS3", "crystalwall"},
    {3, "DICKGLASS4", "crystalwall"},
    {3, "DICKWINDOW", "exteriorwindow"},
    {3, "LIFTFLOOR3A", "lift"},
    {3, "EMERGENCYSWITCH", "emergencyswitch"},
    {4, "FREDCHAIR", "chair2"},
    {4, "FREDCOMPUTER", "computer1"},
    {4, "SERVERENTRANCEF4", "serverentrance"},
    {4, "LIFTFLOOR4A", "lift"},
    {6, "LEGWALL", "blockablewindow"},
    {6, "KVOLOGO", "kvo"},
    {7, "ROOFDOOR", "doorroof"},
};

// Like STNamed but without a type, because for a trigger only its presence on the floor is
// checked.
struct STTriggerName
{
    int floor;
    const char* name;
};

// Spelling counts down to upper and lower case, since the names are compared as plain strings:
// "trgBRAD" and "TRGENDOFFIRE" each have to appear in the layout just as written here.
const STTriggerName TRIGGERS[] = {
    {0, "trgBRAD"},
    {0, "trgZOMBIEBRAD"},
    {0, "trgKILLZOMBIEBRAD"},
    {0, "trg_SERVERROOMF0"},
    {0, "PAWNBLOCKERF0"},
    {0, "PAWNBLOCKER2F0"},
    {1, "trgFINDDICKHEAD"},
    {1, "trg_ENTRANCEDOOR"},
    {2, "trgBLOCKERPAWNSINITIAL"},
    {2, "TRGZOMBIEFIRE1"},
    {2, "TRGZOMBIEFIRE2"},
    {2, "TRGENDOFFIRE"},
    {3, "TRIGGERDICKROOM"},
    {3, "trgWHEREISMIKE"},
    {3, "trgWHEREISMIKEBLOCKER"},
    {3, "trg_BLOCKPAWNSF3"},
    {3, "trg_BLOCKPAWNSF32"},
    {3, "trgCUPBOARD"},
    {3, "trgWARNDICKBLOCKER"},
    {3, "trgWARNDICKBLOCKER2"},
    {3, "trg_POWEROFFSTART"},
    {3, "TRGENDEMERGENCY"},
    {4, "trgWARNDICKF4"},
    {5, "trgFINDDICKZ"},
    {6, "trg_DICKHEADBATTLE"},
    {6, "TRGLOCKWINDOW"},
    {7, "trgMIKE"},
    {7, "ROOFZBBLOCKER"},
    {7, "FLOOR7ZBBLOCKER"},
    {7, "TRGZOMBIESROOF"},
    {7, "trgBLOCKERROOFBATTLE"},
    {7, "TRGZBROOFHELIBLOCKER"},
    {7, "TRGZBROOFHELIBLOCKER2"},
};

// Loads the layouts once for the whole suite and shares them through static members, so a test
// must not change them. Each test first asserts s_Loaded, because after a failed load s_Layouts
// cannot be relied on to have an element for each floor it indexes.
class CommittedLayouts : public testing::Test
{
  protected:
    static void SetUpTestSuite()
    {
        std::string error;
        // The outcome is kept, not checked here, so that each test reports the load error itself.
        s_Loaded = LoadFloorLayouts(std::string(MRVN_TEST_SOURCE_DIR) + "/tools/content/data",
                                    &s_Layouts, &error);
        s_Error = error;
    }
    static std::vector<STFloorLayout> s_Layouts;
    static bool s_Loaded;
    static std::string s_Error;
};
std::vector<STFloorLayout> CommittedLayouts::s_Layouts;
bool CommittedLayouts::s_Loaded = false;
std::string CommittedLayouts::s_Error;

TEST_F(CommittedLayouts, EveryFloorCompilesWithModerateCounts)
{
    ASSERT_TRUE(s_Loaded) << s_Error;
    for (int i = 0; i < FLOOR_LAYOUT_COUNT; ++i)
    {
        // The empty test building already gives 100 + 80 + 4 = 184 entities, so the lower bound
        // asks for more than a bare shell. The upper bound catches a grid that expands into far
        // too many pieces.
        const size_t n = s_Layouts[i].entities.size();
        EXPECT_GT(n, 200u) << "floor " << i;
        EXPECT_LT(n, 600u) << "floor " << i;
    }
}

TEST_F(CommittedLayouts, NamedEntitiesAndTriggersAreOnTheirFloors)
{
    ASSERT_TRUE(s_Loaded) << s_Error;
    for (const STNamed& n : NAMED)
    {
        // A missing name ends the test here, because the next check reads through the pointer. A
        // wrong type or a missing trigger only records a failure and the loop goes on, so those
        // are reported together.
        const STLayoutEntity* e = Find(s_Layouts[n.floor], n.name);
        ASSERT_NE(e, nullptr) << n.name << " on floor " << n.floor;
        EXPECT_EQ(e->type, n.type) << n.name;
    }
    for (const STTriggerName& t : TRIGGERS)
    {
        bool found = false;
        for (const STLayoutTrigger& trigger : s_Layouts[t.floor].triggers)
            found = found || trigger.name == t.name;
        EXPECT_TRUE(found) << t.name << " on floor " << t.floor;
    }
    // Lifts on every storey but the roof; the shaft at negative z holds "A" (the story's Dick
    // waits for LIFTFLOOR3A at (212, 0, -136), its call point).
    for (int i = 0; i < 7; ++i)
    {
        const STLayoutEntity* a = Find(s_Layouts[i], "LIFTFLOOR" + std::to_string(i) + "A");
        const STLayoutEntity* b = Find(s_Layouts[i], "LIFTFLOOR" + std::to_string(i) + "B");
        // Both lifts have to be present before their positions are read.
        ASSERT_TRUE(a && b) << "floor " << i;
        EXPECT_EQ(a->position, (std::array<float, 3>{272, 0, -112}));
        EXPECT_EQ(b->position, (std::array<float, 3>{272, 0, 112}));
    }
    // The pointer needs no check: CHAIRDICK on floor 3 is in NAMED, and the loop above would have
    // ended the test had it been missing.
    EXPECT_EQ(Find(s_Layouts[3], "CHAIRDICK")->position, (std::array<float, 3>{-248, 0, 24}));
}

// Points the code and the story use as fixed positions, with the floor they are on.
struct STPoint
{
    // The storey and the place on it. There is no height, since the checks below work in plan
    // only.
    int floor;
    float x, z;
};

const STPoint POINTS[] = {
    {2, -25, 0},    {2, 150, 18},   {2, -170, 170},  {2, -80, 265},   {2, -38, 18},
    {2, -140, 280}, {0, 107, 16},   {3, -77, -13},   {6, -190, -180}, {6, -170, -275},
    {6, -94, -277}, {0, 100, 20},   {0, 160, 20},    {0, 110, 20},    {0, 32, 0},
    {0, 72, 8},     {0, 72, -8},    {1, 22, -259},   {1, 24, -189},   {3, 212, -136},
    {4, 80, -120},  {4, 90, -160},  {4, -173, 38},   {4, -120, 21},   {4, -152, 24},
    {4, 220, -24},  {4, 200, -168}, {4, 130, -170},  {5, -140, 131},  {6, -184, -40},
    {6, -152, -40}, {6, 18, 80},    {7, -227, -281}, {7, 0, 200},     {2, 216, 40},
    {2, 216, -40},  {0, 232, 16},   {1, -126, -296}, {6, -255, -300},
};

// Where the scripted sequences and the floors' set-ups place characters and send them.
const STPoint STORY_POINTS[] = {
    {0, 98, -24},    {0, 100, -10},   {0, 100, 47},    {0, 102, 10},    {0, 104, -40},
    {0, 104, -24},   {0, 104, -8},    {0, 104, 8},     {0, 104, 24},    {0, 112, -8},
    {0, 125, 8},     {0, 128, -24},   {0, 128, -6},    {0, 132, 48},    {0, 140, 10},
    {0, 140, 20},    {0, 160, 40},    {0, 164, -22},   {0, 166, 32},    {0, 170, 20},
    {0, 180, 20},    {0, 200, 16},    {0, 216, -24},   {0, 216, 8},     {0, 222, 12},
    {0, 224, 16},    {0, 230, 16},    {0, 232, -8},    {0, 232, 24},    {0, 260, 20},
    {0, 264, 40},    {0, 280, 24},    {0, 300, 40},    {1, -216, -104}, {1, -184, -24},
    {1, -168, -136}, {1, -150, -260}, {1, -140, 25},   {1, -130, -270}, {1, -130, -260},
    {1, -125, -220}, {1, -104, -184}, {1, -104, -8},   {1, -100, -300}, {1, -100, -264},
    {1, -93, -284},  {1, -72, -280},  {1, -70, -260},  {1, -62, -274},  {1, -56, -280},
    {1, -50, -130},  {1, -43, -242},  {1, -40, -240},  {1, -30, -280},  {1, -20, -290},
    {1, -14, -213},  {1, -10, -242},  {1, 33, -242},   {1, 36, -240},   {1, 50, -256},
    {1, 96, -90},    {1, 120, -216},  {1, 136, -80},   {1, 152, -104},  {1, 181, 74},
    {1, 190, 112},   {1, 270, 115},   {2, -246, 196},  {2, -148, -131}, {2, -147, -282},
    {2, -129, 166},  {2, -90, 213},   {2, -90, 265},   {2, -48, 130},   {2, -36, -202},
    {2, 170, -16},   {2, 170, -4},    {2, 170, 10},    {2, 200, 20},    {2, 232, 20},
    {3, -296, 248},  {3, -264, 136},  {3, -200, 8},    {3, -200, 30},   {3, -184, 8},
    {3, -72, -24},   {3, -4, 20},     {3, -4, 30},     {3, 8, 8},       {3, 12, 8},
    {3, 40, -152},   {3, 104, 200},   {3, 170, -40},   {3, 175, -135},  {3, 180, -110},
    {3, 180, -8},    {3, 200, -100},  {3, 200, 6},     {3, 220, -28},   {3, 235, 70},
    {3, 250, -114},  {3, 251, -88},   {3, 287, -130},  {4, -184, -40},  {4, -80, -137},
    {4, 32, 0},      {4, 100, -200},  {4, 120, -174},  {4, 120, -170},  {4, 126, -154},
    {4, 130, -174},  {4, 136, -154},  {4, 175, -135},  {4, 180, -136},  {4, 184, -168},
    {4, 184, -152},  {4, 184, -8},    {4, 200, -60},   {4, 248, -200},  {4, 280, -24},
    {5, -184, 184},  {5, -136, -152}, {7, -296, -60},  {7, -296, -50},  {7, -290, -280},
    {7, -286, -50},  {7, -285, -296}, {7, -280, -300}, {7, -280, -250}, {7, -275, -290},
    {7, -270, -280}, {7, -250, -270}, {7, -250, -100}, {7, -250, -50},  {7, -248, 97},
    {7, -222, -112}, {7, -208, 0},    {7, -190, 132},  {7, -180, 60},   {7, -168, 35},
    {7, -150, -264}, {7, -100, -275}, {7, -100, -50},  {7, -100, 50},   {7, -80, -30},
    {7, -80, 170},   {7, -60, -140},  {7, -45, 80},    {7, -40, -50},   {7, -40, 135},
    {7, -10, -20},   {7, -10, 0},     {7, -10, 100},   {7, 0, -250},    {7, 0, -88},
    {7, 0, -50},     {7, 0, 80},      {7, 0, 100},     {7, 12, 68},     {7, 20, -50},
    {7, 20, 35},     {7, 20, 74},     {7, 20, 90},     {7, 20, 124},    {7, 38, 200},
    {7, 40, -30},    {7, 40, 35},     {7, 40, 120},    {7, 40, 190},    {7, 48, 76},
    {7, 50, 80},     {7, 58, 134},    {7, 66, 26},     {7, 70, 135},    {7, 78, -9},
    {7, 80, 120},    {7, 80, 150},    {7, 90, 130},    {7, 90, 150},    {7, 90, 155},
    {7, 100, 135},   {7, 118, 135},   {7, 120, 185},   {7, 120, 200},   {7, 139, -284},
    {7, 150, -150},  {7, 160, -10},   {7, 170, -10},   {7, 190, 35},    {7, 190, 55},
    {7, 190, 85},    {7, 210, -24},   {7, 210, 40},    {7, 230, 21},    {7, 240, -35},
    {7, 240, -24},   {7, 250, 21},    {7, 260, -24},   {7, 264, -24},   {7, 266, -250},
    {7, 280, -24},   {7, 290, -28},
};

// Points the story puts in a doorway: inside a door's opening, off its wall line by less
// than a character's radius.
const STPoint DOORWAY_POINTS[] = {
    {0, 146, 32}, {0, 148, 9}, {0, 150, 13}, {0, 150, 20}, {4, 190, -184},
};

// DOORWAY_POINTS is left out on purpose: those points stand closer to a wall line than the
// clearance tests allow, and they have a test of their own.
std::vector<STPoint> AllPoints()
{
    std::vector<STPoint> all(std::begin(POINTS), std::end(POINTS));
    all.insert(all.end(), std::begin(STORY_POINTS), std::end(STORY_POINTS));
    return all;
}

// Length and depth of the wall pieces the grid makes.
const std::map<std::string, std::pair<float, float>> WALL_SIZES = {
    {"wallx2_1", {32, 4}},     {"wallx2_2", {32, 4}},       {"wallx2_3", {32, 4}},
    {"wallbig", {64, 4}},      {"crystalwall", {32, 2}},    {"doorframe", {32, 4}},
    {"exteriorwall", {32, 8}}, {"exteriorwindow", {32, 8}}, {"blockablewindow", {32, 8}},
    {"exteriordoor", {32, 8}}, {"serverentrance", {32, 8}}, {"roofwall", {32, 4}},
    {"corner_ext", {8, 8}},    {"corner_ext2", {8, 8}},
};

TEST_F(CommittedLayouts, FixedPointsLieOnWalkableCellsClearOfWalls)
{
    ASSERT_TRUE(s_Loaded) << s_Error;
    for (const STPoint& p : AllPoints())
    {
        const STFloorLayout& layout = s_Layouts[p.floor];
        // The grid's edge is at -336 and a cell is 16 wide. For (212, -136) this gives 548 / 16 =
        // 34 and 200 / 16 = 12. The cast cuts toward zero, which is rounding down only while the
        // sum is not negative. A point on a border, such as x = 0, counts to the higher cell, 21.
        const int column = static_cast<int>((p.x + 336) / 16);
        const int row = static_cast<int>((p.z + 336) / 16);
        EXPECT_TRUE(IsWalkableGlyph(layout.Cell(column, row)) || layout.Cell(column, row) == 'T')
            << "floor " << p.floor << " (" << p.x << ", " << p.z << ") is on '"
            << layout.Cell(column, row) << "'";
        // Clear of every wall piece by more than a character's radius.
        for (const STLayoutEntity& e : layout.entities)
        {
            // Types that are not in the table, such as floor slabs, doors and furniture, are
            // passed over here.
            const auto size = WALL_SIZES.find(e.type);
            if (size == WALL_SIZES.end())
                continue;
            float halfX = size->second.first / 2, halfZ = size->second.second / 2;
            // Sizes are given for yaw 0. At 90 or 270 the piece lies along z, so its length and
            // depth change places.
            if (e.yawDegrees % 180 == 90)
                std::swap(halfX, halfZ);
            // Distance from the point to the piece's rectangle, zero on an axis where the point is
            // within its extent. A wallbig at (-280, -8) has half sizes 32 and 2, so from (-240,
            // 0) the gaps are 8 and 6.
            const float dx = std::fmax(0.0f, std::fabs(p.x - e.position[0]) - halfX);
            const float dz = std::fmax(0.0f, std::fabs(p.z - e.position[2]) - halfZ);
            // Squares are compared to save the root: 25 is a distance of 5, one more than a
            // character's radius of 4. With gaps of 8 and 6 the sum is 100, which passes.
            EXPECT_GT(dx * dx + dz * dz, 25.0f)
                << "floor " << p.floor << " (" << p.x << ", " << p.z << ") is by " << e.name;
        }
    }
}

TEST_F(CommittedLayouts, FixedPointsLieClearOfFurniture)
{
    ASSERT_TRUE(s_Loaded) << s_Error;
    STPropTable table;
    std::string why;
    ASSERT_TRUE(ReadPropTable(std::string(MRVN_TEST_SOURCE_DIR) + "/tools/content/data/props.txt",
                              &table, &why))
        << why;
    for (const STPoint& p : AllPoints())
    {
        // A character of radius 4 reaches a point more than 2 units from every solid box, so
        // a scripted walk to it arrives.
        for (const STLayoutEntity& e : s_Layouts[p.floor].entities)
        {
            // Only props whose row says Box are measured. A type without a row, or with another
            // kind of collision, is skipped.
            const STPropRow* row = table.Find(e.type);
            if (!row || row->collision != EPropCollision::Box)
                continue;
            // Elements 0 and 2 are the extents along x and z. Height plays no part, so a box
            // counts wherever it is vertically.
            float halfX = row->size[0] / 2, halfZ = row->size[2] / 2;
            if (e.yawDegrees % 180 == 90)
                std::swap(halfX, halfZ);
            const float dx = std::fmax(0.0f, std::fabs(p.x - e.position[0]) - halfX);
            const float dz = std::fmax(0.0f, std::fabs(p.z - e.position[2]) - halfZ);
            // The limit is squared again: 4 stands for the 2 units named above.
            EXPECT_GT(dx * dx + dz * dz, 4.0f)
                << "floor " << p.floor << " (" << p.x << ", " << p.z << ") is by " << e.type
                << " at (" << e.position[0] << ", " << e.position[2] << ")";
        }
    }
}

TEST_F(CommittedLayouts, DoorwayPointsLieInADoorsOpening)
{
    ASSERT_TRUE(s_Loaded) << s_Error;
    for (const STPoint& p : DOORWAY_POINTS)
    {
        bool inside = false;
        for (const STLayoutEntity& e : s_Layouts[p.floor].entities)
        {
            if (e.type != "doorframe")
                continue;
            // A frame with yaw 0 runs along x; its opening is the frame's length.
            const bool alongX = e.yawDegrees % 180 == 0;
            const float along = std::fabs(alongX ? p.x - e.position[0] : p.z - e.position[2]);
            const float across = std::fabs(alongX ? p.z - e.position[2] : p.x - e.position[0]);
            // 16 is half the frame's length and 8 is half a cell. A frame with yaw 0 at (-232, -8)
            // accepts x between -248 and -216 and z between -16 and 0, borders excluded. One
            // matching frame is enough.
            inside = inside || (along < 16.0f && across < 8.0f);
        }
        EXPECT_TRUE(inside) << "floor " << p.floor << " (" << p.x << ", " << p.z << ")";
    }
}

} // namespace

// The floor files the builder wrote into the run folder.
std::vector<unsigned char> ReadBuilt(int floor)
{
    // Returns the file's bytes, or an empty vector when it cannot be opened; the caller treats
    // empty as a failure.
    const std::string path =
        std::string(MRVN_RUN_DIR) + "/scenarios/floor" + std::to_string(floor) + ".ssd";
    std::FILE* file = std::fopen(path.c_str(), "rb");
    std::vector<unsigned char> bytes;
    if (!file)
        return bytes;
    unsigned char buffer[4096];
    size_t got;
    // The last read is usually short, so only the `got` bytes it delivered are appended, not the
    // whole buffer.
    while ((got = std::fread(buffer, 1, sizeof(buffer), file)) > 0)
        bytes.insert(bytes.end(), buffer, buffer + got);
    std::fclose(file);
    return bytes;
}

TEST_F(CommittedLayouts, BuiltFloorsAreCanonicalAndWriteBackByteForByte)
{
    ASSERT_TRUE(s_Loaded) << s_Error;
    // Entity names are collected across the floors, so one name may not appear on two of them.
    // Trigger names start afresh for each floor and need to be unique only there.
    std::set<std::string> allNames;
    for (int i = 0; i < FLOOR_LAYOUT_COUNT; ++i)
    {
        const std::vector<unsigned char> bytes = ReadBuilt(i);
        ASSERT_FALSE(bytes.empty()) << "floor " << i;
        STFloorFile file;
        std::string reason;
        ASSERT_TRUE(ReadFloorFile(bytes.data(), bytes.size(), &file, &reason)) << reason;
        // Reading and writing again must reproduce the file, so nothing in it is lost or reordered
        // by the records. The next check writes the file anew from the committed layout, so it
        // fails when a layout was changed and the run folder was not rebuilt.
        EXPECT_EQ(WriteFloorFile(file), bytes) << "floor " << i;
        EXPECT_EQ(WriteFloorFile(MakeFloorFile(s_Layouts[i])), bytes) << "floor " << i;
        std::set<std::string> triggerNames;
        for (const STFloorEntityRecord& e : file.entities)
        {
            EXPECT_FALSE(e.typeName.empty());
            // These markers set points, not objects, and must not reach a built file as entities.
            // The layout compiler refuses "workplace" on an entity line for the same reason.
            for (const char* marker : {"workplace", "sodapoint", "coffeepoint", "toiletpoint"})
                EXPECT_NE(e.typeName, marker);
            EXPECT_FALSE(e.name.empty()) << e.typeName;
            EXPECT_TRUE(allNames.insert(e.name).second) << e.name << " twice";
            // Yaws are multiples of 90, so the facing lies along one axis and its squared length
            // can be compared with 1 exactly.
            EXPECT_EQ(e.facing.x * e.facing.x + e.facing.y * e.facing.y + e.facing.z * e.facing.z,
                      1.0f)
                << e.name;
            EXPECT_GE(e.health, 0.0f) << e.name;
        }
        for (const STFloorTriggerRecord& t : file.triggers)
        {
            EXPECT_TRUE(triggerNames.insert(t.name).second) << t.name;
            // The same least width of 5 that the compiler demands of a trigger line, checked here
            // on x and z in the finished file.
            EXPECT_GE(t.size.x, 5.0f) << t.name;
            EXPECT_GE(t.size.z, 5.0f) << t.name;
        }
    }
}

TEST_F(CommittedLayouts, EveryLiftsDoorwayOpensOntoItsLobby)
{
    ASSERT_TRUE(s_Loaded) << s_Error;
    // The lift's doorway is on its model's +z side; the game turns a model's +z to
    // (sin y, 0, cos y) of its rotation. A step past the cabin's half depth out of the doorway
    // is open floor, the same step out of its back is not.
    constexpr float STEP = 56.0f;
    // The same conversion from position to cell as in the walkable-cell test.
    auto cellAt = [](const STFloorLayout& layout, float x, float z)
    { return layout.Cell(static_cast<int>((x + 336) / 16), static_cast<int>((z + 336) / 16)); };
    // Counted so that the test cannot pass by finding no lifts at all.
    int lifts = 0;
    for (int i = 0; i < FLOOR_LAYOUT_COUNT; ++i)
    {
        const STFloorFile file = MakeFloorFile(s_Layouts[i]);
        for (const STFloorEntityRecord& e : file.entities)
        {
            if (e.typeName != "lift")
                continue;
            ++lifts;
            // The rotation is in radians. A lift at (272, -112) turned by -90 degrees has its
            // doorway toward -x: the front probe is at x = 216 in column 34, the back probe at x =
            // 328 in column 41, outside the ring.
            const float dx = std::sin(e.rotation.y), dz = std::cos(e.rotation.y);
            // Sine and cosine of a float angle miss 0 by a tiny amount, hence the tolerance. The
            // facing and the rotation are stored separately and must agree.
            EXPECT_NEAR(e.facing.x, dx, 1e-5f) << e.name;
            EXPECT_NEAR(e.facing.z, dz, 1e-5f) << e.name;
            const char front =
                cellAt(s_Layouts[i], e.position.x + dx * STEP, e.position.z + dz * STEP);
            const char back =
                cellAt(s_Layouts[i], e.position.x - dx * STEP, e.position.z - dz * STEP);
            // Being walkable is not enough for the front: an 'L' cell is turned down as well, so
            // the step has to end on other floor.
            EXPECT_TRUE(IsWalkableGlyph(front) && front != 'L')
                << e.name << " opens onto '" << front << "'";
            EXPECT_FALSE(IsWalkableGlyph(back)) << e.name << " backs onto '" << back << "'";
        }
    }
    EXPECT_EQ(lifts, 14); // two on every storey below the roof
}
