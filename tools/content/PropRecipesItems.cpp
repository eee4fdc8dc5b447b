// Prop recipes of the small things: items that can be carried, decor, splats and shots, the
// pieces furniture breaks into and the debris. Long items lie along x; loose pieces rest on
// y = 0.
#include "PropRecipes.h"

#include <algorithm>
#include <cmath>

namespace
{

// Builds small props out of boxes, cylinders and prisms that each recipe adds to the builder it is
// given. A recipe reads the row's size through X(), Y() and Z(), takes colours from the row's
// slots or by name, and mostly centres its shape on x and z by working with half sizes. The only
// state carried between calls is in the builder: the current transform and the current mesh.
// Recipes that change either put it back before they return. Shapes that vary between rows take
// their variation from a hash of the row's name, so the same row gives the same mesh again.
constexpr float PI = 3.14159265358979f;

// A small number from the row's name, so pieces of one recipe differ in shape.
unsigned NameHash(const std::string& name)
{
    // This is 32-bit FNV-1a: xor the byte in, then multiply. Unsigned arithmetic wraps, so
    // overflow is well defined, and the cast keeps bytes above 127 from being sign-extended.
    // Changing it reshapes every splat, chunk and shard.
    unsigned h = 2166136261u;
    for (char c : name)
        h = (h ^ static_cast<unsigned char>(c)) * 16777619u;
    return h;
}

// Seven-segment digit on the plane z = z0..z1, its cell x0..x1 by y0..y1.
void Digit(CPropBuilder& b, int digit, float x0, float x1, float y0, float y1, float z0, float z1,
           int colour)
{
    // Segments a (top), b (top right), c (bottom right), d (bottom), e, f, g (middle).
    static const unsigned char SEGMENTS[10] = {0x3f, 0x06, 0x5b, 0x4f, 0x66,
                                               0x6d, 0x7d, 0x07, 0x7f, 0x6f};
    // Bars are 22% of the cell's width thick: a cell 3.2 wide gets bars of about 0.7. The upright
    // segments meet at ym, halfway up the cell.
    const float t = (x1 - x0) * 0.22f, ym = (y0 + y1) / 2;
    // Only the last decimal digit is drawn, so 12 shows as 2. The digit must not be negative,
    // because % keeps the sign and the result is an index.
    const unsigned s = SEGMENTS[digit % 10];
    if (s & 0x01)
        b.Box(x0, y1 - t, z0, x1, y1, z1, colour);
    if (s & 0x02)
        b.Box(x1 - t, ym, z0, x1, y1, z1, colour);
    if (s & 0x04)
        b.Box(x1 - t, y0, z0, x1, ym, z1, colour);
    if (s & 0x08)
        b.Box(x0, y0, z0, x1, y0 + t, z1, colour);
    if (s & 0x10)
        b.Box(x0, y0, z0, x0 + t, ym, z1, colour);
    if (s & 0x20)
        b.Box(x0, ym, z0, x0 + t, y1, z1, colour);
    if (s & 0x40)
        b.Box(x0, ym - t / 2, z0, x1, ym + t / 2, z1, colour);
}

} // namespace

void RecipeBin(CPropBuilder& b)
{
    const float r = b.X() / 2, h = b.Y();
    b.CylinderY(0, 0, r * 0.85f, 0, h - 0.6f, 12, b.C(0));
    b.CylinderY(0, 0, r, h - 0.6f, h, 12, b.C(1));
    // The dark disc stands 0.05 proud of the rim, since at exactly h it would share a plane with
    // the rim's top and flicker. The prop is therefore slightly taller than Y().
    b.CylinderY(0, 0, r * 0.7f, h, h + 0.05f, 12, b.Named("black"));
}

