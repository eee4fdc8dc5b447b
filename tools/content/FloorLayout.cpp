// The floor-layout compiler: parses a layout, checks it against the rules of the floor files
// and expands its grid into wall, exterior and floor pieces (see FloorLayout.h).
#include "FloorLayout.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <set>
#include <sstream>

namespace
{

// Compiles one floor's text into a list of named entities and triggers. Compile reads the lines
// once: grid rows and triggers go to the layout, while placed objects and name requests wait in
// members. When the whole text has parsed, CheckGrid verifies the glyphs, and then slabs, exterior
// ring and inner walls are generated as pieces, in that order. ApplyNames gives the requested
// names to pieces, and NameUnnamed joins pieces and placed objects and makes the names still
// lacking. The first failure stops the work, and its message is the one returned.
constexpr int RING_LOW = 1;
constexpr int RING_HIGH = FLOOR_GRID_CELLS - 2;
// The exterior runs along the centre line of the ring cells; its corner posts fill the notch
// where two sides' pieces cross.
constexpr float RING_LINE = 312.0f;
// The centres of cells 1 and 40 lie at -312 and 312, so 39 steps span 624 units and a cell
// measures 16. The posts stand 4 units further out than that line.
constexpr float CORNER_POST = 316.0f;
// Pieces of the wall runs and the exterior.
constexpr int SHORT_PIECE_CELLS = 2;
constexpr int LONG_PIECE_CELLS = 4;
// Floor slabs cover 4 x 4 cells, from the ring's outer edge (cells 1 to 40).
constexpr int SLAB_CELLS = 4;
// Cells 1 to 40 make 40 / 4 = 10 slabs along each axis. The count must stay a multiple of 4,
// because the division drops a remainder and would leave a strip without floor.
constexpr int SLAB_COUNT = (RING_HIGH - RING_LOW + 1) / SLAB_CELLS;
// Height of a desk top, where the station's computer stands.
constexpr float DESK_TOP = 15.0f;
constexpr float MIN_TRIGGER_SIZE = 5.0f;
constexpr size_t MAX_NAME = 255;

const char* const POINT_MARKERS[] = {"workplace", "sodapoint", "coffeepoint", "toiletpoint"};

// A door's leaf runs from its hinge, at the model's origin, along its local +x across the
// opening: the hinge stands half a leaf before the opening's centre.
constexpr float DOOR_LEAF_LENGTH = 32.0f;

// Moves a door placed at its opening's centre onto its hinge. Yaw 0 runs the leaf along +x,
// yaw 90 along -z.
void PlaceByHinge(STLayoutEntity& door, bool horizontal)
{
    // The shift is 16 units: an opening centred at x = 40 in a horizontal wall puts the hinge at x
    // = 24. In a vertical wall the hinge goes to the larger z, since the leaf then runs toward -z.
    if (horizontal)
        door.position[0] -= DOOR_LEAF_LENGTH / 2;
    else
        door.position[2] += DOOR_LEAF_LENGTH / 2;
}

bool IsRingGlyph(char c)
{
    return c == '#' || c == 'o' || c == 'b' || c == 'E' || c == 'R' || c == '+';
}

bool IsExteriorFeature(char c)
{
    return c == 'o' || c == 'b' || c == 'E';
}

// Doors and server entrances count as wall, so a run of wall cells continues through them and
// AddRun can fit the opening into it.
bool IsWallGlyph(char c)
{
    return c == 'W' || c == 'V' || c == 'U' || c == 'g' || c == 'D' || c == 'd' || c == 'S';
}

bool IsFeature(char c)
{
    return c == 'D' || c == 'd' || c == 'S';
}

bool IsKnownGlyph(char c)
{
    return c == ' ' || IsWalkableGlyph(c) || IsRingGlyph(c) || IsWallGlyph(c);
}

bool IsRingCell(int column, int row)
{
    const bool onRingColumn = column == RING_LOW || column == RING_HIGH;
    const bool onRingRow = row == RING_LOW || row == RING_HIGH;
    const bool insideColumns = column >= RING_LOW && column <= RING_HIGH;
    const bool insideRows = row >= RING_LOW && row <= RING_HIGH;
    return (onRingColumn && insideRows) || (onRingRow && insideColumns);
}

bool IsInterior(int column, int row)
{
    return column > RING_LOW && column < RING_HIGH && row > RING_LOW && row < RING_HIGH;
}

// A piece the grid made, with the cells a `name` line can address it by.
struct STPiece
{
    STLayoutEntity entity;
    // Stays empty for floor slabs, which a `name` line therefore cannot address.
    std::vector<std::pair<int, int>> cells;
    int namePriority = 1; // the door leaf wins over its frame
};

class CLayoutCompiler
{
  public:
    CLayoutCompiler(const std::string& fileName, const std::string& prefix, STFloorLayout* layout)
        : m_File(fileName), m_Prefix(prefix), m_Layout(layout)
    {
    }

    bool Compile(const std::string& text, std::string* pError);

