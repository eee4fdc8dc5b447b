// Prop recipes of the furniture, machines, roof pieces and vehicles. Users stand on the +z side
// of desks, machines and the surveillance desk; chair and sofa backs are on -z.
#include "PropRecipes.h"

#include <algorithm>
#include <cmath>

namespace
{

constexpr float PI = 3.14159265358979f;
constexpr float TOP = 1.5f; // desk top thickness

void DeskTop(CPropBuilder& b)
{
    const float hx = b.X() / 2, hz = b.Z() / 2, h = b.Y();
    b.Box(-hx, h - TOP, -hz, hx, h, hz, b.C(0));
}

// A box lying on the floor, turned by `yaw` about its own middle (x, z).
void Lying(CPropBuilder& b, float x, float z, float yaw, float length, float height, float depth,
           int colour)
{
    b.ResetTransform();
    b.Translate(x, 0, z);
    b.RotateY(yaw);
    b.Box(-length / 2, 0, -depth / 2, length / 2, height, depth / 2, colour);
    b.ResetTransform();
}

enum class EDeskWreck
{
    Legs,
    Panels,
    Drawers
};

// The wrecked desk beside the whole one ("<model>_broken"): the top split in two, its right
// half sagging from the last standing support, its left half fallen with one end on the floor;
// the other supports lie about.
void DeskWreck(CPropBuilder& b, EDeskWreck kind)
{
    const float hx = b.X() / 2, hz = b.Z() / 2, h = b.Y(), top = h - TOP;
    b.UseNamedMesh(b.Row().name + "_broken");
    b.ResetTransform();
    b.Translate(hx - 1, top, 0);
    b.RotateZ(0.35f);
    b.Box(-hx + 1.5f, 0, -hz, 0, TOP, hz, b.C(0));
    b.ResetTransform();
    b.Translate(-hx - 0.5f, 0, 0.5f);
    b.RotateY(0.06f);
    b.RotateZ(std::atan2(h * 0.45f, hx - 1));
    b.Box(0, 0, -hz + 0.5f, hx - 1.5f, TOP, hz - 0.5f, b.C(0));
    b.ResetTransform();
    if (kind == EDeskWreck::Panels)
    {
        b.Box(hx - 2, 0, -hz + 0.5f, hx - 0.5f, top, hz - 0.5f, b.C(1));
        Lying(b, -hx + 8, 0, 0.2f, 2 * hz - 1, 1.5f, top, b.C(1));
    }
    else
    {
        b.Box(hx - 2.5f, 0, -hz + 1, hx - 1, top, -hz + 2.5f, b.C(1));
        b.Box(hx - 2.5f, 0, hz - 2.5f, hx - 1, top, hz - 1, b.C(1));
        Lying(b, -hx + 9, hz - 3, 0.25f, top, 1.5f, 1.5f, b.C(1));
        Lying(b, -3, -hz + 3, -0.3f, top, 1.5f, 1.5f, b.C(1));
    }
    if (kind == EDeskWreck::Drawers)
        Lying(b, 3, hz - 4, 0.4f, 8, 3.6f, 6, b.C(0));
    // Splinters of the top.
    Lying(b, -2, hz - 2, 1.1f, 5, 0.8f, 1.2f, b.C(0));
    Lying(b, 3, -hz + 2, -0.8f, 4, 0.8f, 1.0f, b.C(0));
    Lying(b, hx - 3, 2, 0.2f, 3, 0.8f, 1.5f, b.C(0));
    b.UseMainMesh();
}

} // namespace

void RecipeDesk4Legs(CPropBuilder& b)
{
    const float hx = b.X() / 2, hz = b.Z() / 2, top = b.Y() - TOP;
    DeskTop(b);
    for (int i = 0; i < 4; ++i)
    {
        const float x = (i & 1) ? hx - 2.5f : -hx + 1, z = (i & 2) ? hz - 2.5f : -hz + 1;
        b.Box(x, 0, z, x + 1.5f, top, z + 1.5f, b.C(1));
    }
    // A rail under the back edge.
    b.Box(-hx + 1, top - 2, -hz + 1, hx - 1, top, -hz + 2.5f, b.C(1));
    DeskWreck(b, EDeskWreck::Legs);
}

void RecipeDesk2Legs(CPropBuilder& b)
{
    const float hx = b.X() / 2, hz = b.Z() / 2, top = b.Y() - TOP;
    DeskTop(b);
    for (int side = 0; side < 2; ++side)
    {
        const float x = side ? hx - 3 : -hx + 1.5f;
        b.Box(x, 1, -1, x + 1.5f, top, 1, b.C(1));
        b.Box(x - 0.5f, 0, -hz + 1, x + 2, 1, hz - 1, b.C(1));
        b.Box(x - 0.2f, top - 1, -hz + 2, x + 1.7f, top, hz - 2, b.C(1));
    }
    b.Box(-hx + 3, top - 3, -1.5f, hx - 3, top - 1, -0.5f, b.C(1));
    DeskWreck(b, EDeskWreck::Legs);
}

void RecipeDeskPanels(CPropBuilder& b)
{
    const float hx = b.X() / 2, hz = b.Z() / 2, top = b.Y() - TOP;
    DeskTop(b);
    b.Box(-hx + 0.5f, 0, -hz + 0.5f, -hx + 2, top, hz - 0.5f, b.C(1));
    b.Box(hx - 2, 0, -hz + 0.5f, hx - 0.5f, top, hz - 0.5f, b.C(1));
    b.Box(-hx + 2, 4, -hz + 1, hx - 2, top, -hz + 2, b.C(1));
    DeskWreck(b, EDeskWreck::Panels);
}