void RecipeComputer(CPropBuilder& b)
{
    // A flat base unit, the monitor on its stand facing +z and a keyboard in front; three
    // screen pictures, one sub-mesh each.
    b.Box(-6, 0, -5, 6, 2.5f, 1, b.C(0));
    b.Box(-1.5f, 2.5f, -3, 1.5f, 3.5f, -1, b.C(1));
    b.Box(-5.5f, 3.5f, -4, 5.5f, 11.5f, 0.5f, b.C(0));
    b.Box(-4.5f, 4.5f, 0.5f, 4.5f, 10.5f, 0.7f, b.C(1));
    b.Box(3, 0.6f, 1, 5, 1.6f, 1.1f, b.Named("green"));
    b.Box(-5.5f, 0, 2, 5.5f, 0.8f, 5, b.C(0));
    for (int row = 0; row < 3; ++row)
        b.Box(-5, 0.8f, 2.4f + row * 0.9f, 5, 1, 3 + row * 0.9f, b.C(1));
    const char* screens[3] = {nullptr, "teal", "white"};
    for (int i = 0; i < 3; ++i)
    {
        // A row with fewer than three sub-meshes gets only the first pictures; with two, the white
        // one is left out. All the pictures fill the same box, so they are alternatives for one
        // screen.
        if (b.Row().meshes.size() <= static_cast<size_t>(i))
            break;
        b.UseMesh(i);
        // A null entry means the row's own third colour. The box starts at z = 0.7, where the
        // monitor's front panel ends.
        b.Box(-4.2f, 4.8f, 0.7f, 4.2f, 10.2f, 0.8f, screens[i] ? b.Named(screens[i]) : b.C(2));
    }
    b.UseMainMesh();
}

void RecipeCan(CPropBuilder& b)
{
    const float r = b.X() / 2, h = b.Y();
    b.CylinderY(0, 0, r, 0.2f, h - 0.3f, 10, b.C(0));
    b.CylinderY(0, 0, r * 0.85f, 0, 0.2f, 10, b.C(1));
    b.CylinderY(0, 0, r * 0.85f, h - 0.3f, h, 10, b.C(1));
}

void RecipeCup(CPropBuilder& b)
{
    const float r = b.X() / 2, h = b.Y();
    b.CylinderY(0, 0, r * 0.8f, 0, h, 10, b.C(0));
    b.CylinderY(0, 0, r * 0.65f, h, h + 0.02f, 10, b.C(1));
    // The handle starts at 0.75 r, just inside the cup's wall of radius 0.8 r, so no gap shows. It
    // reaches 1.3 r, beyond half of X().
    b.Box(r * 0.75f, h * 0.3f, -0.15f, r * 1.3f, h * 0.8f, 0.15f, b.C(0));
}

void RecipeFireExt(CPropBuilder& b)
{
    const float r = b.X() / 2 * 0.75f, h = b.Y();
    b.CylinderY(0, 0, r, 0, h - 2, 12, b.C(0));
    b.CylinderY(0, 0, r * 0.6f, h - 2, h - 1.2f, 10, b.C(0));
    b.Box(-0.5f, h - 1.2f, -0.5f, 0.5f, h, 0.5f, b.C(1));
    b.Box(-0.3f, h - 0.6f, 0.5f, 0.3f, h - 0.2f, 2.2f, b.C(1));
    b.Box(-0.3f, h - 1, -2, 0.3f, h - 0.6f, -0.5f, b.C(1));
    // The strip begins 0.1 inside the cylinder's surface to stay attached to it.
    b.Box(-0.35f, 2, r - 0.1f, 0.35f, h - 1.5f, r + 0.4f, b.C(1));
    // A radius 2% larger lifts the band clear of the body; with equal radii the two surfaces would
    // coincide.
    b.CylinderY(0, 0, r * 1.02f, h * 0.45f, h * 0.6f, 12, b.Named("white"));
}

