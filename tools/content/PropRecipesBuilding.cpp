// Prop recipes of the building: walls, frames, exterior pieces, closable walls and their
// leaves, floor slabs, stairs, the lift and doors. Openings follow the shared sizes: a door
// frame's 32 x 40 (the whole piece: a lintel over a door's 32-long leaf), an exterior window's 16
// wide from y 16 to 44, an exterior door's 24 x 44.
#include "PropRecipes.h"

#include <cstdio>

namespace
{

constexpr float DOOR_HALF = 16, DOOR_HIGH = 40;
constexpr float WINDOW_HALF = 8, WINDOW_LOW = 16, WINDOW_HIGH = 44;
constexpr float GATE_HALF = 12, GATE_HIGH = 44;
constexpr float TRIM = 1.0f; // width of frame trims
constexpr float SKIRT = 2.0f;

std::string Col(const CPropBuilder& b)
{
    return b.Row().name + "_col.obj";
}

// An upright slab x0..x1 by 0..height by z0..z1 with a hole hx0..hx1 by hy0..hy1, drawn as the
// boxes around the hole.
void SlabAround(CPropBuilder& b, float x0, float x1, float height, float z0, float z1, float hx0,
                float hx1, float hy0, float hy1, int colour)
{
    // A hole as wide as the slab leaves only what is above and below it.
    if (hx0 > x0)
        b.Box(x0, 0, z0, hx0, height, z1, colour);
    if (hx1 < x1)
        b.Box(hx1, 0, z0, x1, height, z1, colour);
    if (hy1 < height)
        b.Box(hx0, hy1, z0, hx1, height, z1, colour);
    if (hy0 > 0)
        b.Box(hx0, 0, z0, hx1, hy0, z1, colour);
}

// A frame trim standing proud of both faces around a hole.
void TrimAround(CPropBuilder& b, float z0, float z1, float hx0, float hx1, float hy0, float hy1,
                int colour)
{
    b.Box(hx0 - TRIM, hy0, z0, hx0, hy1 + TRIM, z1, colour);
    b.Box(hx1, hy0, z0, hx1 + TRIM, hy1 + TRIM, z1, colour);
    b.Box(hx0, hy1, z0, hx1, hy1 + TRIM, z1, colour);
    if (hy0 > 0)
        b.Box(hx0 - TRIM, hy0 - TRIM, z0, hx1 + TRIM, hy0, z1, colour);
}

// An exterior slab: the facade (outside, -z) and the inner face (+z) in their colours, a
// band at every storey's top on the facade and a skirting inside; with a hole when hx1 > hx0.
void OuterSlab(CPropBuilder& b, float hx0, float hx1, float hy0, float hy1)
{
    const float hx = b.X() / 2, hz = b.Z() / 2, h = b.Y();
    if (hx1 > hx0)
    {
        SlabAround(b, -hx, hx, h, -hz, 0, hx0, hx1, hy0, hy1, b.C(0));
        SlabAround(b, -hx, hx, h, 0, hz, hx0, hx1, hy0, hy1, b.C(1));
        b.Box(-hx, 0, hz, hx0 - TRIM, SKIRT, hz + 0.4f, b.C(2));
        b.Box(hx1 + TRIM, 0, hz, hx, SKIRT, hz + 0.4f, b.C(2));
    }
    else
    {
        b.Box(-hx, 0, -hz, hx, h, 0, b.C(0));
        b.Box(-hx, 0, 0, hx, h, hz, b.C(1));
        b.Box(-hx, 0, hz, hx, SKIRT, hz + 0.4f, b.C(2));
    }
    // The storey band and the coping on the facade.
    b.Box(-hx, h - 4, -hz - 0.6f, hx, h - 1, -hz, b.C(2));
    b.Box(-hx, h - 1, -hz - 0.6f, hx, h, hz, b.C(2));
}

} // namespace

void RecipeWall(CPropBuilder& b)
{
    const float hx = b.X() / 2, hz = b.Z() / 2, h = b.Y();
    b.Box(-hx, SKIRT, -hz, hx, h - 1, hz, b.C(0));
    b.Box(-hx, 0, -hz - 0.4f, hx, SKIRT, hz + 0.4f, b.C(1));
    b.Box(-hx, h - 1, -hz - 0.2f, hx, h, hz + 0.2f, b.C(1));
    // A rail at chair height breaks the face up.
    b.Box(-hx, 20, -hz - 0.3f, hx, 21, hz + 0.3f, b.C(1));
}