void RecipeDeskDrawers(CPropBuilder& b)
{
    const float hx = b.X() / 2, hz = b.Z() / 2, top = b.Y() - TOP;
    DeskTop(b);
    // A pedestal of three drawers on the right, a panel on the left.
    const float p0 = hx - 10;
    b.Box(p0, 0, -hz + 1, hx - 0.5f, top, hz - 0.5f, b.C(1));
    for (int i = 0; i < 3; ++i)
    {
        const float y0 = 0.8f + static_cast<float>(i) * 4.3f;
        b.Box(p0 + 0.6f, y0, hz - 0.5f, hx - 1.1f, y0 + 3.6f, hz - 0.1f, b.C(0));
        b.Box(p0 + 3.5f, y0 + 2.2f, hz - 0.1f, hx - 4, y0 + 2.8f, hz + 0.4f, b.Named("steel"));
    }
    b.Box(-hx + 0.5f, 0, -hz + 1, -hx + 2, top, hz - 0.5f, b.C(1));
    b.Box(-hx + 2, 5, -hz + 1, p0, top, -hz + 2, b.C(1));
    DeskWreck(b, EDeskWreck::Drawers);
}

void RecipeLowTable(CPropBuilder& b)
{
    const float hx = b.X() / 2, hz = b.Z() / 2, h = b.Y();
    b.Box(-hx, h - 1, -hz, hx, h, hz, b.C(0));
    for (int i = 0; i < 4; ++i)
    {
        const float x = (i & 1) ? hx - 2 : -hx + 1, z = (i & 2) ? hz - 2 : -hz + 1;
        b.Box(x, 0, z, x + 1, h - 1, z + 1, b.C(1));
    }
    b.Box(-hx + 1, 2, -hz + 1, hx - 1, 2.6f, hz - 1, b.C(1));
    // Wrecked ("<model>_broken"): the top shattered into shards on the floor, the frame down
    // on the lower shelf, two legs fallen and two still standing askew.
    b.UseNamedMesh(b.Row().name + "_broken");
    b.Box(-hx + 1, 0, -hz + 1, hx - 1, 0.6f, hz - 1, b.C(1));
    b.ResetTransform();
    b.Translate(hx - 2, 0, hz - 2);
    b.RotateZ(0.3f);
    b.Box(0, 0, 0, 1, h - 2, 1, b.C(1));
    b.ResetTransform();
    b.Translate(-hx + 1, 0, -hz + 1);
    b.RotateX(-0.35f);
    b.Box(0, 0, 0, 1, h - 2, 1, b.C(1));
    b.ResetTransform();
    Lying(b, -hx - 2, 3, 1.2f, h - 1, 1, 1, b.C(1));
    Lying(b, hx + 1, -4, 0.4f, h - 1, 1, 1, b.C(1));
    const float shards[7][3] = {{-10, 2, 0.3f}, {-4, -5, 1.2f},  {3, 4, 2.1f}, {9, -2, 0.8f},
                                {13, 5, 2.6f},  {-13, -6, 1.7f}, {0, 9, 0.5f}};
    for (const auto& shard : shards)
    {
        b.ResetTransform();
        b.Translate(shard[0], 0.6f, shard[1]);
        b.RotateY(shard[2]);
        b.RotateX(0.15f);
        const float points[3][2] = {{-3, -2}, {3.5f, -1}, {0, 2.5f}};
        b.PrismY(points, 3, 0, 0.4f, b.C(0));
    }
    b.ResetTransform();
    b.UseMainMesh();
}

void RecipeWhiskyTable(CPropBuilder& b)
{
    const float r = b.X() / 2, h = b.Y();
    b.CylinderY(0, 0, r, h - 1, h, 12, b.C(0));
    b.CylinderY(0, 0, 1.2f, 1, h - 1, 8, b.C(0));
    b.CylinderY(0, 0, 5, 0, 1, 10, b.C(0));
    // Four bottles, one sub-mesh each.
    const float spots[4][2] = {{-3, -3}, {3, -3}, {-3, 3}, {3, 3}};
    for (int i = 0; i < 4; ++i)
    {
        b.UseMesh(i);
        b.CylinderY(spots[i][0], spots[i][1], 1.1f, h, h + 4, 8, b.C(1));
        b.CylinderY(spots[i][0], spots[i][1], 0.45f, h + 4, h + 6.5f, 6, b.C(1));
        b.CylinderY(spots[i][0], spots[i][1], 0.55f, h + 6.5f, h + 7, 6, b.Named("black"));
    }
    b.UseMainMesh();
}