  private:
    // Keeps the first message and ignores later ones. It returns false so that callers can record
    // the error and leave in one statement.
    bool Fail(int line, const std::string& reason)
    {
        if (m_Error.empty())
            m_Error = m_File + ":" + std::to_string(line) + ": " + reason;
        return false;
    }

    bool ParseLine(const std::vector<std::string>& tokens, int line);
    bool ParseEntity(const std::vector<std::string>& tokens, int line);
    bool ParseStation(const std::vector<std::string>& tokens, int line);
    bool ParseTrigger(const std::vector<std::string>& tokens, int line);
    bool ParseName(const std::vector<std::string>& tokens, int line);
    bool Number(const std::string& token, int line, float* value);
    bool Yaw(const std::string& token, int line, int* yaw);
    bool CheckName(const std::string& name, int line, const char* what);

    bool CheckGrid();
    void AddSlabs();
    bool AddRing();
    bool AddRingSide(int side);
    bool AddInnerWalls();
    bool AddRun(bool horizontal, int fixed, int first, int last, bool extendLow, bool extendHigh);
    void AddRunPieces(bool horizontal, int fixed, char material, int lowNode, int highNode,
                      int firstCell, int lastCell);
    void AddPiece(const std::string& type, bool horizontal, int fixed, float along, float length,
                  int priority = 1);
    bool ApplyNames();
    bool NameUnnamed();