void RecipeDoorFrame(CPropBuilder& b)
{
    const float hx = b.X() / 2, hz = b.Z() / 2, h = b.Y();
    SlabAround(b, -hx, hx, h, -hz, hz, -DOOR_HALF, DOOR_HALF, 0, DOOR_HIGH, b.C(0));
    // Skirting beside the opening, where the piece is wider than it.
    if (hx > DOOR_HALF + TRIM)
    {
        b.Box(-hx, 0, -hz - 0.4f, -DOOR_HALF - TRIM, SKIRT, hz + 0.4f, b.C(1));
        b.Box(DOOR_HALF + TRIM, 0, -hz - 0.4f, hx, SKIRT, hz + 0.4f, b.C(1));
    }
    b.Box(-hx, h - 1, -hz - 0.2f, hx, h, hz + 0.2f, b.C(1));
    TrimAround(b, -hz - 0.5f, hz + 0.5f, -DOOR_HALF, DOOR_HALF, 0, DOOR_HIGH, b.C(1));
    b.ColWallAround(Col(b), -hx, hx, h, -hz, hz, -DOOR_HALF, DOOR_HALF, 0, DOOR_HIGH,
                    PROP_FACE_POS_Z | PROP_FACE_NEG_Z);
}

void RecipeGlassWall(CPropBuilder& b)
{
    const float hx = b.X() / 2, hz = b.Z() / 2, h = b.Y();
    const float post = 1.5f, rail = 4, top = 2;
    b.Box(-hx, 0, -hz, -hx + post, h, hz, b.C(0));
    b.Box(hx - post, 0, -hz, hx, h, hz, b.C(0));
    b.Box(-hx + post, 0, -hz, hx - post, rail, hz, b.C(0));
    b.Box(-hx + post, h - top, -hz, hx - post, h, hz, b.C(0));
    b.Box(-0.5f, rail, -hz * 0.5f, 0.5f, h - top, hz * 0.5f, b.C(0));
    b.UseMesh(0);
    b.UseGlass(true);
    b.Box(-hx + post, rail, -0.3f, hx - post, h - top, 0.3f, b.C(1));
    b.UseGlass(false);
    b.UseMainMesh();
    // What is left standing once the glass is gone: the rails and the posts.
    const std::string frame = b.Row().name + "_col2.obj";
    b.ColBox(frame, -hx, 0, -hz, hx, rail, hz, PROP_FACES_UPRIGHT);
    b.ColBox(frame, -hx, rail, -hz, -hx + post, h, hz, PROP_FACES_UPRIGHT);
    b.ColBox(frame, hx - post, rail, -hz, hx, h, hz, PROP_FACES_UPRIGHT);
}

void RecipeParapet(CPropBuilder& b)
{
    const float hx = b.X() / 2, hz = b.Z() / 2, h = b.Y();
    b.Box(-hx, 0, -hz, hx, h - 1.5f, hz, b.C(0));
    b.Box(-hx, h - 1.5f, -hz - 0.8f, hx, h, hz + 0.8f, b.C(1));
}

void RecipePost(CPropBuilder& b)
{
    const float hx = b.X() / 2, hz = b.Z() / 2, h = b.Y();
    b.Box(-hx, 0, -hz, hx, h, hz, b.C(0));
    b.Box(-hx - 0.6f, h - 4, -hz - 0.6f, hx + 0.6f, h - 1, hz + 0.6f, b.C(1));
    b.Box(-hx - 0.6f, h - 1, -hz - 0.6f, hx + 0.6f, h, hz + 0.6f, b.C(1));
    b.Box(-hx - 0.4f, 0, -hz - 0.4f, hx + 0.4f, SKIRT, hz + 0.4f, b.C(1));
}

void RecipeOuterWall(CPropBuilder& b)
{
    OuterSlab(b, 0, 0, 0, 0);
}

void RecipeOuterFrame(CPropBuilder& b)
{
    const float hx = b.X() / 2, hz = b.Z() / 2, h = b.Y();
    b.Box(-hx, 0, -hz, -hx + 3, h, hz, b.C(0));
    b.Box(hx - 3, 0, -hz, hx, h, hz, b.C(0));
    b.Box(-hx + 3, h - 6, -hz, hx - 3, h, hz, b.C(0));
    b.Box(-hx + 3, 0, -hz, hx - 3, 3, hz, b.C(1));
}