void RecipeSofa(CPropBuilder& b)
{
    const float hx = b.X() / 2, hz = b.Z() / 2, h = b.Y();
    b.Box(-hx, 1.5f, -hz, hx, 4, hz, b.C(1));
    b.Box(-hx, 1.5f, -hz, hx, h, -hz + 3.5f, b.C(1));
    b.Box(-hx, 1.5f, -hz, -hx + 2.5f, 9, hz, b.C(1));
    b.Box(hx - 2.5f, 1.5f, -hz, hx, 9, hz, b.C(1));
    // Seat and back cushions, one per 16 units.
    const int count = static_cast<int>(std::lround((b.X() - 5) / 14));
    const float w = (b.X() - 5) / static_cast<float>(count);
    for (int i = 0; i < count; ++i)
    {
        const float x0 = -hx + 2.5f + w * static_cast<float>(i);
        b.Box(x0 + 0.2f, 4, -hz + 3.5f, x0 + w - 0.2f, 6.5f, hz - 0.3f, b.C(0));
        b.Box(x0 + 0.2f, 6.5f, -hz + 3.5f, x0 + w - 0.2f, h - 1, -hz + 5.5f, b.C(0));
    }
    for (int i = 0; i < 4; ++i)
    {
        const float x = (i & 1) ? hx - 2 : -hx + 1, z = (i & 2) ? hz - 2 : -hz + 1;
        b.Box(x, 0, z, x + 1, 1.5f, z + 1, b.Named("darkwood"));
    }
    // Wrecked ("<model>_broken"): the frame broken in the middle with both halves sagging to
    // the floor there, the back fallen over behind, an arm torn off and the cushions thrown.
    b.UseNamedMesh(b.Row().name + "_broken");
    for (int half = 0; half < 2; ++half)
    {
        b.ResetTransform();
        b.Translate(half ? hx : -hx, 1.5f, 0);
        // Sagging to just above the floor in the middle.
        const float sag = std::atan2(1.4f, hx);
        b.RotateZ(half ? sag : -sag);
        const float x0 = half ? -hx + 0.5f : 0, x1 = half ? 0 : hx - 0.5f;
        b.Box(x0, 0, -hz, x1, 2.5f, hz, b.C(1));
    }
    b.ResetTransform();
    b.Translate(0, 0, -hz);
    b.RotateX(-0.55f);
    b.Box(-hx + 1, 0, 0, hx - 1, h - 1.5f, 3.5f, b.C(1));
    b.ResetTransform();
    b.Box(hx - 2.5f, 0, -hz, hx, 7, hz, b.C(1));
    Lying(b, -hx + 6, hz + 4, 0.3f, 2 * hz, 2.5f, 7, b.C(1));
    for (int i = 0; i < 3; ++i)
    {
        const float x = -hx + 6 + static_cast<float>(i) * (b.X() - 12) / 2;
        b.ResetTransform();
        b.Translate(x, 1.5f + static_cast<float>(i % 2), hz * 0.2f + static_cast<float>(i));
        b.RotateY(0.5f + 0.9f * static_cast<float>(i));
        b.RotateZ(i == 1 ? 0.25f : -0.2f);
        b.Box(-5, 0, -4, 5, 2.5f, 4, b.C(0));
    }
    b.ResetTransform();
    b.UseMainMesh();
}

void RecipeChair(CPropBuilder& b)
{
    const float s = 6, seat = 8, back = b.Y();
    for (int i = 0; i < 4; ++i)
    {
        const float x = (i & 1) ? s - 1 : -s, z = (i & 2) ? s - 1 : -s;
        b.Box(x, 0, z, x + 1, seat, z + 1, b.C(1));
    }
    b.Box(-s, seat, -s, s, seat + 1.5f, s, b.C(0));
    b.Box(-s, seat + 1.5f, -s, -s + 1, back, -s + 1, b.C(1));
    b.Box(s - 1, seat + 1.5f, -s, s, back, -s + 1, b.C(1));
    b.Box(-s + 1, seat + 4, -s, s - 1, back - 0.5f, -s + 1.5f, b.C(0));
}

// A weight bench standing behind its user: he stands at the origin facing +z, the bench runs
// back from him along -z to the rack at its head, where the loaded barbell rests on two hooks.
// x is the barbell's length, y the rack's height and z the bench's length with the rack.
void RecipeWeightBench(CPropBuilder& b)
{
    const float bar = b.X() / 2, rack = b.Y(), foot = -4, head = foot - b.Z();
    const float padTop = 7.5f, padHalf = 2.8f, padEnd = head + 3;
    const int pad = b.C(0), frame = b.C(1), plates = b.C(2);
    // The padded seat and back, on a steel rail with a cross foot at each end.
    b.Box(-padHalf, padTop - 1.5f, padEnd, padHalf, padTop, foot, pad);
    b.Box(-0.8f, padTop - 3, padEnd + 1, 0.8f, padTop - 1.5f, foot - 1, frame);
    for (float z : {foot - 2.0f, padEnd + 2})
    {
        b.Box(-0.7f, 0.8f, z - 0.7f, 0.7f, padTop - 3, z + 0.7f, frame);
        b.Box(-4.5f, 0, z - 1, 4.5f, 0.8f, z + 1, frame);
    }
    // The rack: two uprights on a floor frame, a hook on each.
    const float post = bar * 0.45f, rackZ = head + 1;
    b.Box(-post - 1, 0, rackZ - 3, post + 1, 0.8f, rackZ + 3, frame);
    for (float x : {-post, post})
    {
        b.Box(x - 0.7f, 0.8f, rackZ - 0.7f, x + 0.7f, rack, rackZ + 0.7f, frame);
        b.Box(x - 0.7f, rack - 3, rackZ + 0.7f, x + 0.7f, rack - 2.2f, rackZ + 2.2f, frame);
    }
    // The barbell on the hooks: bar, collars and two plates a side.
    const float barY = rack - 1.6f, barZ = rackZ + 1.5f;
    b.CylinderX(barY, barZ, 0.35f, -bar, bar, 8, frame);
    for (float side : {-1.0f, 1.0f})
    {
        const float x = side * (bar - 4);
        b.CylinderX(barY, barZ, 3.6f, std::fmin(x, x + side * 1.2f), std::fmax(x, x + side * 1.2f),
                    16, plates);
        b.CylinderX(barY, barZ, 2.8f, std::fmin(x + side * 1.2f, x + side * 2.2f),
                    std::fmax(x + side * 1.2f, x + side * 2.2f), 16, plates);
        b.CylinderX(barY, barZ, 0.7f, std::fmin(x - side * 0.8f, x), std::fmax(x - side * 0.8f, x),
                    8, frame);
    }
    // A pair of dumbbells on the floor beside the bench.
    for (float z : {foot - 9.0f, foot - 13.0f})
    {
        b.CylinderX(1.3f, z, 0.35f, padHalf + 2, padHalf + 8, 8, frame);
        b.CylinderX(1.3f, z, 1.3f, padHalf + 2, padHalf + 3.2f, 12, plates);
        b.CylinderX(1.3f, z, 1.3f, padHalf + 6.8f, padHalf + 8, 12, plates);
    }
}