void RecipeBottle(CPropBuilder& b)
{
    const float r = b.X() / 2, h = b.Y();
    b.CylinderY(0, 0, r, 0, h * 0.6f, 10, b.C(0));
    b.CylinderY(0, 0, r * 0.7f, h * 0.6f, h * 0.7f, 10, b.C(0));
    b.CylinderY(0, 0, r * 0.35f, h * 0.7f, h - 0.6f, 8, b.C(0));
    b.CylinderY(0, 0, r * 0.42f, h - 0.6f, h, 8, b.C(1));
    b.CylinderY(0, 0, r * 1.02f, h * 0.2f, h * 0.42f, 10, b.Named("paper"));
}

void RecipeGun(CPropBuilder& b)
{
    // Barrel toward +x; the grip below its back end.
    const float hx = b.X() / 2, h = b.Y();
    b.Box(-hx, h - 1.2f, -0.5f, hx, h, 0.5f, b.C(0));
    b.Box(-hx, h - 1.8f, -0.45f, hx - 1, h - 1.2f, 0.45f, b.C(1));
    b.ResetTransform();
    // The grip is drawn in local coordinates with its top at y = 0, so the tilt of 0.25 radians,
    // about 14 degrees, turns it around this point under the frame. Its length is h - 1.9, which
    // would end 0.1 above the floor if it were not tilted.
    b.Translate(-hx + 1.2f, h - 1.8f, 0);
    b.RotateZ(-0.25f);
    b.Box(-0.9f, -h + 1.9f, -0.45f, 0.9f, 0, 0.45f, b.C(1));
    // Without this reset the last box would be tilted and shifted along with the grip.
    b.ResetTransform();
    b.Box(-hx + 2.2f, h - 2.6f, -0.15f, -hx + 3.4f, h - 1.8f, 0.15f, b.C(0));
}

void RecipeDynamite(CPropBuilder& b)
{
    const float hx = b.X() / 2;
    // Each pair is the y and z of a stick's axis. With radius 0.72 the lower two clear the floor
    // by 0.03 and each other by 0.06, and the third lies in the groove above them. The wrapper box
    // below encloses all three, whose top is at 2.82.
    const float spots[3][2] = {{0.75f, -0.75f}, {0.75f, 0.75f}, {2.1f, 0}};
    for (const auto& s : spots)
        b.CylinderX(s[0], s[1], 0.72f, -hx, hx, 8, b.C(0));
    b.Box(-1, 0, -1.6f, 1, 2.9f, 1.6f, b.C(1));
    b.Box(hx, 2, -0.1f, hx + 1.2f, 2.2f, 0.1f, b.Named("paper"));
}

void RecipeDetonator(CPropBuilder& b)
{
    const float hx = b.X() / 2, hz = b.Z() / 2;
    b.Box(-hx, 0, -hz, hx, 3.5f, hz, b.C(0));
    b.Box(-hx + 0.5f, 3.5f, -hz + 0.5f, hx - 0.5f, 4, hz - 0.5f, b.C(1));
    // The shaft runs from the lid at y = 4 to the underside of the handle, so Y() has to be more
    // than 4.6.
    b.Box(-0.3f, 4, -0.3f, 0.3f, b.Y() - 0.6f, 0.3f, b.C(1));
    b.Box(-2.5f, b.Y() - 0.6f, -0.4f, 2.5f, b.Y(), 0.4f, b.C(2));
}

void RecipeLighter(CPropBuilder& b)
{
    const float hx = b.X() / 2, hz = b.Z() / 2 * 0.6f, h = b.Y();
    b.Box(-hx, 0, -hz, hx, h * 0.7f, hz, b.C(1));
    b.Box(-hx, h * 0.7f, -hz, hx, h, hz, b.C(0));
}