void RecipeLedge(CPropBuilder& b)
{
    const float hx = b.X() / 2, hz = b.Z() / 2, h = b.Y();
    b.Box(-hx, -h, -hz, hx, 0, hz, b.C(0));
    // A low kerb along the outer edge.
    b.Box(-hx, 0, -hz, hx, 1, -hz + 1, b.C(1));
}

void RecipeOuterWindow(CPropBuilder& b)
{
    const float hx = b.X() / 2, hz = b.Z() / 2, h = b.Y();
    OuterSlab(b, -WINDOW_HALF, WINDOW_HALF, WINDOW_LOW, WINDOW_HIGH);
    b.UseMesh(1);
    TrimAround(b, -hz - 0.6f, -hz + 2, -WINDOW_HALF, WINDOW_HALF, WINDOW_LOW, WINDOW_HIGH, b.C(2));
    b.Box(-WINDOW_HALF - TRIM, WINDOW_LOW - 1.5f, -hz - 1.5f, WINDOW_HALF + TRIM, WINDOW_LOW,
          hz + 1, b.C(2));
    b.Box(-0.4f, WINDOW_LOW, -hz - 0.4f, 0.4f, WINDOW_HIGH, -hz + 1.6f, b.C(2));
    b.UseMesh(0);
    b.UseGlass(true);
    b.Box(-WINDOW_HALF, WINDOW_LOW, -hz + 0.6f, WINDOW_HALF, WINDOW_HIGH, -hz + 1.2f, b.C(3));
    b.UseGlass(false);
    // The legs a player may jam into a blockable window, one mesh each.
    const float heights[3] = {22, 30, 38};
    for (int i = 0; i < 3; ++i)
    {
        if (b.Row().meshes.size() < static_cast<size_t>(3 + i))
            break;
        b.UseMesh(2 + i);
        b.Box(-WINDOW_HALF - 3, heights[i], hz + 0.5f, WINDOW_HALF + 3, heights[i] + 1.5f, hz + 2,
              b.Named(i == 0 ? "steel" : "darkgray"));
    }
    b.UseMainMesh();
    b.ColWallAround(Col(b), -hx, hx, h, -hz, hz, -WINDOW_HALF, WINDOW_HALF, WINDOW_LOW, WINDOW_HIGH,
                    PROP_FACE_POS_Z);
    b.ColBox("windowframe.obj", -WINDOW_HALF, WINDOW_LOW, -hz + 0.6f, WINDOW_HALF, WINDOW_HIGH,
             -hz + 1.2f, PROP_FACE_POS_Z | PROP_FACE_NEG_Z);
    // The shutters closed, where the lockdown leaves stand.
    b.ColBox("lockobject.obj", -WINDOW_HALF, WINDOW_LOW, 1, WINDOW_HALF, WINDOW_HIGH, 3,
             PROP_FACE_POS_Z | PROP_FACE_NEG_Z);
}

void RecipeOuterDoor(CPropBuilder& b)
{
    const float hx = b.X() / 2, hz = b.Z() / 2, h = b.Y();
    OuterSlab(b, -GATE_HALF, GATE_HALF, 0, GATE_HIGH);
    TrimAround(b, -hz - 0.6f, hz + 0.6f, -GATE_HALF, GATE_HALF, 0, GATE_HIGH, b.C(2));
    const bool lab = b.Row().meshes.size() >= 3;
    if (lab)
    {
        // The status lights over the doors and the scanner beside them, inside.
        const char* lights[3] = {"yellow", "red", "green"};
        for (int i = 0; i < 3; ++i)
        {
            b.UseMesh(i);
            const float x = -4 + 4 * static_cast<float>(i);
            b.Box(x - 1.2f, 47, hz, x + 1.2f, 49.5f, hz + 1, b.Named(lights[i]));
        }
        b.UseMainMesh();
        b.Box(-GATE_HALF - 4, 26, hz, -GATE_HALF - 1.5f, 36, hz + 1.5f, b.C(3));
        b.Box(-GATE_HALF - 3.5f, 31, hz + 1.5f, -GATE_HALF - 2, 34, hz + 1.8f, b.Named("green"));
    }
    else
    {
        // A key box beside the door, inside.
        b.Box(GATE_HALF + 2, 22, hz, GATE_HALF + 5, 30, hz + 1, b.C(3));
        b.UseMesh(0);
        b.Box(GATE_HALF + 2.8f, 23, hz + 1, GATE_HALF + 3.6f, 27, hz + 1.5f, b.Named("yellow"));
        b.Box(GATE_HALF + 3.8f, 23.5f, hz + 1, GATE_HALF + 4.4f, 27, hz + 1.5f, b.Named("yellow"));
        b.UseMainMesh();
    }
    b.ColWallAround(Col(b), -hx, hx, h, -hz, hz, -GATE_HALF, GATE_HALF, 0, GATE_HIGH,
                    PROP_FACE_POS_Z);
    b.ColBox("lockobject.obj", -GATE_HALF, 0, -1, GATE_HALF, GATE_HIGH, 1,
             PROP_FACE_POS_Z | PROP_FACE_NEG_Z);
}