void RecipeOfficeChair(CPropBuilder& b)
{
    // A star foot on castors, a column, the seat and a high back.
    for (int i = 0; i < 5; ++i)
    {
        b.ResetTransform();
        b.RotateY(2 * PI * static_cast<float>(i) / 5);
        b.Box(0, 0.8f, -0.6f, 6, 1.8f, 0.6f, b.C(1));
        b.Box(5, 0, -0.7f, 6.4f, 0.8f, 0.7f, b.C(1));
    }
    b.ResetTransform();
    b.CylinderY(0, 0, 0.8f, 1.8f, 8, 8, b.Named("steel"));
    b.Box(-6, 8, -6, 6, 10, 6, b.C(0));
    b.Box(-1, 8, -6, 1, 11, -5, b.C(1));
    b.Box(-5.5f, 10, -6.5f, 5.5f, b.Y(), -4.5f, b.C(0));
}

void RecipeCupboard(CPropBuilder& b)
{
    // A hollow carcass with two shelves; its doors are on -z, where its user stands, each on
    // its hinge at an outer edge ("leftdoor", "rightdoor", which the rig swings open).
    const float hx = b.X() / 2, hz = b.Z() / 2, h = b.Y(), side = 0.8f, front = -hz + 0.5f;
    b.Box(-hx, 1, front, -hx + side, h, hz, b.C(0));
    b.Box(hx - side, 1, front, hx, h, hz, b.C(0));
    b.Box(-hx + side, 1, hz - side, hx - side, h, hz, b.C(0));
    b.Box(-hx + side, 1, front, hx - side, 2, hz - side, b.C(0));
    b.Box(-hx + side, h - 2, front, hx - side, h - 1, hz - side, b.C(0));
    b.Box(-hx + side, 2, hz - side - 0.3f, hx - side, h - 2, hz - side, b.Named("black"));
    for (const float y : {14.0f, 27.0f})
        b.Box(-hx + side, y, front, hx - side, y + 0.8f, hz - side - 0.3f, b.C(1));
    // Files on the shelves.
    for (int i = 0; i < 5; ++i)
    {
        const float x = -hx + 2 + 2.4f * static_cast<float>(i);
        b.Box(x, 14.8f, -2, x + 2, 22 - static_cast<float>(i % 2), 5,
              b.Named(i % 2 ? "red" : "blue"));
    }
    b.Box(2, 27.8f, -3, 12, 31, 5, b.Named("paper"));
    b.Box(-hx + 0.5f, 0, -hz + 1, hx - 0.5f, 1, hz - 0.5f, b.C(1));
    b.UsePart("leftdoor");
    b.Box(-hx + side, 2, -hz, -0.3f, h - 1, front, b.C(1));
    b.Box(-2, 18, -hz - 0.6f, -1, 24, -hz, b.C(2));
    b.UsePart("rightdoor");
    b.Box(0.3f, 2, -hz, hx - side, h - 1, front, b.C(1));
    b.Box(1, 18, -hz - 0.6f, 2, 24, -hz, b.C(2));
    b.UsePart("");
    b.Box(-hx - 0.3f, h - 1, -hz - 0.3f, hx + 0.3f, h, hz + 0.3f, b.C(1));
    // The dynamite kept on top.
    b.UseMesh(0);
    for (int i = 0; i < 3; ++i)
        b.CylinderX(h + 0.8f, -1.6f + 1.6f * static_cast<float>(i), 0.8f, -3, 3, 8, b.Named("red"));
    b.Box(-0.6f, h, -2.6f, 0.6f, h + 1.8f, 2.6f, b.Named("black"));
    b.UseMainMesh();
}

void RecipeToilet(CPropBuilder& b)
{
    // The toilet block of a room 9 cells square: two cabins, 2 x 2 cells each, against the
    // back (-z) at x -64..-32 and 32..64, each with its bowl; a partition down the middle from
    // the back to z 16; a wash basin on the +x wall at z -16..0. Their users stand in front of
    // the cabins at z -31 and face -z. Cabins, partition and basin stand on the cells the game
    // closes for the block, so the collision mesh keeps to them too. The room's own wall, at
    // x 70, closes the +x cabin's outer side, and a door there swings into that cabin.
    const std::string col = b.Row().name + "_col.obj";
    const float h = b.Y(), back = -68.0f, front = -32.0f, thin = 1.0f;
    const auto upright = [&](float x0, float z0, float x1, float z1, int colour)
    {
        b.Box(x0, 0, z0, x1, h, z1, colour);
        b.ColBox(col, x0, 0, z0, x1, h, z1, PROP_FACES_UPRIGHT);
    };
    upright(-thin, back, thin, 16.0f, b.C(2));
    for (const float x : {-64.0f, -32.0f, 32.0f})
        upright(x - thin, back, x + thin, front, b.C(2));
    for (const float x : {-48.0f, 48.0f})
    {
        // The bowl opens toward the cabin's front; its cistern stands against the back.
        b.ResetTransform();
        b.Translate(x, 0, -58.0f);
        b.CylinderY(0, 1.5f, 2.8f, 0, 5, 10, b.C(0));
        b.CylinderY(0, 1.5f, 5, 5, 8, 12, b.C(0));
        b.CylinderY(0, 1.5f, 3.8f, 8, 8.3f, 12, b.Named("darkgray"));
        b.Box(-5, 8, -4.5f, 5, 8.8f, -3.5f, b.C(0));
        b.Box(-5.5f, 6, -8, 5.5f, 14, -4, b.C(0));
        b.Box(-1, 14, -7, 1, 14.6f, -5, b.C(1));
        b.ResetTransform();
        b.ColBox(col, x - 5.5f, 0, -66.0f, x + 5.5f, 14, -51.5f, PROP_FACES_UPRIGHT);
    }
    // The basin on its pedestal, with its tap.
    b.Box(60, 0, -10, 64, 11, -6, b.C(0));
    b.Box(54, 11, -14, 70, 15, -2, b.C(0));
    b.Box(56, 14, -12, 66, 15.2f, -4, b.Named("darkgray"));
    b.Box(66, 15, -9, 68, 19, -7, b.C(1));
    b.ColBox(col, 54, 0, -14, 70, 15, -2, PROP_FACES_UPRIGHT);
}