void RecipeDummy(CPropBuilder& b)
{
    // A dummy head on a stand, face toward +z.
    b.CylinderY(0, 0, 3, 0, 0.8f, 10, b.C(1));
    b.CylinderY(0, 0, 0.5f, 0.8f, 4, 6, b.C(1));
    b.CylinderY(0, 0, 1.4f, 4, 6, 8, b.C(0));
    b.CylinderY(0, 0, 3.6f, 6, 12, 10, b.C(0));
    b.CylinderY(0, 0, 2.6f, 12, 13.6f, 10, b.C(0));
    // The features start at z = 3.3, within the head's radius of 3.6, and so stand out of the face
    // without floating. The whole dummy has fixed measurements and ignores the row's size.
    b.Box(-1.7f, 9.5f, 3.3f, -0.7f, 10.5f, 3.9f, b.C(1));
    b.Box(0.7f, 9.5f, 3.3f, 1.7f, 10.5f, 3.9f, b.C(1));
    b.Box(-1.2f, 7.4f, 3.3f, 1.2f, 7.9f, 3.8f, b.Named("red"));
}

void RecipeFlat(CPropBuilder& b)
{
    // A folded newspaper: the sheet and its columns of print.
    const float hx = b.X() / 2, hz = b.Z() / 2;
    b.Box(-hx, 0, -hz, hx, 0.5f, hz, b.C(0));
    b.Box(-hx + 0.5f, 0.5f, -hz + 0.5f, hx - 0.5f, 0.55f, -hz + 1.5f, b.C(1));
    for (int column = 0; column < 3; ++column)
        for (int line = 0; line < 4; ++line)
        {
            // The columns share X() - 1 equally and leave a gap of 0.5 after each. With X() = 10
            // the pitch is 3, so they start at -4.4, -1.4 and 1.6 and are 2.5 wide.
            const float x = -hx + 0.6f + column * (b.X() - 1) / 3;
            const float z = -hz + 2.2f + line * 0.9f;
            b.Box(x, 0.5f, z, x + (b.X() - 1) / 3 - 0.5f, 0.55f, z + 0.4f, b.C(1));
        }
}

namespace
{

// Cables lying along x from x0 to x1; broken ones part in the middle with sparks.
void CableRun(CPropBuilder& b, float x0, float x1, bool broken)
{
    for (int i = 0; i < 3; ++i)
    {
        const float z = -1.2f + 1.2f * static_cast<float>(i);
        const int colour = i == 1 ? b.C(1) : b.C(0);
        if (!broken)
        {
            b.Box(x0, 0, z - 0.35f, x1, 0.7f, z + 0.35f, colour);
            continue;
        }
        // Each cable breaks a little wider than the one before: the gaps are 3, 5 and 7 long. The
        // run must be longer than 8, or the third cable's left piece, which ends at mid - 4, would
        // turn inside out.
        const float mid = (x0 + x1) / 2;
        b.Box(x0, 0, z - 0.35f, mid - 2 - static_cast<float>(i), 0.7f, z + 0.35f, colour);
        b.Box(mid + 1 + static_cast<float>(i), 0, z - 0.35f, x1, 0.7f, z + 0.35f, colour);
    }
    if (broken)
        for (int i = 0; i < 3; ++i)
        {
            // The sparks step diagonally through the gap, from mid - 1 to mid + 1.4, and rise
            // above the cables' top at 0.7.
            const float x = (x0 + x1) / 2 - 1 + static_cast<float>(i);
            b.Box(x, 0.5f, -0.3f + 0.3f * static_cast<float>(i), x + 0.4f, 1.5f, 0.1f + 0.3f * i,
                  b.Named("yellow"));
        }
}

} // namespace

void RecipeCables(CPropBuilder& b)
{
    const float hx = b.X() / 2;
    // Whole and broken cables span the same length in separate sub-meshes, so one can replace the
    // other without moving.
    b.UseMesh(0);
    CableRun(b, -hx, hx, false);
    b.UseMesh(1);
    CableRun(b, -hx, hx, true);
    b.UseMainMesh();
}

