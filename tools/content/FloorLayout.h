// The floor layouts: one text file per storey (data/floors/floorN.txt) that the floor family
// compiles into the records of a floor file. A layout holds a 42 x 42 grid of 16-unit cells
// (walls, exterior, floor or carpet, lift, stairs, doors), north (+z) on top and east (+x) to
// the right, and lines for the placed entities and the triggers. The compiler turns wall runs
// into wall pieces, covers the building with floor slabs, names every unnamed entity and
// refuses a layout that breaks a rule of the floor files, naming the file and the line.
//
// Grid glyphs (each grid line is written between two '|'):
//   ' ' outside (nothing)    '.' floor    ',' carpet    'L' lift shaft    'T' stairs
//   ring (rows and columns 1 and 40): '#' exterior wall, 'o' window, 'b' blockable window,
//       'E' exterior door (those three in pairs of cells), 'R' roof parapet, '+' corner post
//   inner walls on cell centres: 'W' plain, 'V' and 'U' the other two colours, 'g' glass;
//       'D' a door and its frame, 'd' the roof's door and its frame, 'S' a server entrance
//       (all inside a straight run)
// Lines:
//   entity <type> <name|-> <x> <y> <z> <yaw degrees, a multiple of 90> [health]
//   station <desk> <computer> <chair> <x> <z> <yaw> [computer name|-] [chair name|-]
//       a desk centred at (x, z), its computer on the worker's left half, both facing the seat,
//       and the chair on the seat cell in front (the seated worker faces along the yaw)
//   trigger <name> <x> <y> <z> <size x> <size y> <size z>
//   name <column> <row> <name>    names the piece the grid makes at that cell
//   '#' starts a comment line.
#pragma once

#include "floor/Tile.h"

#include <array>
#include <string>
#include <vector>

// The game's own grid (Tile.h): a floor file is compiled for it.
constexpr int FLOOR_GRID_CELLS = CTile::GRID_SIZE;
constexpr float FLOOR_CELL_SIZE = CTile::SIZE;
// Centre of cell 0 (column counts x, row counts z).
constexpr float FLOOR_GRID_FIRST_CENTRE = CTile::GRID_ORIGIN + CTile::SIZE / 2.0f;

struct STLayoutEntity
{
    std::string type;
    std::string name;
    std::array<float, 3> position{};
    int yawDegrees = 0; // 0, 90, 180 or 270
    float health = 100.0f;
    int line = 0; // layout line that placed it (0 for the grid's pieces)
};

struct STLayoutTrigger
{
    std::string name;
    std::array<float, 3> centre{};
    std::array<float, 3> size{};
    int line = 0;
};

struct STFloorLayout
{
    std::vector<std::string> grid; // FLOOR_GRID_CELLS rows, row 41 (north) first
    std::vector<STLayoutEntity> entities;
    std::vector<STLayoutTrigger> triggers;

    // The glyph of a cell by column and row (row 0 is the south edge).
    char Cell(int column, int row) const;
};

// Compiles a layout. `fileName` names the layout in messages and prefixes the names given to
// unnamed entities (with `namePrefix`, for example "f2_"). False with "file:line: reason".
bool CompileFloorLayout(const std::string& text, const std::string& fileName,
                        const std::string& namePrefix, STFloorLayout* pLayout, std::string* pError);

// True for the glyphs a character walks on.
bool IsWalkableGlyph(char glyph);

// Yaw in degrees to the unit facing (sin, 0, cos) and the rotation about y in radians.
std::array<float, 3> FacingFromYaw(int yawDegrees);
float RadiansFromYaw(int yawDegrees);

// Centre of a cell in world units.
float CellCentre(int index);