void RecipePlant(CPropBuilder& b)
{
    const float h = b.Y();
    b.CylinderY(0, 0, 4, 0, 1, 10, b.C(0));
    b.CylinderY(0, 0, 5, 1, 8, 10, b.C(0));
    b.CylinderY(0, 0, 4.4f, 8, 8.2f, 10, b.Named("darkwood"));
    b.CylinderY(0, 0, 0.6f, 8, h * 0.6f, 6, b.Named("darkwood"));
    // Leaves fan out and up round the stem in three tiers.
    for (int i = 0; i < 15; ++i)
    {
        const float tier = static_cast<float>(i / 5);
        b.ResetTransform();
        b.Translate(0, 10 + tier * 5.5f, 0);
        b.RotateY(2 * PI * static_cast<float>(i) / 5 + tier * 0.6f);
        b.RotateZ(0.35f + 0.25f * tier);
        const float length = 8 - 1.6f * tier;
        const float leaf[4][2] = {
            {0, 0}, {length * 0.5f, -1.6f}, {length, 0}, {length * 0.5f, 1.6f}};
        b.PrismY(leaf, 4, -0.25f, 0.25f, b.C(1));
    }
    // A crown of shorter leaves standing up.
    for (int i = 0; i < 4; ++i)
    {
        b.ResetTransform();
        b.Translate(0, h * 0.75f, 0);
        b.RotateY(2 * PI * static_cast<float>(i) / 4 + 0.4f);
        b.RotateZ(1.1f);
        const float leaf[4][2] = {{0, 0}, {2.5f, -1.2f}, {h * 0.25f, 0}, {2.5f, 1.2f}};
        b.PrismY(leaf, 4, -0.25f, 0.25f, b.C(1));
    }
    b.ResetTransform();
}

void RecipePicture(CPropBuilder& b)
{
    // Hangs on a wall behind it (-z), facing +z; the picture shows a hill under a sun.
    const float hx = b.X() / 2, h = b.Y(), z = b.Z() / 2;
    b.Box(-hx, 0, -z, hx, h, z, b.C(0));
    b.Box(-hx + 1, 1, z, hx - 1, h - 1, z + 0.2f, b.C(1));
    const float hill[4][2] = {{-hx + 1, 1}, {hx - 1, 1}, {hx - 1, 3}, {-1, 6}};
    b.PrismZ(hill, 4, z + 0.2f, z + 0.35f, b.Named("darkgreen"));
    b.Box(hx - 4, h - 4, z + 0.2f, hx - 2.2f, h - 2.2f, z + 0.35f, b.Named("yellow"));
}

void RecipeHanger(CPropBuilder& b)
{
    const float hx = b.X() / 2, h = b.Y(), z = b.Z() / 2;
    b.Box(-hx, 0, -z, hx, h, -z + 0.5f, b.C(0));
    b.Box(-1, 4, -z + 0.5f, 1, 5, z, b.C(1));
    b.Box(-1, 11, -z + 0.5f, 1, 12, z, b.C(1));
    b.Box(-hx + 1, h - 1.5f, -z + 0.5f, hx - 1, h - 0.5f, -z + 0.8f, b.Named("white"));
}

void RecipePoster(CPropBuilder& b)
{
    const float hx = b.X() / 2, h = b.Y(), z = b.Z() / 2;
    b.Box(-hx, 0, -z, hx, h, z, b.C(0));
    b.Box(-hx + 1.5f, h - 5, z, hx - 1.5f, h - 2, z + 0.1f, b.C(1));
    for (int i = 0; i < 4; ++i)
    {
        const float y = 3 + 2.5f * static_cast<float>(i);
        b.Box(-hx + 2, y, z, hx - 2 - 2 * static_cast<float>(i % 2), y + 1, z + 0.1f,
              b.Named("black"));
    }
}

void RecipeMachine(CPropBuilder& b)
{
    // Body, a lit front panel, a column of buttons, the slot it serves from and a sign; and,
    // in the broken mesh, the same body with its panel smashed in and its sign knocked askew.
    const float hx = b.X() / 2, hz = b.Z() / 2, h = b.Y();
    b.UseMesh(1);
    b.Box(-hx, 0, -hz, hx, h, hz - 0.5f, b.C(0));
    b.Box(-hx + 1.5f, 14, hz - 1.5f, hx - 5.5f, 20, hz - 0.5f, b.C(1));
    b.Box(-hx + 1.5f, 28, hz - 1.5f, -hx + 5, h - 6, hz - 0.5f, b.C(1));
    b.Box(-hx + 3, 4, hz - 0.5f, hx - 3, 9, hz + 0.6f, b.C(2));
    b.Translate(0, h - 2.5f, hz);
    b.RotateZ(0.35f);
    b.Box(-hx, -1.5f, -0.5f, hx, 1.5f, 0.2f, b.C(1));
    b.ResetTransform();
    b.Box(-hx, 0, -hz, hx, 1, hz + 0.2f, b.C(2));
    b.UseMesh(0);
    b.Box(-hx, 0, -hz, hx, h, hz - 0.5f, b.C(0));
    b.Box(-hx + 1.5f, 14, hz - 0.5f, hx - 5.5f, h - 6, hz, b.C(1));
    for (int i = 0; i < 5; ++i)
    {
        const float y = 16 + 3.2f * static_cast<float>(i);
        b.Box(hx - 4.5f, y, hz - 0.5f, hx - 1.5f, y + 2, hz + 0.3f, b.C(2));
    }
    b.Box(-hx + 3, 4, hz - 0.5f, hx - 3, 9, hz + 0.6f, b.C(2));
    b.Box(-hx, h - 4, hz - 0.5f, hx, h - 1, hz + 0.2f, b.C(1));
    b.Box(-hx, 0, -hz, hx, 1, hz + 0.2f, b.C(2));
    b.UseMainMesh();
}