void RecipeSwitch(CPropBuilder& b)
{
    // The switch box on the wall at x 6..16; its cables run along the floor to -x.
    const float hx = b.X() / 2, hz = b.Z() / 2;
    b.Box(6, 10, -hz, hx, b.Y(), -hz + 2, b.C(0));
    b.Box(8, 12, -hz + 2, hx - 2, 18, -hz + 2.3f, b.C(1));
    b.Box(10, 0, -hz, 12, 10, -hz + 1.2f, b.C(1));
    b.UseMesh(0);
    // The cables end at x = 10, where the upright strip under the box begins. Sub-meshes 0 and 1
    // hold the whole and broken cables, 2 and 3 the two lever positions.
    CableRun(b, -hx, 10, false);
    b.UseMesh(1);
    CableRun(b, -hx, 10, true);
    b.UseMesh(2);
    // The lever's two positions meet at y = 15, the middle of the plate, which spans 12 to 18. One
    // reaches up from there and the other down, each in its own colour.
    b.Box(10.4f, 15, -hz + 2.3f, 11.6f, 19, -hz + 3.3f, b.C(3));
    b.UseMesh(3);
    b.Box(10.4f, 11, -hz + 2.3f, 11.6f, 15, -hz + 3.3f, b.C(2));
    b.UseMainMesh();
}

void RecipeFloorSign(CPropBuilder& b)
{
    // A board on a post with a foot; one sub-mesh per floor shows that floor's number on both
    // faces.
    const float hx = b.X() / 2, hz = b.Z() / 2, h = b.Y();
    b.Box(-hx * 0.7f, 0, -hz, hx * 0.7f, 0.8f, hz, b.C(2));
    b.Box(-0.4f, 0.8f, -0.4f, 0.4f, h - 7, 0.4f, b.C(2));
    b.Box(-hx, h - 7, -0.5f, hx, h, 0.5f, b.C(0));
    b.Box(-hx, h - 7, -0.6f, hx, h - 6.4f, 0.6f, b.C(1));
    // The sub-mesh index is itself the number shown, so index 0 shows 0 and the order of the row's
    // meshes matters. From index 10 on the digits repeat, because Digit keeps only the last one.
    for (size_t floor = 0; floor < b.Row().meshes.size(); ++floor)
    {
        b.UseMesh(static_cast<int>(floor));
        Digit(b, static_cast<int>(floor), -1.6f, 1.6f, h - 5.8f, h - 0.8f, 0.5f, 0.65f, b.C(2));
        Digit(b, static_cast<int>(floor), -1.6f, 1.6f, h - 5.8f, h - 0.8f, -0.65f, -0.5f, b.C(2));
    }
    b.UseMainMesh();
}

void RecipeMark(CPropBuilder& b)
{
    // A scorched patch with embers.
    const float hx = b.X() / 2, hz = b.Z() / 2;
    b.CylinderY(0, 0, hx * 0.9f, 0, 0.1f, 12, b.C(0));
    for (int i = 0; i < 6; ++i)
    {
        const float a = 2 * PI * static_cast<float>(i) / 6;
        // Embers sit on a ring at half the size and start at the patch's top, 0.1. Their radius is
        // a fixed 2, so on a square mark they stay within the patch only if hx is at least 5.
        b.CylinderY(std::cos(a) * hx * 0.5f, std::sin(a) * hz * 0.5f, 2, 0.1f, 0.3f, 6, b.C(1));
    }
}

void RecipeBlocker(CPropBuilder& b)
{
    // A striped barrier: two posts and a bar.
    const float hx = b.X() / 2;
    // The uneven offsets make the posts symmetrical, since x is a post's left side. With X() = 16
    // they cover -7 to -6 and 6 to 7, and the feet, one unit wider each way, end exactly at -8 and
    // 8.
    for (float x : {-hx + 1.0f, hx - 2.0f})
    {
        b.Box(x, 0, -1, x + 1, 14, 1, b.C(1));
        b.Box(x - 1, 0, -2, x + 2, 1, 2, b.C(1));
    }
    for (int i = 0; i < 4; ++i)
    {
        const float x0 = -hx + static_cast<float>(i) * b.X() / 4;
        b.Box(x0, 10, -0.6f, x0 + b.X() / 4, 13, 0.6f, b.C(i % 2));
    }
}