namespace
{

// A sliding leaf of an opening, modelled where it stands closed: x0..x1 by y0..y1, 2 thick.
void SlidingLeaf(CPropBuilder& b, float x0, float x1, float y0, float y1, float z0, bool glazed)
{
    const float z1 = z0 + b.Z();
    if (glazed)
    {
        b.Box(x0, y0, z0, x1, y0 + 2, z1, b.C(1));
        b.Box(x0, y1 - 2, z0, x1, y1, z1, b.C(1));
        b.Box(x0, y0 + 2, z0, x0 + 1.5f, y1 - 2, z1, b.C(1));
        b.Box(x1 - 1.5f, y0 + 2, z0, x1, y1 - 2, z1, b.C(1));
        b.Box(x0 + 1.5f, y0 + 2, z0 + 0.5f, x1 - 1.5f, y1 - 2, z1 - 0.5f, b.C(0));
        return;
    }
    b.Box(x0, y0, z0, x1, y1, z1, b.C(0));
    // Stripes across the leaf, on both faces.
    for (float y = y0 + 4; y + 1 < y1; y += 6)
        b.Box(x0, y, z0 - 0.2f, x1, y + 1, z1 + 0.2f, b.C(1));
}

} // namespace

void RecipeShutter1(CPropBuilder& b)
{
    SlidingLeaf(b, -b.X(), 0, WINDOW_LOW, WINDOW_HIGH, 1, false);
}

void RecipeShutter2(CPropBuilder& b)
{
    SlidingLeaf(b, 0, b.X(), WINDOW_LOW, WINDOW_HIGH, 1, false);
}

void RecipeLeaf0(CPropBuilder& b)
{
    const float hx = b.X() / 2;
    b.Box(-hx, 0, -b.Z() / 2, hx, b.Y(), b.Z() / 2, b.C(0));
    b.Box(-hx + 1, 20, -b.Z() / 2 - 0.2f, hx - 1, 21, b.Z() / 2 + 0.2f, b.C(1));
    b.Box(-hx, 0, -b.Z() / 2 - 0.2f, -hx + 0.6f, b.Y(), b.Z() / 2 + 0.2f, b.C(1));
}

void RecipeLeaf1(CPropBuilder& b)
{
    const bool glazed = b.Row().name.find("serverentrance") == std::string::npos;
    SlidingLeaf(b, -b.X(), 0, 0, GATE_HIGH, -b.Z() / 2, glazed);
    if (glazed)
        b.Box(-2.5f, 18, -b.Z() / 2 - 0.8f, -1.5f, 26, b.Z() / 2 + 0.8f, b.Named("steel"));
}

void RecipeLeaf2(CPropBuilder& b)
{
    const bool glazed = b.Row().name.find("serverentrance") == std::string::npos;
    SlidingLeaf(b, 0, b.X(), 0, GATE_HIGH, -b.Z() / 2, glazed);
    if (glazed)
        b.Box(1.5f, 18, -b.Z() / 2 - 0.8f, 2.5f, 26, b.Z() / 2 + 0.8f, b.Named("steel"));
}

void RecipeSlab(CPropBuilder& b)
{
    // Tiles of one cell in two colours; the top is y = 0.
    const float hx = b.X() / 2, hz = b.Z() / 2, h = b.Y();
    int i = 0;
    for (float x = -hx; x < hx; x += PROP_CELL, ++i)
    {
        int j = 0;
        for (float z = -hz; z < hz; z += PROP_CELL, ++j)
            b.Box(x, -h, z, x + PROP_CELL, 0, z + PROP_CELL, b.C((i + j) % 2));
    }
}