    std::string m_File;
    std::string m_Prefix;
    STFloorLayout* m_Layout;
    std::string m_Error;
    // Line of the word `grid`. The text lists the northmost row first, so row r stands on line
    // m_GridLine + 1 + (41 - r): row 41 directly below `grid`, row 0 on the 42nd line after it.
    int m_GridLine = 0;
    std::vector<STPiece> m_Pieces;
    std::vector<STLayoutEntity> m_Placed;
    struct STNameRequest
    {
        int column, row;
        std::string name;
        int line;
    };
    std::vector<STNameRequest> m_NameRequests;
    std::map<std::string, int> m_Names; // explicit entity names and their lines
    std::map<std::string, int> m_TriggerNames;
};

bool CLayoutCompiler::Number(const std::string& token, int line, float* value)
{
    // strtof stops at the first character it cannot use, so "12a" leaves end on the a and is
    // refused. The finite test refuses "nan", "inf" and numbers too large for a float. On failure
    // *value keeps its old content.
    char* end = nullptr;
    const float v = std::strtof(token.c_str(), &end);
    if (token.empty() || *end != '\0' || !std::isfinite(v))
        return Fail(line, "\"" + token + "\" is not a number");
    *value = v;
    return true;
}

// Accepts whole multiples of 90 in either direction and stores them as 0 to 270: -90 becomes 270
// and 450 becomes 90. A fraction such as 90.5 fails, because the truncated value no longer
// matches.
bool CLayoutCompiler::Yaw(const std::string& token, int line, int* yaw)
{
    float v = 0;
    if (!Number(token, line, &v))
        return false;
    const int degrees = static_cast<int>(v);
    if (static_cast<float>(degrees) != v || degrees % 90 != 0)
        return Fail(line, "yaw " + token +
                              " is not a multiple of 90 degrees (the facing must "
                              "stay an exact unit vector)");
    *yaw = ((degrees % 360) + 360) % 360;
    return true;
}

bool CLayoutCompiler::CheckName(const std::string& name, int line, const char* what)
{
    if (name.empty())
        return Fail(line, std::string("empty ") + what);
    if (name.size() > MAX_NAME)
        return Fail(line, std::string(what) + " longer than 255 bytes");
    return true;
}

bool CLayoutCompiler::ParseEntity(const std::vector<std::string>& tokens, int line)
{
    if (tokens.size() != 7 && tokens.size() != 8)
        return Fail(line, "entity needs: type name x y z yaw [health]");
    STLayoutEntity e;
    e.type = tokens[1];
    // "-" stands for no name, and NameUnnamed makes one later. The placeholder is needed because
    // the tokens are read by position.
    e.name = tokens[2] == "-" ? "" : tokens[2];
    e.line = line;
    if (!CheckName(e.type, line, "type name"))
        return false;
    for (const char* marker : POINT_MARKERS)
    {
        if (e.type == marker)
            return Fail(line, "\"" + e.type +
                                  "\" is a point marker: it creates nothing and is lost on save");
    }
    if (!e.name.empty() && !CheckName(e.name, line, "name"))
        return false;
    for (int i = 0; i < 3; ++i)
    {
        if (!Number(tokens[3 + i], line, &e.position[i]))
            return false;
    }
    if (!Yaw(tokens[6], line, &e.yawDegrees))
        return false;
    if (tokens.size() == 8)
    {
        if (!Number(tokens[7], line, &e.health))
            return false;
        if (e.health < 0.0f)
            return Fail(line, "health " + tokens[7] + " is below 0");
    }
    m_Placed.push_back(e);
    return true;
}

// Places three entities from one line. x and z are the desk's position and yaw is the direction in
// which the seated worker looks, so the chair takes it unchanged while desk and computer are
// turned by 180 degrees.
bool CLayoutCompiler::ParseStation(const std::vector<std::string>& tokens, int line)
{
    if (tokens.size() < 7 || tokens.size() > 9)
        return Fail(line, "station needs: desk computer chair x z yaw [computer name] [chair "
                          "name]");
    float x = 0, z = 0;
    int yaw = 0;
    if (!Number(tokens[4], line, &x) || !Number(tokens[5], line, &z) || !Yaw(tokens[6], line, &yaw))
        return false;
    // f is (sin, 0, cos) of the yaw, so `place` rotates offsets with exact factors of 0, 1 and -1.
    // At yaw 90 the chair's offset (-8, -16) becomes -16 in world x and +8 in world z.
    const std::array<float, 3> f = FacingFromYaw(yaw);
    // Local x runs along the desk, local z toward the seated worker's view.
    auto place = [&](float lx, float lz, float* wx, float* wz)
    {
        *wx = x + lx * f[2] + lz * f[0];
        *wz = z - lx * f[0] + lz * f[2];
    };
    STLayoutEntity desk, computer, chair;
    desk.type = tokens[1];
    desk.position = {x, 0.0f, z};
    // Furniture fronts (+z) face their user: the desk and the computer look at the seat.
    desk.yawDegrees = (yaw + 180) % 360;
    computer.type = tokens[2];
    computer.yawDegrees = (yaw + 180) % 360;
    chair.type = tokens[3];
    chair.yawDegrees = yaw;
    // The computer stands half a cell to one side of the desk's position, and the chair one cell
    // behind the computer. A desk at x 0, z 8 with yaw 0 puts them at (-8, 8) and (-8, -8).
    place(-8, 0, &computer.position[0], &computer.position[2]);
    computer.position[1] = DESK_TOP;
    place(-8, -16, &chair.position[0], &chair.position[2]);
    if (tokens.size() > 7 && tokens[7] != "-")
        computer.name = tokens[7];
    if (tokens.size() > 8 && tokens[8] != "-")
        chair.name = tokens[8];
    // fmod gives 0 when the distance from the first cell's centre is a whole number of cells, for
    // negative distances too. At yaw 0 this means that the desk's x lies on a cell edge and its z
    // on a cell centre.
    for (const STLayoutEntity* e : {&computer, &chair})
    {
        const float cx = std::fmod(e->position[0] - FLOOR_GRID_FIRST_CENTRE, FLOOR_CELL_SIZE);
        const float cz = std::fmod(e->position[2] - FLOOR_GRID_FIRST_CENTRE, FLOOR_CELL_SIZE);
        if (cx != 0.0f || cz != 0.0f)
            return Fail(line, "the station's " + e->type +
                                  " is not on a cell centre (the workplace needs the computer "
                                  "and its seat on cells)");
    }
    for (STLayoutEntity* e : {&desk, &computer, &chair})
    {
        e->line = line;
        if (!CheckName(e->type, line, "type name") ||
            (!e->name.empty() && !CheckName(e->name, line, "name")))
            return false;
        m_Placed.push_back(*e);
    }
    return true;
}

bool CLayoutCompiler::ParseTrigger(const std::vector<std::string>& tokens, int line)
{
    if (tokens.size() != 8)
        return Fail(line, "trigger needs: name x y z sizex sizey sizez");
    STLayoutTrigger t;
    t.name = tokens[1];
    t.line = line;
    if (!CheckName(t.name, line, "trigger name"))
        return false;
    for (int i = 0; i < 3; ++i)
    {
        if (!Number(tokens[2 + i], line, &t.centre[i]) || !Number(tokens[5 + i], line, &t.size[i]))
            return false;
    }
    if (t.size[0] < MIN_TRIGGER_SIZE || t.size[2] < MIN_TRIGGER_SIZE)
        return Fail(line, "trigger " + t.name + " is narrower than 5 in x or z");
    if (t.size[1] < 0.0f)
        return Fail(line, "trigger " + t.name + " has a negative height");
    const auto [it, added] = m_TriggerNames.emplace(t.name, line);
    if (!added)
        return Fail(line, "trigger " + t.name + " is already placed on line " +
                              std::to_string(it->second));
    // Triggers need nothing from the grid and go directly into the result; Compile clears them
    // again if a later step fails.
    m_Layout->triggers.push_back(t);
    return true;
}

// Stores the request for ApplyNames, since the pieces do not exist until the grid has been
// expanded; the line may stand before or after the grid. Rows count from the bottom of the text,
// as in Cell.
bool CLayoutCompiler::ParseName(const std::vector<std::string>& tokens, int line)
{
    if (tokens.size() != 4)
        return Fail(line, "name needs: column row name");
    float c = 0, r = 0;
    if (!Number(tokens[1], line, &c) || !Number(tokens[2], line, &r))
        return false;
    if (c < 0 || r < 0 || c >= FLOOR_GRID_CELLS || r >= FLOOR_GRID_CELLS || c != std::floor(c) ||
        r != std::floor(r))
        return Fail(line, "cell " + tokens[1] + " " + tokens[2] + " is outside the grid");
    if (!CheckName(tokens[3], line, "name"))
        return false;
    m_NameRequests.push_back({static_cast<int>(c), static_cast<int>(r), tokens[3], line});
    return true;
}

bool CLayoutCompiler::ParseLine(const std::vector<std::string>& tokens, int line)
{
    const std::string& word = tokens[0];
    if (word == "entity")
        return ParseEntity(tokens, line);
    if (word == "station")
        return ParseStation(tokens, line);
    if (word == "trigger")
        return ParseTrigger(tokens, line);
    if (word == "name")
        return ParseName(tokens, line);
    return Fail(line, "unknown line \"" + word + "\"");
}

// Divides the grid into three zones: the ring, the interior, and the one-cell margin around the
// ring, which has to stay blank. AddRingSide and AddInnerWalls build on this, for example on a
// side beginning and ending with '+'.
bool CLayoutCompiler::CheckGrid()
{
    if (m_Layout->grid.size() != FLOOR_GRID_CELLS)
        return Fail(m_GridLine, "the layout has no grid of 42 rows");
    for (int row = 0; row < FLOOR_GRID_CELLS; ++row)
    {
        const int line = m_GridLine + 1 + (FLOOR_GRID_CELLS - 1 - row);
        for (int column = 0; column < FLOOR_GRID_CELLS; ++column)
        {
            const char c = m_Layout->Cell(column, row);
            const std::string where = " at column " + std::to_string(column);
            if (!IsKnownGlyph(c))
                return Fail(line, std::string("unknown glyph '") + c + "'" + where);
            const bool corner = (column == RING_LOW || column == RING_HIGH) &&
                                (row == RING_LOW || row == RING_HIGH);
            if (IsRingCell(column, row))
            {
                if (!IsRingGlyph(c) || (corner != (c == '+')))
                    return Fail(line, std::string("'") + c + "'" + where +
                                          ": the ring holds exterior glyphs, '+' at its corners");
            }
            else if (IsInterior(column, row))
            {
                if (IsRingGlyph(c) || c == ' ')
                    return Fail(line, std::string("'") + c + "'" + where + " inside the building");
            }
            else if (c != ' ')
                return Fail(line, std::string("'") + c + "'" + where + " outside the ring");
        }
    }
    return true;
}

void CLayoutCompiler::AddSlabs()
{
    for (int bz = 0; bz < SLAB_COUNT; ++bz)
    {
        for (int bx = 0; bx < SLAB_COUNT; ++bx)
        {
            int carpet = 0, plain = 0, any = 0;
            for (int dz = 0; dz < SLAB_CELLS; ++dz)
            {
                for (int dx = 0; dx < SLAB_CELLS; ++dx)
                {
                    const char c = m_Layout->Cell(RING_LOW + bx * SLAB_CELLS + dx,
                                                  RING_LOW + bz * SLAB_CELLS + dz);
                    // Only ',' and '.' cells vote on the surface; walls and other glyphs abstain.
                    // Six ',' against five '.' give carpet, and a tie gives floor.
                    carpet += c == ',';
                    plain += c == '.';
                    any += c != ' ';
                }
            }
            if (any == 0)
                continue;
            STPiece p;
            p.entity.type = carpet > plain ? "carpet" : "floor";
            // CellCentre minus 8 is the block's low edge, and half of its 64 units leads to the
            // middle: the first slab is centred on -312 - 8 + 32 = -288.
            const float half = SLAB_CELLS * FLOOR_CELL_SIZE / 2.0f;
            p.entity.position = {CellCentre(RING_LOW + bx * SLAB_CELLS) - 8.0f + half, 0.0f,
                                 CellCentre(RING_LOW + bz * SLAB_CELLS) - 8.0f + half};
            m_Pieces.push_back(p);
        }
    }
}

// Sides: 0 south, 1 east, 2 north, 3 west. Each piece's local +z faces into the building.
bool CLayoutCompiler::AddRingSide(int side)
{
    // Walks the side from cell 1 to cell 40, collecting plain cells until an opening or the end,
    // then cuts the collected stretch into two-cell pieces. The index i is a column on the south
    // and north sides and a row on the east and west sides.
    const bool horizontal = side == 0 || side == 2;
    auto cellOf = [&](int i)
    {
        switch (side)
        {
        case 0:
            return std::make_pair(i, RING_LOW);
        case 1:
            return std::make_pair(RING_HIGH, i);
        case 2:
            return std::make_pair(i, RING_HIGH);
        default:
            return std::make_pair(RING_LOW, i);
        }
    };
    // Indexed by side: 270 on the east side faces -x and 90 on the west side faces +x, both
    // inward.
    static const int YAWS[4] = {0, 270, 180, 90};
    const float line = (side == 0 || side == 3) ? -RING_LINE : RING_LINE;
    const int lineNumber =
        m_GridLine + 1 + (FLOOR_GRID_CELLS - 1 - (side == 2 ? RING_HIGH : RING_LOW));
    auto glyph = [&](int i)
    {
        const auto c = cellOf(i);
        return m_Layout->Cell(c.first, c.second);
    };
    auto emit = [&](const std::string& type, int firstCell)
    {
        STPiece p;
        p.entity.type = type;
        p.entity.yawDegrees = YAWS[side];
        // A piece spans two cells, so its middle is the edge between them: cells 1 and 2 put it at
        // -312 + 8 = -304.
        const float along = CellCentre(firstCell) + 8.0f;
        p.entity.position = horizontal ? std::array<float, 3>{along, 0.0f, line}
                                       : std::array<float, 3>{line, 0.0f, along};
        p.cells = {cellOf(firstCell), cellOf(firstCell + 1)};
        m_Pieces.push_back(p);
    };
    // Covers the plain cells from first to last. An empty stretch is accepted, as it occurs
    // between two openings side by side.
    auto flushPlain = [&](int first, int last)
    {
        if (first > last)
            return true;
        const int n = last - first + 1;
        char kind = 0;
        for (int i = first; i <= last; ++i)
        {
            const char c = glyph(i);
            // A corner has no material of its own and takes that of the rest of its stretch.
            if (c == '+')
                continue;
            if (kind != 0 && c != kind)
                return Fail(lineNumber, "exterior walls and parapet mixed in one stretch");
            kind = c;
        }
        // This also refuses an opening directly beside a corner, because the corner cell would
        // then be a stretch of one.
        if (n == 1)
            return Fail(lineNumber, "a single exterior wall cell between two openings (pieces "
                                    "are two cells long)");
        const std::string type = kind == 'R' ? "roofwall" : "exteriorwall";
        for (int i = 0; i + SHORT_PIECE_CELLS <= n; i += SHORT_PIECE_CELLS)
            emit(type, first + i);
        // An odd stretch ends with a piece that overlaps the one before it by a cell: cells 1 to 5
        // get pieces starting at 1, 3 and 4.
        if (n % SHORT_PIECE_CELLS != 0)
            emit(type, last - 1);
        return true;
    };
    int plainStart = RING_LOW;
    for (int i = RING_LOW; i <= RING_HIGH;)
    {
        const char c = glyph(i);
        if (!IsExteriorFeature(c))
        {
            ++i;
            continue;
        }
        // Openings are read in pairs, so four 'o' in a row make two windows, while three fail at
        // the last one.
        if (i + 1 > RING_HIGH || glyph(i + 1) != c)
            return Fail(lineNumber,
                        std::string("'") + c + "' is a two-cell exterior piece: write it twice");
        if (!flushPlain(plainStart, i - 1))
            return false;
        emit(c == 'o' ? "exteriorwindow" : c == 'b' ? "blockablewindow" : "exteriordoor", i);
        i += 2;
        plainStart = i;
    }
    return flushPlain(plainStart, RING_HIGH);
}

bool CLayoutCompiler::AddRing()
{
    for (int side = 0; side < 4; ++side)
    {
        if (!AddRingSide(side))
            return false;
    }
    bool roof = false;
    for (int i = RING_LOW; i <= RING_HIGH; ++i)
        roof = roof || m_Layout->Cell(i, RING_LOW) == 'R' || m_Layout->Cell(i, RING_HIGH) == 'R';
    for (int i = 0; i < 4; ++i)
    {
        STPiece p;
        p.entity.type = roof ? "corner_ext2" : "corner_ext";
        p.entity.position = {(i & 1) ? CORNER_POST : -CORNER_POST, 0.0f,
                             (i & 2) ? CORNER_POST : -CORNER_POST};
        const int column = (i & 1) ? RING_HIGH : RING_LOW, row = (i & 2) ? RING_HIGH : RING_LOW;
        p.cells = {{column, row}};
        m_Pieces.push_back(p);
    }
    return true;
}

void CLayoutCompiler::AddPiece(const std::string& type, bool horizontal, int fixed, float along,
                               float length, int priority)
{
    STPiece p;
    p.entity.type = type;
    p.entity.yawDegrees = horizontal ? 0 : 90;
    const float fixedCoordinate = CellCentre(fixed);
    p.entity.position = horizontal ? std::array<float, 3>{along, 0.0f, fixedCoordinate}
                                   : std::array<float, 3>{fixedCoordinate, 0.0f, along};
    p.namePriority = priority;
    // Claims the cells whose centres lie strictly inside the piece. A two-cell piece from the
    // centre of cell 5 to the centre of cell 7 claims cell 6 alone, not the two it ends on.
    for (int i = 0; i < FLOOR_GRID_CELLS; ++i)
    {
        const float centre = CellCentre(i);
        if (centre > along - length / 2 && centre < along + length / 2)
            p.cells.push_back(horizontal ? std::make_pair(i, fixed) : std::make_pair(fixed, i));
    }
    m_Pieces.push_back(p);
}

// Pieces along one stretch of one material, from node to node (cell centres).
void CLayoutCompiler::AddRunPieces(bool horizontal, int fixed, char material, int lowNode,
                                   int highNode, int, int)
{
    // Walls run from cell centre to cell centre, so that two walls meeting in a junction cell
    // share its centre. Nodes 5 and 12 are seven steps apart, which is 112 units, although eight
    // cells are involved.
    const float low = CellCentre(lowNode), high = CellCentre(highNode);
    const float length = high - low;
    if (length <= 0.0f)
        return;
    const float shortLength = SHORT_PIECE_CELLS * FLOOR_CELL_SIZE;
    const float longLength = LONG_PIECE_CELLS * FLOOR_CELL_SIZE;
    const std::string shortType = material == 'V'   ? "wallx2_2"
                                  : material == 'U' ? "wallx2_3"
                                  : material == 'g' ? "crystalwall"
                                                    : "wallx2_1";
    if (length < shortLength)
    {
        // One cell long: a one-cell piece from node to node, so that nothing pokes past a
        // junction into the room beyond; it claims both node cells, as a two-cell piece
        // would. Glass has no one-cell piece: a two-cell one reaches half a cell past each end.
        const char* oneCellType = material == 'g'   ? shortType.c_str()
                                  : material == 'V' ? "wallx1_2"
                                  : material == 'U' ? "wallx1_3"
                                                    : "wallx1_1";
        // The length passed is 32 although the stretch measures 16. AddPiece uses it just to work
        // out the claimed cells, and the larger value makes the claim reach both nodes.
        AddPiece(oneCellType, horizontal, fixed, (low + high) / 2, shortLength);
        return;
    }
    float at = low;
    // Only 'W' has a four-cell piece. A stretch of 112 units takes one wallbig of 64 and one short
    // piece of 32, which leaves 16 for the closing step.
    if (material == 'W')
    {
        while (high - at >= longLength)
        {
            AddPiece("wallbig", horizontal, fixed, at + longLength / 2, longLength);
            at += longLength;
        }
    }
    while (high - at >= shortLength)
    {
        AddPiece(shortType, horizontal, fixed, at + shortLength / 2, shortLength);
        at += shortLength;
    }
    // The remainder is half a short piece, so the last one is aligned to the end and overlaps its
    // predecessor by 16 units instead of sticking out past the node.
    if (high - at > 0.0f)
        AddPiece(shortType, horizontal, fixed, high - shortLength / 2, shortLength);
}

bool CLayoutCompiler::AddRun(bool horizontal, int fixed, int first, int last, bool extendLow,
                             bool extendHigh)
{
    auto glyph = [&](int i)
    { return horizontal ? m_Layout->Cell(i, fixed) : m_Layout->Cell(fixed, i); };
    const int lineNumber = m_GridLine + 1 + (FLOOR_GRID_CELLS - 1 - (horizontal ? fixed : first));
    // Next to the ring the run is lengthened to the ring cell's centre, so that the wall meets the
    // exterior line without a gap.
    const int lowNode = extendLow ? first - 1 : first;
    const int highNode = extendHigh ? last + 1 : last;
    // Features take the two half-spans beside them.
    std::vector<bool> featureSpan(FLOOR_GRID_CELLS, false); // span (k, k + 1) by k
    for (int i = first; i <= last; ++i)
    {
        if (!IsFeature(glyph(i)))
            continue;
        // The opening takes the wall from centre i - 1 to centre i + 1, so both nodes must belong
        // to the run and neither may hold another opening. A door in cell 2 with wall in cell 3
        // passes, since the ring cell serves as its other neighbour.
        if (i - 1 < lowNode || i + 1 > highNode || IsFeature(glyph(i - 1)) ||
            IsFeature(glyph(i + 1)))
            return Fail(lineNumber, std::string("'") + glyph(i) + "' at cell " + std::to_string(i) +
                                        " needs a wall cell on both sides along its wall");
        featureSpan[i - 1] = featureSpan[i] = true;
        const float centre = CellCentre(i);
        if (glyph(i) == 'D' || glyph(i) == 'd')
        {
            AddPiece("doorframe", horizontal, fixed, centre, SHORT_PIECE_CELLS * FLOOR_CELL_SIZE);
            AddPiece(glyph(i) == 'D' ? "door" : "doorroof", horizontal, fixed, centre,
                     FLOOR_CELL_SIZE, 2);
            // The door is the piece just appended. It is moved after AddPiece, so its claimed cell
            // still follows from the opening's centre and not from the hinge.
            PlaceByHinge(m_Pieces.back().entity, horizontal);
        }
        else
            AddPiece("serverentrance", horizontal, fixed, centre,
                     SHORT_PIECE_CELLS * FLOOR_CELL_SIZE);
    }
    // The plain spans, merged by material.
    int stretchStart = -1;
    char stretchMaterial = 0;
    // The loop goes one step past the last span: at highNode the material is 0, which ends and
    // flushes the final stretch.
    for (int k = lowNode; k <= highNode; ++k)
    {
        char material = 0;
        // A span takes the material of its lower cell, so "WWVV" in cells 5 to 8 gives W from node
        // 5 to 7 and V from 7 to 8. A span that starts in the ring has no wall glyph there and
        // borrows that of the first cell.
        if (k < highNode && !featureSpan[k])
            material = (k < first) ? glyph(first) : glyph(k);
        if (material != stretchMaterial)
        {
            if (stretchMaterial != 0)
                AddRunPieces(horizontal, fixed, stretchMaterial, stretchStart, k, 0, 0);
            stretchMaterial = material;
            stretchStart = k;
        }
    }
    return true;
}

bool CLayoutCompiler::AddInnerWalls()
{
    // Indexed by column, then row. Value 1 marks a cell used by a horizontal run and 2 by a
    // vertical one, so 3 means that two runs share it.
    std::vector<std::vector<int>> covered(FLOOR_GRID_CELLS, std::vector<int>(FLOOR_GRID_CELLS, 0));
    for (int pass = 0; pass < 2; ++pass)
    {
        const bool horizontal = pass == 0;
        for (int fixed = RING_LOW + 1; fixed < RING_HIGH; ++fixed)
        {
            auto glyph = [&](int i)
            { return horizontal ? m_Layout->Cell(i, fixed) : m_Layout->Cell(fixed, i); };
            for (int i = RING_LOW + 1; i < RING_HIGH;)
            {
                if (!IsWallGlyph(glyph(i)))
                {
                    ++i;
                    continue;
                }
                int j = i;
                while (j + 1 < RING_HIGH && IsWallGlyph(glyph(j + 1)))
                    ++j;
                const bool extendLow = i - 1 == RING_LOW;
                const bool extendHigh = j + 1 == RING_HIGH;
                // A single cell is skipped, because it may be the cross-section of a wall running
                // the other way; the check after both passes catches the cells no run has used.
                // Beside the ring a single cell counts, as the extension gives it a length.
                if (j > i || extendLow || extendHigh)
                {
                    if (!AddRun(horizontal, fixed, i, j, extendLow, extendHigh))
                        return false;
                    for (int k = i; k <= j; ++k)
                    {
                        int& mark = horizontal ? covered[k][fixed] : covered[fixed][k];
                        mark |= horizontal ? 1 : 2;
                    }
                }
                i = j + 1;
            }
        }
    }
    for (int row = RING_LOW + 1; row < RING_HIGH; ++row)
    {
        for (int column = RING_LOW + 1; column < RING_HIGH; ++column)
        {
            const char c = m_Layout->Cell(column, row);
            const int line = m_GridLine + 1 + (FLOOR_GRID_CELLS - 1 - row);
            if (!IsWallGlyph(c))
                continue;
            if (covered[column][row] == 0)
                return Fail(line, "lone wall cell at column " + std::to_string(column));
            if (IsFeature(c) && covered[column][row] == 3)
                return Fail(line, std::string("'") + c + "' at column " + std::to_string(column) +
                                      " sits where two walls cross");
        }
    }
    return true;
}

bool CLayoutCompiler::ApplyNames()
{
    for (const STNameRequest& request : m_NameRequests)
    {
        STPiece* best = nullptr;
        for (STPiece& p : m_Pieces)
        {
            for (const auto& cell : p.cells)
            {
                // The strict comparison lets the earliest piece win a tie. An inner wall one cell
                // long also claims the ring cell it touches, but the ring's piece was made earlier
                // and gets the name.
                if (cell.first == request.column && cell.second == request.row &&
                    (!best || p.namePriority > best->namePriority))
                    best = &p;
            }
        }
        if (!best)
            return Fail(request.line, "no piece at cell " + std::to_string(request.column) + " " +
                                          std::to_string(request.row));
        if (!best->entity.name.empty())
            return Fail(request.line, "the " + best->entity.type +
                                          " at that cell is already "
                                          "named " +
                                          best->entity.name);
        best->entity.name = request.name;
        best->entity.line = request.line;
    }
    return true;
}

// Builds the final list, pieces first and placed entities after them, then names it in two passes.
// Explicit names are all registered before the first one is made, so a generated name gives way
// even to an explicit one further down the list.
bool CLayoutCompiler::NameUnnamed()
{
    std::vector<STLayoutEntity>& all = m_Layout->entities;
    for (const STPiece& p : m_Pieces)
        all.push_back(p.entity);
    all.insert(all.end(), m_Placed.begin(), m_Placed.end());
    for (const STLayoutEntity& e : all)
    {
        if (e.name.empty())
            continue;
        const auto [it, added] = m_Names.emplace(e.name, e.line);
        if (!added)
            return Fail(e.line, "name " + e.name + " is already used on line " +
                                    std::to_string(it->second));
    }
    std::map<std::string, int> counters;
    for (STLayoutEntity& e : all)
    {
        if (!e.name.empty())
            continue;
        // Numbers count per type in list order. With prefix "f3_" the first unnamed door becomes
        // f3_door_1, or f3_door_2 if the layout already uses f3_door_1. Adding a piece can
        // therefore renumber later ones of its type.
        std::string name;
        do
            name = m_Prefix + e.type + "_" + std::to_string(++counters[e.type]);
        while (m_Names.count(name) != 0);
        if (name.size() > MAX_NAME)
            return Fail(e.line, "the name made for a " + e.type + " is longer than 255 bytes");
        e.name = name;
        m_Names.emplace(name, e.line);
    }
    return true;
}

// Call it once per compiler object, because pieces, names and the error collect in members that
// are not reset.
bool CLayoutCompiler::Compile(const std::string& text, std::string* pError)
{
    std::istringstream in(text);
    std::string raw;
    int line = 0;
    enum
    {
        BEFORE,
        IN_GRID,
        AFTER
    } state = BEFORE;
    bool ok = true;
    while (ok && std::getline(in, raw))
    {
        ++line;
        // getline leaves the carriage return of a CRLF line end, which would make a grid row one
        // byte too long.
        if (!raw.empty() && raw.back() == '\r')
            raw.pop_back();
        // Rows are taken whole, before any splitting into words, because a blank is a cell here.
        // Comments and empty lines are refused between `grid` and `end`.
        if (state == IN_GRID)
        {
            if (raw == "end")
            {
                state = AFTER;
                if (m_Layout->grid.size() != FLOOR_GRID_CELLS)
                    ok = Fail(line, "the grid has " + std::to_string(m_Layout->grid.size()) +
                                        " rows, not 42");
                continue;
            }
            if (raw.size() != FLOOR_GRID_CELLS + 2 || raw.front() != '|' || raw.back() != '|')
                ok = Fail(line, "a grid row is 42 cells between two '|'");
            else if (m_Layout->grid.size() == FLOOR_GRID_CELLS)
                ok = Fail(line, "the grid has more than 42 rows");
            else
                m_Layout->grid.push_back(raw.substr(1, FLOOR_GRID_CELLS));
            continue;
        }
        std::istringstream words(raw);
        std::vector<std::string> tokens;
        std::string token;
        while (words >> token)
            tokens.push_back(token);
        if (tokens.empty() || tokens[0][0] == '#')
            continue;
        if (tokens[0] == "grid" && tokens.size() == 1)
        {
            if (state != BEFORE)
                ok = Fail(line, "a second grid");
            state = IN_GRID;
            m_GridLine = line;
            continue;
        }
        ok = ParseLine(tokens, line);
    }
    if (ok && state != AFTER)
        ok = Fail(line, state == BEFORE ? "the layout has no grid" : "the grid has no \"end\"");
    ok = ok && CheckGrid();
    if (ok)
    {
        AddSlabs();
        // The order matters: requests need the finished pieces, and generated names need the
        // requested ones in place. After a failure the remaining steps are skipped.
        ok = AddRing() && AddInnerWalls() && ApplyNames() && NameUnnamed();
    }
    if (!ok)
    {
        *pError = m_Error;
        // A failed layout hands out no entities or triggers, though the rows read so far stay in
        // its grid.
        m_Layout->entities.clear();
        m_Layout->triggers.clear();
    }
    return ok;
}

} // namespace