void RecipeSplat(CPropBuilder& b)
{
    // Overlapping blots lying just above y = 0.
    const float r = b.X() / 2;
    const unsigned h = NameHash(b.Row().name);
    b.CylinderY(0, 0, r * 0.55f, 0, 0.05f, 10, b.C(0));
    for (int i = 0; i < 5; ++i)
    {
        // The hash turns the whole ring by 0 to 6 radians, while the five blots stay evenly
        // spaced.
        const float a = 2 * PI * static_cast<float>(i) / 5 + static_cast<float>(h % 7);
        // Each blot's size comes from two neighbouring bits of the hash, giving 0.2 r to 0.38 r.
        // Centred at 0.55 r, a blot reaches at most 0.93 r, so the splat stays within X(), and
        // even the smallest overlaps the middle one.
        b.CylinderY(std::cos(a) * r * 0.55f, std::sin(a) * r * 0.55f,
                    r * (0.2f + 0.06f * static_cast<float>((h >> i) % 4)), 0, 0.05f, 8, b.C(0));
    }
}

void RecipeWallSplat(CPropBuilder& b)
{
    // Blots just in front of the wall face (z = 0), facing +z.
    const float rx = b.X() / 2, ry = b.Y() / 2;
    const unsigned h = NameHash(b.Row().name);
    b.ResetTransform();
    // The discs are made flat around the origin, turned upright by the rotation and raised by half
    // the height, so the splat spans y = 0 to Y(). After the turn, the second coordinate given to
    // CylinderY runs vertically.
    b.Translate(0, ry, 0);
    b.RotateX(PI / 2);
    b.CylinderY(0, 0, std::min(rx, ry) * 0.6f, -0.05f, 0, 10, b.C(0));
    for (int i = 0; i < 5; ++i)
    {
        const float a = 2 * PI * static_cast<float>(i) / 5 + static_cast<float>(h % 5);
        // The centres follow an ellipse fitted to width and height, but the radii use the smaller
        // half size. At most 0.55 + 0.36 = 0.91 of either half size is reached, so a long, narrow
        // splat stays in its bounds.
        b.CylinderY(std::cos(a) * rx * 0.55f, std::sin(a) * ry * 0.55f,
                    std::min(rx, ry) * (0.2f + 0.08f * static_cast<float>((h >> i) % 3)), -0.05f, 0,
                    8, b.C(0));
    }
    b.ResetTransform();
}

void RecipeShot(CPropBuilder& b)
{
    const float hx = b.X() / 2;
    // Unlike the loose pieces, the shot is centred on y = 0 as well. The last unit toward +x is
    // the thicker head, so X() must be more than 1.
    b.Box(-hx, -0.15f, -0.15f, hx - 1, 0.15f, 0.15f, b.C(1));
    b.Box(hx - 1, -0.3f, -0.3f, hx, 0.3f, 0.3f, b.C(0));
}

void RecipePlank(CPropBuilder& b)
{
    const float hx = b.X() / 2, hz = b.Z() / 2, h = b.Y();
    b.Box(-hx, 0, -hz, hx, h, hz, b.C(0));
    // A broken end and an edge strip.
    b.Box(hx, 0, -hz, hx + 1.5f, h, -hz + hz * 0.8f, b.C(0));
    b.Box(-hx, 0, hz, hx, h, hz + 0.3f, b.C(1));
}