void RecipeServer(CPropBuilder& b)
{
    // A rack of six units facing +z, two tape reels above them and a fan below; the rig turns
    // the reels ("reel1", "reel2") and the fan ("fan").
    const float hx = b.X() / 2, hz = b.Z() / 2, h = b.Y();
    b.Box(-hx, 0, -hz, hx, h, hz, b.C(0));
    for (int i = 0; i < 6; ++i)
    {
        const float y = 9 + 4.6f * static_cast<float>(i);
        b.Box(-hx + 1, y, hz, hx - 1, y + 3.6f, hz + 0.4f, b.C(1));
        b.Box(hx - 3, y + 1.3f, hz + 0.4f, hx - 2, y + 2.3f, hz + 0.7f, b.C(i % 3 == 2 ? 0 : 2));
        b.Box(hx - 5, y + 1.3f, hz + 0.4f, hx - 4, y + 2.3f, hz + 0.7f, b.C(2));
    }
    for (int side = 0; side < 2; ++side)
    {
        const float x = side ? 3.8f : -3.8f, y = h - 4.0f;
        b.UsePart(side ? "reel2" : "reel1");
        b.ResetTransform();
        b.Translate(x, y, hz);
        b.RotateY(PI / 2); // the cylinder's axis along z, out of the front
        b.CylinderX(0, 0, 3.4f, -0.6f, 0, 14, b.C(1));
        b.CylinderX(0, 0, 0.8f, -1.0f, -0.6f, 8, b.C(0));
        b.ResetTransform();
        // One wide spoke from the hub to the rim shows the turn.
        b.Box(x + 0.6f, y - 0.8f, hz + 0.6f, x + 3.2f, y + 0.8f, hz + 0.9f, b.Named("white"));
    }
    b.UsePart("fan");
    b.ResetTransform();
    b.Translate(0, 4.6f, hz);
    b.RotateY(PI / 2);
    b.CylinderX(0, 0, 0.9f, -1.0f, 0, 8, b.C(1));
    for (int i = 0; i < 3; ++i)
    {
        b.ResetTransform();
        b.Translate(0, 4.6f, hz + 0.3f);
        b.RotateZ(2 * PI * static_cast<float>(i) / 3);
        b.Box(0.6f, -0.8f, 0, 3.6f, 0.8f, 0.4f, i == 0 ? b.C(2) : b.Named("steel"));
    }
    b.ResetTransform();
    b.UsePart("");
}

void RecipeTVDesk(CPropBuilder& b)
{
    // A desk with two monitors facing its user (+z) and two lamps on its front edge.
    const float hx = b.X() / 2, hz = b.Z() / 2, top = 15;
    b.Box(-hx, top - TOP, -hz, hx, top, hz, b.C(0));
    b.Box(-hx + 0.5f, 0, -hz + 0.5f, -hx + 2, top - TOP, hz - 0.5f, b.C(0));
    b.Box(hx - 2, 0, -hz + 0.5f, hx - 0.5f, top - TOP, hz - 0.5f, b.C(0));
    b.Box(-hx + 2, 4, -hz + 1, hx - 2, top - TOP, -hz + 2, b.C(0));
    const float monitors[2] = {-7.5f, 7.5f};
    for (float x : monitors)
    {
        b.Box(x - 1.5f, top, -4, x + 1.5f, top + 3, -1, b.C(1));
        b.Box(x - 6.5f, top + 3, -4, x + 6.5f, b.Y(), -1.5f, b.C(1));
    }
    b.Box(-6, top, 2, 6, top + 0.7f, 5, b.C(1));
    for (int screen = 0; screen < 2; ++screen)
    {
        b.UseMesh(screen);
        for (float x : monitors)
            b.Box(x - 5.5f, top + 4, -1.5f, x + 5.5f, b.Y() - 1, -1.2f,
                  screen == 0 ? b.C(2) : b.Named("teal"));
    }
    b.UseMesh(2);
    b.Box(hx - 5, top, hz - 3, hx - 3, top + 1.5f, hz - 1, b.C(3));
    b.UseMesh(3);
    b.Box(hx - 9, top, hz - 3, hx - 7, top + 1.5f, hz - 1, b.Named("red"));
    b.UseMainMesh();
    // A desk fan on the front left corner: its head ("fanhead") pans and its blades
    // ("fanblades") turn.
    const float fx = -hx + 4, fz = hz - 3;
    b.Box(fx - 1.5f, top, fz - 1.5f, fx + 1.5f, top + 0.6f, fz + 1.5f, b.C(1));
    b.Box(fx - 0.3f, top + 0.6f, fz - 0.3f, fx + 0.3f, top + 3.5f, fz + 0.3f, b.C(1));
    b.UsePart("fanhead");
    b.Box(fx - 0.8f, top + 3.5f, fz - 1.2f, fx + 0.8f, top + 5.1f, fz + 0.6f, b.C(1));
    b.UsePart("fanblades");
    for (int i = 0; i < 3; ++i)
    {
        b.ResetTransform();
        b.Translate(fx, top + 4.3f, fz + 0.7f);
        b.RotateZ(2 * PI * static_cast<float>(i) / 3);
        b.Box(0.3f, -0.5f, 0, 2.4f, 0.5f, 0.2f, b.C(i == 0 ? 3 : 0));
    }
    b.ResetTransform();
    b.UsePart("");
}

