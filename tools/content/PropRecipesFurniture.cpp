// Prop recipes of the furniture, machines, roof pieces and vehicles. Users stand on the +z side
// of desks, machines and the surveillance desk; chair and sofa backs are on -z.
#include "PropRecipes.h"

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
}

void RecipeDeskPanels(CPropBuilder& b)
{
    const float hx = b.X() / 2, hz = b.Z() / 2, top = b.Y() - TOP;
    DeskTop(b);
    b.Box(-hx + 0.5f, 0, -hz + 0.5f, -hx + 2, top, hz - 0.5f, b.C(1));
    b.Box(hx - 2, 0, -hz + 0.5f, hx - 0.5f, top, hz - 0.5f, b.C(1));
    b.Box(-hx + 2, 4, -hz + 1, hx - 2, top, -hz + 2, b.C(1));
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
    // The doors are on -z, where its user stands.
    const float hx = b.X() / 2, hz = b.Z() / 2, h = b.Y();
    b.Box(-hx, 1, -hz + 0.5f, hx, h, hz, b.C(0));
    b.Box(-hx + 0.5f, 0, -hz + 1, hx - 0.5f, 1, hz - 0.5f, b.C(1));
    b.Box(-hx + 0.8f, 2, -hz, -0.3f, h - 1, -hz + 0.5f, b.C(1));
    b.Box(0.3f, 2, -hz, hx - 0.8f, h - 1, -hz + 0.5f, b.C(1));
    b.Box(-2, 18, -hz - 0.6f, -1, 24, -hz, b.C(2));
    b.Box(1, 18, -hz - 0.6f, 2, 24, -hz, b.C(2));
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
    // Its cistern is at -z; the bowl opens toward +z.
    b.CylinderY(0, 1.5f, 2.8f, 0, 5, 10, b.C(0));
    b.CylinderY(0, 1.5f, 5, 5, 8, 12, b.C(0));
    b.CylinderY(0, 1.5f, 3.8f, 8, 8.3f, 12, b.Named("darkgray"));
    b.Box(-5, 8, -4.5f, 5, 8.8f, -3.5f, b.C(0));
    b.Box(-5.5f, 6, -8, 5.5f, b.Y(), -4, b.C(0));
    b.Box(-1, b.Y(), -7, 1, b.Y() + 0.6f, -5, b.C(1));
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
    const float hx = b.X() / 2, hz = b.Z() / 2, h = b.Y();
    b.Box(-hx, 0, -hz, hx, h, hz, b.C(0));
    for (int i = 0; i < 8; ++i)
    {
        const float y = 3 + 4.8f * static_cast<float>(i);
        b.Box(-hx + 1, y, hz, hx - 1, y + 3.8f, hz + 0.4f, b.C(1));
        b.Box(hx - 3, y + 1.4f, hz + 0.4f, hx - 2, y + 2.4f, hz + 0.7f, b.C(i % 3 == 2 ? 0 : 2));
        b.Box(hx - 5, y + 1.4f, hz + 0.4f, hx - 4, y + 2.4f, hz + 0.7f, b.C(2));
    }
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
    b.CylinderY(0, 0, 2, h, h + 1, 8, b.C(0));
    for (int i = 0; i < 3; ++i)
    {
        b.ResetTransform();
        b.Translate(0, h, 0);
        b.RotateY(2 * PI * static_cast<float>(i) / 3);
        b.Box(0, 0.1f, -1.5f, hx - 4, 0.6f, 1.5f, b.C(0));
    }
    b.ResetTransform();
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
    // Nose on +x; the skids and the side step are sub-meshes.
    const float hx = b.X() / 2, hz = b.Z() / 2;
    b.Box(-12, 6, -8, 20, 22, 8, b.C(0));
    const float nose[4][2] = {{20, 6}, {34, 8}, {34, 14}, {20, 22}};
    b.PrismZ(nose, 4, -7, 7, b.C(0));
    b.UseMesh(-1);
    const float glass[4][2] = {{21, 13}, {33.5f, 13.5f}, {33.5f, 14.5f}, {21, 21.5f}};
    b.PrismZ(glass, 4, -7.3f, 7.3f, b.C(2));
    b.Box(-hx + 8, 14, -2, -12, 19, 2, b.C(0));
    b.Box(-hx + 8, 14, -0.6f, -hx + 12, 26, 0.6f, b.C(1));
    b.Box(-4, 22, -2, 4, 25, 2, b.C(1));
    b.CylinderY(0, 0, 1, 25, 27, 8, b.C(1));
    b.Box(-40, 27, -1.5f, 40, 27.6f, 1.5f, b.C(1));
    b.Box(-1.5f, 27, -hz - 8, 1.5f, 27.6f, hz + 8, b.C(1));
    b.UseMesh(1);
    for (float z : {-9.0f, 9.0f})
    {
        b.Box(-16, 0, z - 0.8f, 24, 1.2f, z + 0.8f, b.C(1));
        b.Box(-8, 1.2f, z - 0.5f, -6.5f, 6, z + 0.5f, b.C(1));
        b.Box(12, 1.2f, z - 0.5f, 13.5f, 6, z + 0.5f, b.C(1));
    }
    b.UseMesh(0);
    b.Box(-6, 5, hz - 8, 14, 6, hz - 6, b.C(1));
    b.UseMainMesh();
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
    // Cab on +x: a box body, the bonnet, windows and four wheels.
    const float hx = b.X() / 2, hz = b.Z() / 2, h = b.Y();
    b.Box(-hx, 4, -hz, hx - 14, h, hz, b.C(0));
    b.Box(hx - 14, 4, -hz, hx, 16, hz, b.C(0));
    const float cab[4][2] = {{hx - 14, 16}, {hx - 3, 16}, {hx - 8, h - 2}, {hx - 14, h - 2}};
    b.PrismZ(cab, 4, -hz + 0.5f, hz - 0.5f, b.C(0));
    const float screen[4][2] = {
        {hx - 13.5f, 17}, {hx - 3.6f, 17}, {hx - 8.2f, h - 3}, {hx - 13.5f, h - 3}};
    b.PrismZ(screen, 4, -hz + 0.2f, hz - 0.2f, b.C(2));
    b.Box(-hx - 0.5f, 4, -hz - 0.5f, hx + 0.5f, 6, hz + 0.5f, b.C(1));
    for (int i = 0; i < 4; ++i)
    {
        const float x = (i & 1) ? hx - 10 : -hx + 10, z = (i & 2) ? hz - 2 : -hz + 2;
        b.ResetTransform();
        b.Translate(x, 4, z);
        b.RotateY(PI / 2);
        b.CylinderX(0, 0, 4, -2.5f, 2.5f, 12, b.C(1));
    }
    b.ResetTransform();
}