void RecipeCushion(CPropBuilder& b)
{
    const float hx = b.X() / 2, hz = b.Z() / 2, h = b.Y();
    // The full-width middle layer lies between two layers set in by 0.5, which makes the edges
    // look rounded. The height must be more than 0.9 for the middle layer to have any thickness.
    b.Box(-hx, 0.4f, -hz, hx, h - 0.5f, hz, b.C(0));
    b.Box(-hx + 0.5f, h - 0.5f, -hz + 0.5f, hx - 0.5f, h, hz - 0.5f, b.C(0));
    b.Box(-hx + 0.5f, 0, -hz + 0.5f, hx - 0.5f, 0.4f, hz - 0.5f, b.C(0));
    b.Box(-hx - 0.1f, h * 0.45f, -hz - 0.1f, hx + 0.1f, h * 0.55f, hz + 0.1f, b.C(1));
}

void RecipeMonitor(CPropBuilder& b)
{
    // A monitor lying on its back, its screen up and cracked.
    const float hx = b.X() / 2, hz = b.Y() / 2;
    b.Box(-hx, 0, -hz, hx, b.Z(), hz, b.C(0));
    b.Box(-hx + 0.8f, b.Z(), -hz + 0.8f, hx - 0.8f, b.Z() + 0.1f, hz - 0.8f, b.C(1));
    b.Box(-2, b.Z() + 0.1f, -hz + 1, -1.6f, b.Z() + 0.15f, hz - 1, b.Named("black"));
    b.Box(-hx + 1, b.Z() + 0.1f, 0.5f, hx - 2, b.Z() + 0.15f, 0.9f, b.Named("black"));
}

void RecipeKeyboard(CPropBuilder& b)
{
    const float hx = b.X() / 2, hz = b.Z() / 2;
    b.Box(-hx, 0, -hz, hx, b.Y() * 0.6f, hz, b.C(0));
    // The rows are 1.1 apart and 0.7 deep at any size. The last ends 3.4 from the back edge, so a
    // shallower keyboard would have keys hanging over its front.
    for (int row = 0; row < 3; ++row)
        b.Box(-hx + 0.5f, b.Y() * 0.6f, -hz + 0.5f + row * 1.1f, hx - 0.5f, b.Y(),
              -hz + 1.2f + row * 1.1f, b.C(1));
}

void RecipePotShard(CPropBuilder& b)
{
    // A curved piece of pot wall with earth on it, lying on its side.
    const float hx = b.X() / 2, hz = b.Z() / 2;
    for (int i = 0; i < 4; ++i)
    {
        // Four steps of 0.175 PI go from 0.15 PI to 0.85 PI, an arch symmetrical about its top.
        // Each piece ends at the angle where the next begins, so the wall has no gaps.
        const float a0 = PI * (0.15f + 0.175f * static_cast<float>(i));
        const float x0 = -hx * std::cos(a0), x1 = -hx * std::cos(a0 + PI * 0.175f);
        const float y0 = b.Y() * 0.8f * std::sin(a0),
                    y1 = b.Y() * 0.8f * std::sin(a0 + PI * 0.175f);
        // The inner edge is followed by the same edge raised by 0.6, so the wall's thickness is
        // measured vertically and not across the curve.
        const float outline[4][2] = {{x0, y0}, {x1, y1}, {x1, y1 + 0.6f}, {x0, y0 + 0.6f}};
        b.PrismZ(outline, 4, -hz, hz, b.C(0));
    }
    b.Box(-hx * 0.5f, 0, -hz * 0.6f, hx * 0.4f, 0.6f, hz * 0.6f, b.C(1));
}

void RecipeStick(CPropBuilder& b)
{
    const float hx = b.X() / 2, hy = b.Y() / 2, hz = b.Z() / 2;
    b.Box(-hx, 0, -hz, hx - 1, 2 * hy, hz, b.C(0));
    // The end cap is 0.1 larger all round, so it dips to y = -0.1.
    b.Box(hx - 1, -0.1f, -hz - 0.1f, hx, 2 * hy + 0.1f, hz + 0.1f, b.C(1));
}