void RecipeAAC(CPropBuilder& b)
{
    const float hx = b.X() / 2, hz = b.Z() / 2, h = b.Y();
    b.Box(-hx, 1, -hz, hx, h - 2, hz, b.C(0));
    b.Box(-hx - 0.5f, 0, -hz - 0.5f, hx + 0.5f, 1, hz + 0.5f, b.C(1));
    for (int i = 0; i < 5; ++i)
    {
        const float y = 4 + 3 * static_cast<float>(i);
        b.Box(-hx + 2, y, hz, hx - 2, y + 1.2f, hz + 0.4f, b.C(1));
        b.Box(-hx + 2, y, -hz - 0.4f, hx - 2, y + 1.2f, -hz, b.C(1));
    }
    // The fan on top, behind its ring.
    b.CylinderY(0, 0, hx - 3, h - 2, h, 16, b.C(1));
    b.UsePart("fan"); // the rig turns the hub and the blades
    b.CylinderY(0, 0, 2, h, h + 1, 8, b.C(0));
    for (int i = 0; i < 3; ++i)
    {
        b.ResetTransform();
        b.Translate(0, h, 0);
        b.RotateY(2 * PI * static_cast<float>(i) / 3);
        b.Box(0, 0.1f, -1.5f, hx - 4, 0.6f, 1.5f, b.C(0));
    }
    b.ResetTransform();
    b.UsePart("");
}

void RecipeBanner(CPropBuilder& b)
{
    // The company's sign on the roof: a long board on posts, its letters on both faces.
    const float hz = b.Z() / 2, h = b.Y();
    for (float z : {-hz + 6, 0.0f, hz - 6})
    {
        b.Box(-1.5f, 0, z - 1.5f, 1.5f, h * 0.45f, z + 1.5f, b.C(0));
        b.Box(-6, 0, z - 3, 6, 1, z + 3, b.C(0));
    }
    b.Box(-1, h * 0.45f, -hz, 1, h, hz, b.C(1));
    b.Box(-1.3f, h * 0.45f, -hz, 1.3f, h * 0.45f + 1.5f, hz, b.C(0));
    // Block letters, each three bars.
    const float letters[3] = {-36, 0, 36};
    for (float c : letters)
        for (int side = 0; side < 2; ++side)
        {
            const float x0 = side ? 1 : -1.4f, x1 = side ? 1.4f : -1;
            const float y0 = h * 0.45f + 5, y1 = h - 4;
            b.Box(x0, y0, c - 12, x1, y1, c - 8, b.C(2));
            b.Box(x0, (y0 + y1) / 2 - 2, c - 8, x1, (y0 + y1) / 2 + 2, c + 8, b.C(2));
            b.Box(x0, y0, c + 8, x1, y1, c + 12, b.C(2));
        }
}

void RecipeHelicopter(CPropBuilder& b)
{
    // Nose on +z, where it flies. Built along a local x turned onto +z (local +z onto -x, the
    // side of the open door and its step). The rig's parts: "hull" (the fuselage, boom, fin,
    // wings and guns), "rotor" (hub and four blades over the mast), "tailrotor" (on the fin's
    // right), "engine" and "cabin" (what the game's aim bones follow); the sub-meshes are the
    // door step ("heliledge") and the skids ("helileg"). The guns' muzzles end at z 60, y 50,
    // x -35 and 25, where the game fires from.
    b.ResetTransform();
    b.RotateY(-PI / 2);
    b.UsePart("hull");
    b.Box(-22, 14, -15, 38, 46, 15, b.C(0));
    const float nose[5][2] = {{38, 14}, {60, 18}, {66, 28}, {58, 40}, {38, 46}};
    b.PrismZ(nose, 5, -13, 13, b.C(0));
    const float canopy[4][2] = {{40, 30}, {59.5f, 33}, {57.5f, 40.5f}, {40, 45.5f}};
    b.PrismZ(canopy, 4, -13.4f, 13.4f, b.C(2));
    b.Box(8, 30, -15.4f, 34, 42, 15.4f, b.C(2)); // side windows
    const float roof[4][2] = {{-22, 46}, {30, 46}, {22, 52}, {-14, 52}};
    b.PrismZ(roof, 4, -12, 12, b.C(0));
    b.Box(-78, 34, -3.5f, -20, 43, 3.5f, b.C(0)); // the tail boom
    const float fin[4][2] = {{-82, 34}, {-68, 40}, {-72, 66}, {-84, 66}};
    b.PrismZ(fin, 4, -1.2f, 1.2f, b.C(0));
    b.Box(-68, 37, -13, -60, 39, 13, b.C(1));   // the stabiliser
    b.CylinderY(0, 0, 2.2f, 52, 64, 8, b.C(1)); // the mast
    for (float side : {-1.0f, 1.0f})
        b.Box(26, 45, side > 0 ? 15 : -30, 36, 47.5f, side > 0 ? 38 : -15, b.C(0)); // wings
    b.CylinderX(49, 35, 3, 22, 60, 8, b.C(3));                                      // the left gun
    b.CylinderX(49, -25, 3, 22, 60, 8, b.C(3));                                     // the right gun
    b.UsePart("engine");
    b.Box(-18, 52, -10, 20, 60, 10, b.C(0));
    b.Box(-26, 53.5f, -5, -18, 58.5f, 5, b.C(1)); // the exhaust
    b.UsePart("cabin");
    b.Box(0, 15, -15.6f, 34, 28, 15.6f, b.C(3)); // the door sills
    b.UsePart("rotor");
    b.CylinderY(0, 0, 4.5f, 64, 67.5f, 10, b.C(1));
    b.Box(-80, 65.5f, -2.8f, 80, 66.6f, 2.8f, b.C(1));
    b.Box(-2.8f, 65.5f, -80, 2.8f, 66.6f, 80, b.C(1));
    b.UsePart("tailrotor");
    b.Box(-83, 50, -3.4f, -65, 52, -2.4f, b.C(1));
    b.Box(-75, 42, -3.4f, -73, 60, -2.4f, b.C(1));
    b.UsePart("");
    b.UseMesh(1); // the skids
    for (float z : {-14.0f, 14.0f})
    {
        b.Box(-34, 0, z - 1.3f, 44, 2.2f, z + 1.3f, b.C(1));
        b.Box(44, 1.2f, z - 1.3f, 49, 4.5f, z + 1.3f, b.C(1));
        b.Box(-16, 2.2f, z - 0.9f, -12.5f, 14, z + 0.9f, b.C(1));
        b.Box(24, 2.2f, z - 0.9f, 27.5f, 14, z + 0.9f, b.C(1));
    }
    b.UseMesh(0); // the step under the open door, where a rider stands
    b.Box(0, 11.5f, 15, 32, 13.5f, 24, b.C(3));
    b.UseMainMesh();
    b.ResetTransform();
}