void RecipeBreakFloor(CPropBuilder& b)
{
    const float hx = b.X() / 2, hz = b.Z() / 2, h = b.Y();
    int tile = 0;
    for (float z = -hz; z < hz; z += PROP_CELL)
        for (float x = -hx; x < hx; x += PROP_CELL, ++tile)
        {
            b.UseNamedMesh("f" + std::to_string(tile));
            b.Box(x, -h, z, x + PROP_CELL, 0, z + PROP_CELL, b.C(tile % 2));
        }
    // The duct under the floor, in fifteen pieces.
    for (int piece = 0; piece < 15; ++piece)
    {
        b.UseNamedMesh("aac" + std::to_string(piece));
        const float x = -hx + 4 + static_cast<float>(piece % 5) * (b.X() - 8) / 5;
        const float z = -hz + 8 + static_cast<float>(piece / 5) * (b.Z() - 16) / 3;
        b.Box(x, -h - 6, z, x + (b.X() - 8) / 5 - 1, -h - 1, z + 6, b.C(2 + piece % 2));
    }
    b.UseMainMesh();
}

void RecipeStairs(CPropBuilder& b)
{
    // Two flights side by side behind a landing at +x (x 32..64): up on the +z half, down on
    // the -z half, both climbing toward -x; walls on the -x end, both sides and between them.
    const float hx = b.X() / 2, hz = b.Z() / 2, h = b.Y();
    const std::string& name = b.Row().name;
    const bool roof = name.find("roof") != std::string::npos;
    const bool basement = name.find("basement") != std::string::npos;
    const int steps = 8;
    const float start = hx / 2, run = (start + hx) / steps, rise = h / steps;
    const float wall = 2;
    b.UseMesh(0);
    for (int i = 0; i < steps; ++i)
    {
        const float x1 = start - run * static_cast<float>(i), x0 = x1 - run;
        if (!roof)
            b.Box(x0, 0, wall / 2, x1, rise * static_cast<float>(i + 1), hz - wall, b.C(0));
        if (!basement)
            b.Box(x0, -h - 2, -hz + wall, x1, -rise * static_cast<float>(i + 1), -wall / 2,
                  b.C(i % 2 == 0 ? 0 : 2));
    }
    // The landing in front of both flights.
    b.Box(start, -1, -hz + wall, hx, 0, hz - wall, b.C(0));
    if (roof)
        b.Box(-hx + wall, 0, wall / 2, start, 1, hz - wall, b.C(0));
    if (basement)
        b.Box(-hx + wall, -1, -hz + wall, start, 0, -wall / 2, b.C(0));
    b.UseMesh(1);
    b.Box(-hx, 0, -hz, -hx + wall, h, hz, b.C(1));
    b.Box(-hx, 0, -hz, hx, h, -hz + wall, b.C(1));
    b.Box(-hx, 0, hz - wall, hx, h, hz, b.C(1));
    b.Box(-hx + wall, 0, -wall / 2, start - run, h, wall / 2, b.C(1));
    // Hand rails on the divider and on the down flight's open side.
    b.Box(-hx + wall, 20, wall / 2, start, 21.5f, wall / 2 + 0.8f, b.C(2));
    b.Box(-hx + wall, 20, -wall / 2 - 0.8f, start, 21.5f, -wall / 2, b.C(2));
    b.UseMainMesh();
    const std::string col = Col(b);
    b.ColBox(col, -hx, 0, -hz, -hx + wall, h, hz, PROP_FACES_UPRIGHT);
    b.ColBox(col, -hx + wall, 0, -hz, hx, h, -hz + wall, PROP_FACES_UPRIGHT);
    b.ColBox(col, -hx + wall, 0, hz - wall, hx, h, hz, PROP_FACES_UPRIGHT);
    b.ColBox(col, -hx + wall, 0, -wall / 2, start - run, h, wall / 2, PROP_FACES_UPRIGHT);
    // The treads and the landing, so what falls or is thrown into the well comes to rest on a
    // step.
    for (int i = 0; i < steps; ++i)
    {
        const float x1 = start - run * static_cast<float>(i), x0 = x1 - run;
        if (!roof)
            b.ColBox(col, x0, rise * static_cast<float>(i), wall / 2, x1,
                     rise * static_cast<float>(i + 1), hz - wall, PROP_FACE_POS_Y);
        if (!basement)
            b.ColBox(col, x0, -rise * static_cast<float>(i + 2), -hz + wall, x1,
                     -rise * static_cast<float>(i + 1), -wall / 2, PROP_FACE_POS_Y);
    }
    b.ColBox(col, start, -1, -hz + wall, hx, 0, hz - wall, PROP_FACE_POS_Y);
    if (roof)
        b.ColBox(col, -hx + wall, 0, wall / 2, start, 1, hz - wall, PROP_FACE_POS_Y);
    if (basement)
        b.ColBox(col, -hx + wall, -1, -hz + wall, start, 0, -wall / 2, PROP_FACE_POS_Y);
}