void RecipeBackrest(CPropBuilder& b)
{
    const float hx = b.X() / 2, hz = b.Z() / 2;
    b.Box(-hx + 1, 0, -hz + 1, hx - 1, b.Y(), hz, b.C(0));
    b.Box(-hx, 0, -hz, -hx + 1, b.Y(), hz, b.C(1));
    b.Box(hx - 1, 0, -hz, hx, b.Y(), hz, b.C(1));
}

void RecipeStem(CPropBuilder& b)
{
    const float hx = b.X() / 2;
    b.Box(-hx, 0, -0.4f, hx, 0.8f, 0.4f, b.C(0));
    for (int i = 0; i < 3; ++i)
    {
        // Leaves sit every 3 units, alternating between -z and +z, with their roots at z = 0
        // inside the stem. The third ends 11.5 from the left end, so a shorter stem would leave it
        // sticking out.
        const float x = -hx + 3 + 3 * static_cast<float>(i);
        const float side = i % 2 ? 1.0f : -1.0f;
        const float leaf[4][2] = {
            {x, 0}, {x + 1, side * 1.5f}, {x + 2.5f, side * 2}, {x + 1.5f, 0}};
        b.PrismY(leaf, 4, 0.2f, 0.5f, b.C(1));
    }
}

void RecipeChunk(CPropBuilder& b)
{
    // An irregular lump: a five-sided outline pushed through its depth, with a chip of the
    // second colour.
    const float hx = b.X() / 2, h = b.Y(), hz = b.Z() / 2;
    const unsigned seed = NameHash(b.Row().name);
    float outline[5][2];
    for (int i = 0; i < 5; ++i)
    {
        const float a = 2 * PI * static_cast<float>(i) / 5 + 0.3f;
        // Every corner reads its own two bits of the hash, three apart, and is pulled in to
        // between 0.75 and 1 of the full radius. A value of 2 gives 0.75 + 0.25 * 2 / 3, about
        // 0.92. No corner can leave the row's size.
        const float jitter = 0.75f + 0.25f * static_cast<float>((seed >> (3 * i)) % 4) / 3;
        outline[i][0] = std::cos(a) * hx * jitter;
        outline[i][1] = h / 2 + std::sin(a) * h / 2 * jitter;
    }
    // The lump stops at 0.8 hz so that the chip can fill the rest of the depth and end exactly at
    // hz.
    b.PrismZ(outline, 5, -hz, hz * 0.8f, b.C(0));
    b.Box(-hx * 0.3f, h * 0.3f, hz * 0.8f, hx * 0.3f, h * 0.7f, hz, b.C(1));
}

void RecipeShard(CPropBuilder& b)
{
    const float hx = b.X() / 2, hz = b.Z() / 2;
    const unsigned seed = NameHash(b.Row().name);
    // The hash picks one of five places for the tip, from one z edge to the other. With Z() = 8
    // and a remainder of 3 it is -4 + 6 = 2.
    const float tip = -hz + b.Z() * static_cast<float>(seed % 5) / 4;
    const float outline[3][2] = {{-hx, -hz}, {hx, tip}, {-hx * 0.2f, hz}};
    // Thickness is capped at 0.4 however large Y() is; the second colour is a film 0.05 thick on
    // top.
    b.PrismY(outline, 3, 0, std::min(b.Y(), 0.4f), b.C(0));
    b.PrismY(outline, 3, std::min(b.Y(), 0.4f), std::min(b.Y(), 0.4f) + 0.05f, b.C(1));
}

void RecipeLeaf(CPropBuilder& b)
{
    const float hx = b.X() / 2, hz = b.Z() / 2;
    const float outline[4][2] = {{-hx, 0}, {0, -hz}, {hx, 0}, {0, hz}};
    b.PrismY(outline, 4, 0, 0.2f, b.C(0));
    // The vein lies on the leaf's top at 0.2 and stops at 0.8 hx, short of the pointed tip. Y()
    // has no effect on a leaf.
    b.Box(-hx, 0.2f, -0.1f, hx * 0.8f, 0.25f, 0.1f, b.Named("darkgreen"));
}