char STFloorLayout::Cell(int column, int row) const
{
    // A cell outside the grid reads as blank, and so does any cell while the grid is incomplete,
    // so callers need no range check.
    if (column < 0 || row < 0 || column >= FLOOR_GRID_CELLS || row >= FLOOR_GRID_CELLS ||
        grid.size() != FLOOR_GRID_CELLS)
        return ' ';
    return grid[FLOOR_GRID_CELLS - 1 - row][column];
}

bool IsWalkableGlyph(char glyph)
{
    return glyph == '.' || glyph == ',' || glyph == 'L' || glyph == 'T';
}

// The literal values avoid the rounding of sin and cos, which would leave a tiny cosine at 90
// degrees. Negative angles are normalised first, and an angle that is not a multiple of 90 falls
// to the default, +z.
std::array<float, 3> FacingFromYaw(int yawDegrees)
{
    switch (((yawDegrees % 360) + 360) % 360)
    {
    case 90:
        return {1.0f, 0.0f, 0.0f};
    case 180:
        return {0.0f, 0.0f, -1.0f};
    case 270:
        return {-1.0f, 0.0f, 0.0f};
    default:
        return {0.0f, 0.0f, 1.0f};
    }
}

// Normalises first, so the result is not negative: -90 counts as 270 degrees and gives about
// 4.712.
float RadiansFromYaw(int yawDegrees)
{
    constexpr float PI = 3.14159265358979f;
    return static_cast<float>(((yawDegrees % 360) + 360) % 360) * (PI / 180.0f);
}

// Serves columns (x) and rows (z) alike: cell 1 lies at -312 and cell 40 at 312.
float CellCentre(int index)
{
    return FLOOR_GRID_FIRST_CENTRE + FLOOR_CELL_SIZE * index;
}

// Starts from an empty layout, so nothing of an earlier compile survives in *pLayout. *pError is
// written on failure only.
bool CompileFloorLayout(const std::string& text, const std::string& fileName,
                        const std::string& namePrefix, STFloorLayout* pLayout, std::string* pError)
{
    *pLayout = STFloorLayout();
    CLayoutCompiler compiler(fileName, namePrefix, pLayout);
    return compiler.Compile(text, pError);
}