void RecipeLift(CPropBuilder& b)
{
    // The cabin: walls on three sides, its front wall at z 40..43 with a 32-wide doorway
    // where the "liftdoor" leaves close (z 44); the call buttons outside beside the doorway.
    const float hx = b.X() / 2, hz = b.Z() / 2, h = b.Y();
    const float wall = 2, front0 = hz, front1 = hz + 3, door = 16, doorHigh = 44;
    b.Box(-hx, 0, -hz, hx, 0.5f, hz, b.C(2));
    b.Box(-hx, 0, -hz, hx, h, -hz + wall, b.C(0));
    b.Box(-hx, 0, -hz + wall, -hx + wall, h, front0, b.C(0));
    b.Box(hx - wall, 0, -hz + wall, hx, h, front0, b.C(0));
    SlabAround(b, -hx, hx, h, front0, front1, -door, door, 0, doorHigh, b.C(1));
    TrimAround(b, front1, front1 + 0.6f, -door, door, 0, doorHigh, b.C(3));
    // The inside: a hand rail and the floor panel beside the panel spot.
    b.Box(-hx + wall, 18, -hz + wall, hx - wall, 19, -hz + wall + 0.8f, b.C(1));
    b.Box(hx - wall - 0.8f, 20, 14, hx - wall, 32, 22, b.C(2));
    b.Box(hx - wall - 1.2f, 22, 15, hx - wall - 0.8f, 30, 21, b.C(3));
    b.UseMesh(0);
    b.Box(-25.5f, 23, front1, -22.5f, 27, front1 + 0.8f, b.C(3));
    b.UseMesh(1);
    b.Box(-25.5f, 23, front1, -22.5f, 27, front1 + 0.8f, b.C(2));
    b.UseMainMesh();
    const std::string col = Col(b);
    b.ColBox(col, -hx, 0, -hz, hx, h, -hz + wall, PROP_FACES_UPRIGHT);
    b.ColBox(col, -hx, 0, -hz + wall, -hx + wall, h, front0, PROP_FACES_UPRIGHT);
    b.ColBox(col, hx - wall, 0, -hz + wall, hx, h, front0, PROP_FACES_UPRIGHT);
    b.ColWallAround(col, -hx, hx, h, front0, front1, -door, door, 0, doorHigh,
                    PROP_FACE_POS_Z | PROP_FACE_NEG_Z);
    b.ColBox("liftdoorcol.obj", -door, 0, front1, door, doorHigh, front1 + 2,
             PROP_FACE_POS_Z | PROP_FACE_NEG_Z);
}

void RecipeDoor(CPropBuilder& b)
{
    // The leaf turns on its hinge at the origin and runs along +x to the handle side; what is
    // left of it when broken hangs from the hinge.
    const float x = b.X(), hz = b.Z() / 2, h = b.Y();
    b.UseMesh(0);
    b.Box(0, 0, -hz, x, h, hz, b.C(0));
    b.Box(2, 22, -hz - 0.3f, x - 2, h - 3, hz + 0.3f, b.C(0));
    b.Box(2, 4, -hz - 0.3f, x - 2, 18, hz + 0.3f, b.C(0));
    // The handle, where the player takes it (x 20 to 28 from the hinge).
    b.Box(x - 8, 18.5f, -hz - 1.2f, x - 5, 19.5f, hz + 1.2f, b.C(1));
    b.UseMesh(1);
    b.Box(0, 0, -hz, x * 0.6f, 12, hz, b.C(0));
    b.Box(0, 12, -hz, 4, 26, hz, b.C(0));
    b.Box(x * 0.6f - 5, 12, -hz, x * 0.6f, 17, hz, b.C(0));
    b.UseMainMesh();
}
