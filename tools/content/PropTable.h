// The prop table (data/props.txt): the palette of named flat colours and one row per prop type
// name with its recipe, size, colours, collision kind, footprint and named sub-meshes. Read by
// the "props" content family and by the tests that check what it made.
#pragma once

#include "floor/Tile.h"

#include <string>
#include <vector>

// What "<name>_col.obj" holds, by the row's collision column.
enum class EPropCollision
{
    None,     // "-": no collision mesh
    Box,      // "box": a closed box of the size, faces outward
    Wall,     // "wall": the upright faces of an inner wall, both sides
    Outer,    // "outer": an exterior piece, its +z face and its ends
    Opening,  // "opening": a wall around the recipe's opening, upright faces only
    Floor,    // "floor": the upward top face
    Stairs,   // "stairs": the stairwell's enclosure, upright faces, and the treads
    Lift,     // "lift": the cabin's walls around its door, upright faces
    Hinged,   // "hinged": a door leaf, a closed box from its hinge at the origin along +x
    Fixtures, // "fixtures": the upright faces of the fittings the recipe places about its
              // origin in a room (the toilet block's cabins, partition, bowls and basin)
};

struct STPropColour
{
    std::string name;
    unsigned char rgb[3] = {};
};

struct STPropRow
{
    std::string name;
    std::string recipe;
    float size[3] = {};       // length x, height y, depth z
    std::vector<int> colours; // places in the palette
    EPropCollision collision = EPropCollision::None;
    int footprint[2] = {}; // width x, depth z; zero without a footprint
    std::vector<std::string> meshes;
    int line = 0;

    bool HasFootprint() const { return footprint[0] > 0; }
};

struct STPropTable
{
    std::vector<STPropColour> palette;
    std::vector<STPropRow> rows;

    const STPropRow* Find(const std::string& name) const;
    int FindColour(const std::string& name) const; // -1 when not in the palette
};

// The largest palette: its cells fill one 8 x 8 texture.
constexpr int PROP_PALETTE_MAX = 64;
// Footprint extents are whole cells of the floor grid.
constexpr int PROP_CELL = int(CTile::SIZE);

// Reads the table; false with *why (naming the file and line) when it cannot be read or a row
// is wrong.
bool ReadPropTable(const std::string& path, STPropTable* table, std::string* why);

const char* PropCollisionName(EPropCollision collision);