void RecipeHeliTail(CPropBuilder& b)
{
    const float hx = b.X() / 2;
    b.Box(-hx, 4, -2, hx - 6, 8, 2, b.C(0));
    b.Box(hx - 8, 2, -0.6f, hx, b.Y(), 0.6f, b.C(0));
    b.Box(hx - 5, 6, 0.6f, hx - 4, 7, 4, b.C(1));
    b.Box(hx - 9, 6.5f, 1, hx, 7, 1.6f, b.C(1));
    b.Box(hx - 4.8f, 0, 1, hx - 4.2f, b.Y(), 1.6f, b.C(1));
}

void RecipeVan(CPropBuilder& b)
{
    // Cab on +z, where it drives (the model's forward): a box body, the bonnet, windows, two
    // rear doors on -z and four wheels. Built along a local x turned onto +z. The rig's parts:
    // "body" (everything above the wheels), "leftdoor" and "rightdoor" (hinged at the rear
    // corners, seen from behind), "frontwheels" and "rearwheels".
    const float length = b.Z(), hl = length / 2, hw = b.X() / 2, h = b.Y();
    auto place = [&b]()
    {
        b.ResetTransform();
        b.RotateY(-PI / 2); // local +x onto +z, local +z onto -x
    };
    place();
    b.UsePart("body");
    b.Box(-hl, 4, -hw, hl - 14, h, hw, b.C(0));
    b.Box(hl - 14, 4, -hw, hl, 16, hw, b.C(0));
    const float cab[4][2] = {{hl - 14, 16}, {hl - 3, 16}, {hl - 8, h - 2}, {hl - 14, h - 2}};
    b.PrismZ(cab, 4, -hw + 0.5f, hw - 0.5f, b.C(0));
    const float screen[4][2] = {
        {hl - 13.5f, 17}, {hl - 3.6f, 17}, {hl - 8.2f, h - 3}, {hl - 13.5f, h - 3}};
    b.PrismZ(screen, 4, -hw + 0.2f, hw - 0.2f, b.C(2));
    b.Box(-hl - 0.5f, 4, -hw - 0.5f, hl + 0.5f, 6, hw + 0.5f, b.C(1));
    b.Box(hl, 8, -hw + 3, hl + 0.4f, 11, hw - 3, b.C(1)); // the grille
    // The dark load space the rear doors close.
    b.Box(-hl - 0.2f, 6.5f, -hw + 0.8f, -hl, h - 1.5f, hw - 0.8f, b.C(1));
    for (int door = 0; door < 2; ++door)
    {
        // Local z is world -x: the left door (world -x side) is local z > 0.
        b.UsePart(door ? "rightdoor" : "leftdoor");
        const float z0 = door ? -hw + 0.6f : 0.1f, z1 = door ? -0.1f : hw - 0.6f;
        b.Box(-hl - 0.6f, 6.2f, z0, -hl, h - 1.2f, z1, b.C(0));
        b.Box(-hl - 0.8f, 18, z0 + 1.5f, -hl - 0.6f, h - 4, z1 - 1.5f, b.C(2));
        const float handle = door ? z1 - 1.2f : z0 + 0.4f;
        b.Box(-hl - 1.0f, 13, handle, -hl - 0.6f, 14, handle + 0.8f, b.C(1));
    }
    for (int i = 0; i < 4; ++i)
    {
        const bool front = i & 1;
        const float x = front ? hl - 10 : -hl + 10, z = (i & 2) ? hw - 2 : -hw + 2;
        b.UsePart(front ? "frontwheels" : "rearwheels");
        place();
        b.Translate(x, 4, z);
        b.RotateY(PI / 2);
        b.CylinderX(0, 0, 4, -2.5f, 2.5f, 12, b.C(1));
        // A hub mark off the axle, on the wheel's outer face, shows the wheel turn.
        const float outer = z > 0 ? -2.5f : 2.5f;
        b.Box(std::min(outer, outer * 1.12f), 1, -0.8f, std::max(outer, outer * 1.12f), 3.2f, 0.8f,
              b.Named("steel"));
    }
    b.ResetTransform();
    b.UsePart("");
}
