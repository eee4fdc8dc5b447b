// The humanoid rig: bones, body, face and item meshes, the colour strip and the animation
// files written from key poses.
#include "CharacterRig.h"

#include "entities/AttachableMeshes.h"

#include "shared/maths/Matrix4x4.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <deque>

namespace
{

// Turns the description of a character into named box meshes with skin records, a colour strip, a
// skeleton and animation files. The BONES table ties them together: geometry is placed in
// bind-pose model space from its joints, and a bone's row number is its palette index in the skin
// records. BuildCharacterMeshes opens meshes by name, and the part builders append boxes to them
// through Add and AddCorners, which point the texture coordinates at a numbered colour cell.
// CharacterPalette has to paint the same cells, so the colour enum is shared by both halves.
// Two-handed items are laid out in a hold pose and then carried back to the bind pose.
constexpr float DEGREES = 3.14159265358979f / 180.0f;

struct STRigBone
{
    const char* name;
    // Null for the root. A parent has to stand in an earlier row than its children, because
    // PoseMatrices fills its matrices in table order and reads the parent's when it reaches the
    // child.
    const char* parent;
    float joint[3]; // model space, bind pose
};

// Lengths: lift chain and legs 8 + 8 each, so a crouch folds them alike.
const STRigBone BONES[] = {
    {"root", nullptr, {0, -9, 0}},
    {"lift", "root", {0, -1, 0}},
    {"hips", "lift", {0, 7, 0}},
    {"spine", "hips", {0, 9, 0}},
    {"neck", "spine", {0, 18.6f, 0}},
    {"head", "neck", {0, 19.8f, 0}},
    {"left_arm", "spine", {-3.8f, 17.6f, 0}},
    {"left_forearm", "left_arm", {-3.8f, 12.3f, 0}},
    {"left_hand", "left_forearm", {-3.8f, 7.6f, 0}},
    {"right_arm", "spine", {3.8f, 17.6f, 0}},
    {"right_forearm", "right_arm", {3.8f, 12.3f, 0}},
    {"right_hand", "right_forearm", {3.8f, 7.6f, 0}},
    {"tr01", "right_hand", {3.8f, 6.6f, 0.3f}},
    {"tr02", "tr01", {3.8f, 5.0f, 14.0f}},
    {"left_leg", "hips", {-1.7f, 7, 0}},
    {"left_knee", "left_leg", {-1.7f, -1, 0}},
    {"left_shoe", "left_knee", {-1.7f, -9, 0}},
    {"right_leg", "hips", {1.7f, 7, 0}},
    {"right_knee", "right_leg", {1.7f, -1, 0}},
    {"right_foot", "right_knee", {1.7f, -9, 0}},
};
constexpr int BONE_COUNT = sizeof BONES / sizeof BONES[0];

// Gives -1 for an unknown name. Most callers here use the result as an index at once, so a bone
// name written in a part builder must exist in BONES; RigJointInPose, which takes names from
// outside, tests for it.
int BoneIndex(const char* name)
{
    for (int i = 0; i < BONE_COUNT; ++i)
        if (strcmp(BONES[i].name, name) == 0)
            return i;
    return -1;
}

// The root gives -1, which callers compare against before they read the parent's row.
int ParentIndex(int bone)
{
    return BONES[bone].parent ? BoneIndex(BONES[bone].parent) : -1;
}

CVector3D Joint(int bone)
{
    return CVector3D(BONES[bone].joint[0], BONES[bone].joint[1], BONES[bone].joint[2]);
}

STSkeletonFileBone BuildBone(int index)
{
    STSkeletonFileBone bone;
    bone.name = BONES[index].name;
    // The row number serves as palette index and AddCorners writes the same number into the skin
    // records, so reordering BONES changes both together. Skeleton and meshes therefore have to be
    // written from the same table.
    bone.paletteIndex = index;
    bone.id = index;
    const int parent = ParentIndex(index);
    // The table holds absolute joints but the skeleton file wants offsets from the parent. The
    // hips at y 7 under the lift at y -1 become an offset of 8; the root has no parent and keeps
    // its -9.
    for (int k = 0; k < 3; ++k)
        bone.position[k] = BONES[index].joint[k] - (parent >= 0 ? BONES[parent].joint[k] : 0.0f);
    // Children are found by scanning the whole table, so they come out in table order. The
    // recursion ends because no bone is its own ancestor.
    for (int i = 0; i < BONE_COUNT; ++i)
        if (ParentIndex(i) == index)
            bone.children.push_back(BuildBone(i));
    return bone;
}

// The colour cells of the strip, picked by u.
enum EColour
{
    // The seven cells from here to TIE are black in FIXED_COLOURS and are painted from the model's
    // own colours in CharacterPalette.
    SHIRT,
    TROUSERS,
    SKIN,
    HAIR,
    SHOES,
    JACKET,
    TIE,
    EYE_WHITE,
    PUPIL,
    MOUTH,
    WOOD,
    DARK_WOOD,
    METAL,
    DARK_METAL,
    RED,
    WHITE,
    BLACK,
    GREEN,
    BROWN,
    CUSHION,
    GREY,
    SCREEN,
    YELLOW,
    BLUE,
    PICTURE_FIRST, // six canvases
    // With PICTURE_FIRST at 24 this is 30, the number of rows in FIXED_COLOURS. The variant
    // families follow from there: shirts at 30, skins at 50, hair at 54, and COLOUR_CELLS comes to
    // 61 of the 64 places.
    FIXED_CELLS = PICTURE_FIRST + 6,
    // The four (hair: five) colours of each numbered part family of the worker looks.
    SHIRT_V = FIXED_CELLS,
    JACKET_V = SHIRT_V + 4,
    TIE_V = JACKET_V + 4,
    TROUSERS_V = TIE_V + 4,
    SHOES_V = TROUSERS_V + 4,
    SKIN_V = SHOES_V + 4,
    HAIR_V = SKIN_V + 4,
    LENS = HAIR_V + 5,
    EMBER,
    COLOUR_CELLS
};
constexpr int CELL_COUNT = 64;
// PALETTE_WIDTH has to be a multiple of 64: StripPixels divides a pixel's x by this width to find
// its cell, and leftover columns would index past the last one.
constexpr int CELL_WIDTH = PALETTE_WIDTH / CELL_COUNT;
static_assert(COLOUR_CELLS <= CELL_COUNT, "the strip holds 64 cells");

// Rows follow the order of EColour up to FIXED_CELLS. A colour added to the fixed part of the enum
// needs its row at the same place, or every later cell shows its neighbour's colour.
const unsigned char FIXED_COLOURS[FIXED_CELLS][3] = {
    {0, 0, 0},       {0, 0, 0},      {0, 0, 0},       {0, 0, 0},      {0, 0, 0},
    {0, 0, 0},       {0, 0, 0},      {240, 240, 235}, {30, 25, 25},   {120, 40, 40},
    {176, 122, 70},  {110, 70, 40},  {170, 175, 180}, {70, 72, 78},   {200, 30, 30},
    {240, 240, 240}, {20, 20, 22},   {60, 140, 60},   {90, 55, 25},   {150, 60, 60},
    {150, 150, 150}, {60, 110, 160}, {230, 200, 40},  {40, 60, 150},  {70, 130, 190},
    {190, 90, 60},   {220, 190, 90}, {90, 150, 90},   {150, 80, 150}, {60, 60, 60}};

float CellU(int colour)
{
    // Aims at the middle of the cell, so that texture filtering does not mix in the colour next to
    // it. PUPIL, cell 8, gives 8.5 / 64 = 0.1328.
    return (static_cast<float>(colour) + 0.5f) / static_cast<float>(CELL_COUNT);
}

// A mesh under construction with its skin records.
struct STBuild
{
    STModelFileMesh mesh;
    // One record per vertex, in the order of the mesh's positions. AddCorners appends to both
    // together, and nothing else may add to one alone.
    std::vector<STSkinRecord> skin;
};

// Eight corners, bit 0 picks x (low, high), bit 1 y, bit 2 z.
struct STCorners
{
    CVector3D p[8];
};

STCorners Box(float x0, float y0, float z0, float x1, float y1, float z1)
{
    STCorners c;
    // Corner 5 is binary 101: high x, low y, high z. AddCorners' face table relies on this
    // numbering.
    for (int i = 0; i < 8; ++i)
        c.p[i].Set(i & 1 ? x1 : x0, i & 2 ? y1 : y0, i & 4 ? z1 : z0);
    return c;
}

// A box about a centre with half sizes.
STCorners Centred(float cx, float cy, float cz, float hx, float hy, float hz)
{
    return Box(cx - hx, cy - hy, cz - hz, cx + hx, cy + hy, cz + hz);
}

// From y0 to y1 about (cx, cz), half width and depth hw0/hd0 at the bottom, hw1/hd1 at the top.
STCorners Taper(float cx, float cz, float y0, float y1, float hw0, float hd0, float hw1, float hd1)
{
    STCorners c;
    for (int i = 0; i < 8; ++i)
    {
        // Bit 1 selects the top, and with it both the height and the half sizes. Corner 6, binary
        // 110, becomes (cx - hw1, y1, cz + hd1).
        const bool top = (i & 2) != 0;
        const float hw = top ? hw1 : hw0, hd = top ? hd1 : hd0;
        c.p[i].Set(cx + (i & 1 ? hw : -hw), top ? y1 : y0, cz + (i & 4 ? hd : -hd));
    }
    return c;
}

STCorners Transformed(const STCorners& c, const CMatrix4x4& m)
{
    // The corners keep their numbers, so the face table still fits a turned box; AddCorners works
    // out afresh which way its faces look.
    STCorners out;
    for (int i = 0; i < 8; ++i)
        out.p[i] = m * c.p[i];
    return out;
}

// The box's six faces, flat shaded, all bound to `bone`; vertices with y at or above
// `blendAbove` follow the bone's parent by a quarter so that the joint bends softly.
void AddCorners(STBuild* build, const STCorners& c, int colour, int bone, float blendAbove = 1e9f)
{
    // Each row walks round the edge of a face, neighbours differing in one bit, and never crosses
    // the diagonal. The normal and the two triangles below depend on that.
    static const int FACES[6][4] = {{0, 2, 6, 4}, {1, 5, 7, 3}, {0, 4, 5, 1},
                                    {2, 3, 7, 6}, {0, 1, 3, 2}, {4, 6, 7, 5}};
    // The mean of the eight corners serves as a point inside the box, against which each face is
    // judged outward or inward. That holds for tapered and turned boxes as long as they stay
    // convex.
    CVector3D centre(0, 0, 0);
    for (const CVector3D& p : c.p)
        centre = centre + p;
    centre = centre * 0.125f;
    const int parent = ParentIndex(bone);
    STModelFileMesh& mesh = build->mesh;
    for (const auto& face : FACES)
    {
        const CVector3D& a = c.p[face[0]];
        const CVector3D& b = c.p[face[1]];
        // Corners 0, 1 and 3 of the walk give the two edges that meet at a, whose cross product is
        // at right angles to the face.
        const CVector3D& d = c.p[face[3]];
        CVector3D normal = CVector3D::SCross(b - a, d - a);
        const float length = normal.GetMagnitude();
        // A face without area has no direction, and dividing by its length would spoil the normal.
        // It is left out, so a box may add fewer than 24 vertices.
        if (length < 1e-6f)
            continue;
        normal = normal * (1.0f / length);
        CVector3D faceCentre = (c.p[face[0]] + c.p[face[1]] + c.p[face[2]] + c.p[face[3]]) * 0.25f;
        // The sign tells how the row happens to wind. The stored normal is turned outward whatever
        // the answer, while the answer itself is kept for the index order below.
        const bool outward = CVector3D::Dot(normal, faceCentre - centre) > 0;
        if (!outward)
            normal = normal * -1.0f;
        // Positions are three floats each: after one full box of 24 vertices the array holds 72,
        // and the next face starts at 24. Faces do not share vertices, because each needs its own
        // normal.
        const uint32_t first = static_cast<uint32_t>(mesh.positions.size() / 3);
        for (int k = 0; k < 4; ++k)
        {
            const CVector3D& p = c.p[face[k]];
            mesh.positions.insert(mesh.positions.end(), {p.x, p.y, p.z});
            mesh.normals.insert(mesh.normals.end(), {normal.x, normal.y, normal.z});
            mesh.uvs.insert(mesh.uvs.end(), {CellU(colour), 0.5f});
            STSkinRecord record = {{static_cast<uint32_t>(bone), 0, 0, 0}, {1.0f, 0, 0, 0}};
            // The test leaves out a missing parent (-1) and also the root (0), since a zero in a
            // later place ends the list of influences. The two weights have to add up to 1.
            if (p.y >= blendAbove && parent > 0)
            {
                record.bones[1] = static_cast<uint32_t>(parent);
                record.weights[0] = 0.75f;
                record.weights[1] = 0.25f;
            }
            build->skin.push_back(record);
        }
        // The engine's front faces are those whose (b - a) x (c - a) points inward (its space
        // is left-handed): the corners of an outward-wound quad go the other way round.
        uint32_t quad[4] = {first, first + 1, first + 2, first + 3};
        // Exchanging corners 1 and 3 turns the triangles 0-1-2 and 0-2-3 into 0-3-2 and 0-2-1:
        // both reverse, and the diagonal stays the same.
        if (outward)
            std::swap(quad[1], quad[3]);
        mesh.indices.insert(mesh.indices.end(), {quad[0], quad[1], quad[2]});
        mesh.indices.insert(mesh.indices.end(), {quad[0], quad[2], quad[3]});
    }
}

void Add(STBuild* build, const STCorners& c, int colour, const char* bone, float blendAbove = 1e9f)
{
    // The name is looked up without a test, so it has to be one of BONES; AddCorners reads that
    // bone's row straight away.
    AddCorners(build, c, colour, BoneIndex(bone), blendAbove);
}

// A limb box hanging from the joint of `bone` down to the joint of its child `end`.
void Limb(STBuild* build, const char* bone, const char* end, float hw, float hd, int colour,
          float extraTop = 0.0f)
{
    // Just the height of the end joint is used; x and z come from the upper joint, so the limb is
    // upright in the bind pose. For left_arm with extraTop 0.6 the box runs from y 12.3 to 18.2.
    // The blend limit is 17.0, so the four top corners follow the spine by a quarter and the
    // bottom ones follow the arm alone.
    const CVector3D top = Joint(BoneIndex(bone)), bottom = Joint(BoneIndex(end));
    Add(build, Box(top.x - hw, bottom.y, top.z - hd, top.x + hw, top.y + extraTop, top.z + hd),
        colour, bone, top.y - 0.6f);
}

// The bone matrices of a pose in model space (rows as the engine builds them).
void PoseMatrices(const STPose& pose, CMatrix4x4 (&world)[BONE_COUNT])
{
    // Table order matters: world[parent] must be finished before a child multiplies by it.
    for (int i = 0; i < BONE_COUNT; ++i)
    {
        // A bone the pose does not name keeps zero angles, which is its bind rotation. Poses are
        // written in degrees and the matrices take radians.
        float a[3] = {0, 0, 0};
        const auto found = pose.bones.find(BONES[i].name);
        if (found != pose.bones.end())
            for (int k = 0; k < 3; ++k)
                a[k] = found->second[k] * DEGREES;
        CMatrix4x4 rotation, local;
        rotation.Rota(a[0], a[1], a[2]);
        const int parent = ParentIndex(i);
        const CVector3D joint = Joint(i);
        // The root is measured from the origin, so its own joint becomes its offset.
        const CVector3D base = parent >= 0 ? Joint(parent) : CVector3D(0, 0, 0);
        local.Identity();
        local.SetTranslation(joint - base, true);
        // The rotation comes first, about the bone's own joint, then the offset from the parent,
        // then the parent's whole matrix. With the factors the other way round a bone would swing
        // about its parent's joint.
        world[i] = rotation * local;
        if (parent >= 0)
            world[i] = world[i] * world[parent];
    }
}

// Corners given in the space of a pose, brought back to the bind pose of `bone`.
STCorners FromPose(const STCorners& posed, const CMatrix4x4 (&world)[BONE_COUNT], int bone)
{
    // The inverse takes the corners into the bone's own space, and the bind matrix sets them at
    // its joint as it stands unposed. When the skin is later moved into that pose the corners land
    // where they were given. For a pose without rotations the two cancel and the corners come back
    // unchanged. A plain translation suffices for the bind matrix because no bone is turned in the
    // bind pose.
    CMatrix4x4 inverse, bind;
    inverse.InverseOf(world[bone]);
    bind.Identity();
    bind.SetTranslation(Joint(bone), true);
    return Transformed(posed, inverse * bind);
}

// ---- the body -------------------------------------------------------------------------------

// The torso and arms: a shirt, with a jacket over it when `coat` differs from `shirt`, and a
// tie when `tie` is 0 or more. `lower` colours the forearms (skin for short sleeves).
void Torso(STBuild* body, int shirt, int coat, int tie, int lower, bool sweater = false)
{
    // A sweater swells the torso and the upper arms by a quarter unit on every side; the tie is
    // pushed forward by the same amount to stay in front.
    const float widen = sweater ? 0.25f : 0.0f;
    Add(body, Taper(0, 0, 9.2f, 18.8f, 2.7f + widen, 1.55f + widen, 3.4f + widen, 1.8f + widen),
        coat, "spine");
    // The open front of the jacket, wider towards the neck. At y 18.6 the torso's front is at
    // about z 1.8 and this plate's at 1.86, so the shirt shows. With equal colours there is no
    // jacket and the plate is left out.
    if (coat != shirt)
        Add(body, Taper(0, 1.78f, 13.5f, 18.6f, 0.35f, 0.05f, 1.0f, 0.08f), shirt, "spine");
    // Its front lies at z 1.96, ahead of the shirt plate's 1.86 at the most, so the tie is not
    // buried in it.
    if (tie >= 0)
        Add(body, Taper(0, 1.9f + widen, 13.0f, 18.4f, 0.45f, 0.06f, 0.28f, 0.06f), tie, "spine");
    if (sweater) // a rolled collar
        Add(body, Box(-1.3f, 18.4f, -1.3f, 1.3f, 19.2f, 1.3f), coat, "spine");
    Limb(body, "left_arm", "left_forearm", 0.95f + widen, 0.95f + widen, coat, 0.6f);
    Limb(body, "right_arm", "right_forearm", 0.95f + widen, 0.95f + widen, coat, 0.6f);
    // The forearm rises 0.3 past the elbow and is narrower than the upper arm, so its end is
    // hidden inside the sleeve and a bent elbow shows no gap.
    Limb(body, "left_forearm", "left_hand", 0.8f, 0.8f, lower, 0.3f);
    Limb(body, "right_forearm", "right_hand", 0.8f, 0.8f, lower, 0.3f);
}

void Neck(STBuild* build, int skin)
{
    // Reaches from 18.2 to 20.2, into the torso that ends at 18.8 and the head that starts at
    // 19.8, which keeps both seams closed when the head turns.
    Add(build, Box(-0.9f, 18.2f, -0.9f, 0.9f, 20.2f, 0.9f), skin, "neck");
}

void Butt(STBuild* build, int trousers)
{
    // Overlaps the bottom of the torso at 9.2 and the tops of the thighs at 7. It follows the
    // hips, so it stays put when the spine bends.
    Add(build, Taper(0, 0, 5.6f, 9.6f, 2.9f, 1.6f, 2.8f, 1.6f), trousers, "hips");
}

// One leg, thigh and shin; side -1 is the left.
void Leg(STBuild* build, int side, int trousers, float width = 1.0f)
{
    if (side < 0)
    {
        // The thigh's centre is 1.7 from the middle and its half width 1.3, which leaves 0.4 free
        // on the inside. A width factor above about 1.3 would push the two thighs into each other.
        Limb(build, "left_leg", "left_knee", 1.3f * width, 1.4f * width, trousers);
        Limb(build, "left_knee", "left_shoe", 1.15f * width, 1.2f * width, trousers, 0.3f);
    }
    else
    {
        Limb(build, "right_leg", "right_knee", 1.3f * width, 1.4f * width, trousers);
        Limb(build, "right_knee", "right_foot", 1.15f * width, 1.2f * width, trousers, 0.3f);
    }
}

// Shoe styles: 0 plain, 1 boots, 2 flat, 3 trainers with a white sole.
void Shoe(STBuild* build, int side, int colour, int style = 0)
{
    // The two sides use different words in the rig, left_shoe and right_foot, so the name cannot
    // be put together from a side and a common stem.
    const char* bone = side < 0 ? "left_shoe" : "right_foot";
    const float x0 = side < 0 ? -2.9f : 0.5f, x1 = side < 0 ? -0.5f : 2.9f;
    // The shin ends at y -9: boots rise 3 above that, flat shoes stop level with it, and the plain
    // ones cover half a unit. Trainers do not use this value.
    const float top = style == 1 ? -6.0f : style == 2 ? -9.0f : -8.5f;
    if (style == 3)
    {
        Add(build, Box(x0, -10, -1.3f, x1, -9.4f, 2.9f), WHITE, bone);
        Add(build, Box(x0 + 0.1f, -9.4f, -1.2f, x1 - 0.1f, -8.3f, 2.6f), colour, bone);
    }
    else
        Add(build, Box(x0, -10, -1.3f, x1, top, style == 2 ? 2.5f : 2.8f), colour, bone);
}

void BuildBody(const STCharacterModel& model, STBuild* body)
{
    // The clothes follow from which colours the model names. Without "jacket" the coat equals the
    // shirt and Torso draws no shirt front; a "tie" counts only together with a jacket, and short
    // sleeves bare the forearms in either case.
    const bool jacket = model.colours.count("jacket") > 0;
    const int coat = jacket ? JACKET : SHIRT;
    Butt(body, TROUSERS);
    Torso(body, SHIRT, coat, jacket && model.colours.count("tie") ? TIE : -1,
          model.shortSleeves ? SKIN : coat);
    Neck(body, SKIN);
    Leg(body, -1, TROUSERS);
    Leg(body, 1, TROUSERS);
    Shoe(body, -1, SHOES);
    Shoe(body, 1, SHOES);
}

// The skin of the head with its nose and ears.
void HeadBlock(STBuild* head, int skin)
{
    // The front at z 2.2 is the plane FACE_Z that mouths, eyes and brows are laid on; the two have
    // to change together.
    Add(head, Box(-2.2f, 19.8f, -2.2f, 2.2f, 24.6f, 2.2f), skin, "head");
    Add(head, Box(-0.35f, 21.5f, 2.2f, 0.35f, 22.6f, 2.8f), skin, "head"); // nose
    Add(head, Box(-2.5f, 21.4f, -0.5f, -2.2f, 22.6f, 0.5f), skin, "head"); // ears
    Add(head, Box(2.2f, 21.4f, -0.5f, 2.5f, 22.6f, 0.5f), skin, "head");
}

// Hair styles: "short", "long", "bald" (a fringe at the sides), "spiky", "cap", "bun".
void Hair(STBuild* head, const std::string& style, int colour)
{
    // Returns before the crown is added, so the top of the head stays bare.
    if (style == "bald")
    {
        Add(head, Box(-2.35f, 21.8f, -2.35f, -2.2f, 23.0f, 0.6f), colour, "head");
        Add(head, Box(2.2f, 21.8f, -2.35f, 2.35f, 23.0f, 0.6f), colour, "head");
        Add(head, Box(-2.35f, 21.8f, -2.45f, 2.35f, 23.2f, -2.2f), colour, "head");
        return;
    }
    // Crown and back are shared by all other styles. "short" has no branch of its own, so a style
    // name that is not listed also ends up as short hair.
    Add(head, Box(-2.45f, 23.8f, -2.45f, 2.45f, 25.2f, 2.35f), colour, "head");
    const float back = style == "long" ? 18.8f : 21.2f;
    Add(head, Box(-2.45f, back, -2.6f, 2.45f, 23.8f, -2.0f), colour, "head");
    if (style == "long")
    {
        Add(head, Box(-2.6f, 19.4f, -2.45f, -2.2f, 23.8f, 1.0f), colour, "head");
        Add(head, Box(2.2f, 19.4f, -2.45f, 2.6f, 23.8f, 1.0f), colour, "head");
    }
    else if (style == "spiky")
    {
        // Five spikes at x -1.8 to 1.8. The middle one stands at z 0.5 and the outer two at -0.3,
        // so the row curves backwards at the sides.
        for (int i = -2; i <= 2; ++i)
            Add(head, Centred(0.9f * i, 25.5f, 0.5f - 0.4f * std::abs(i), 0.4f, 0.6f, 0.4f), colour,
                "head");
    }
    else if (style == "cap")
    {
        // The peak in front; the crown above, in the same colour, makes the rest of the cap.
        Add(head, Box(-2.0f, 24.0f, 2.3f, 2.0f, 24.4f, 4.2f), colour, "head");
    }
    else if (style == "bun")
    {
        Add(head, Centred(0, 24.2f, -3.0f, 1.2f, 1.2f, 1.0f), colour, "head");
    }
}

void BuildHead(const STCharacterModel& model, STBuild* head)
{
    // A model that lists "face" gets its skin from the mesh of that name in BuildItem. The block
    // is left out here so that hiding "face" really removes the head and leaves the hair.
    const bool ownFace = std::find(model.extraMeshes.begin(), model.extraMeshes.end(), "face") !=
                         model.extraMeshes.end();
    if (!ownFace)
        HeadBlock(head, SKIN);
    Hair(head, model.hairStyle, HAIR);
}

constexpr float FACE_Z = 2.2f;

// A plate on the front of the head, turned by `tilt` degrees about z.
STCorners FacePlate(float cx, float cy, float hx, float hy, float tilt, float depth = 0.12f)
{
    // The plate is turned about its own middle and then moved to its place on the face; moving
    // first would swing it round the model's z axis. Its back lies on FACE_Z and its thickness
    // goes forward.
    CMatrix4x4 turn, move;
    turn.RotaZ(tilt * DEGREES);
    move.Identity();
    move.SetTranslation(CVector3D(cx, cy, FACE_Z), true);
    return Transformed(Box(-hx, -hy, 0.0f, hx, hy, depth), turn * move);
}

void BuildFace(int expression, STBuild* face)
{
    // Plain and worker characters use 0 to 3 as separate mouth plates, and the worker heads use 0
    // to 2; any other number falls to the grin.
    switch (expression)
    {
    case 0: // neutral
        Add(face, FacePlate(0, 20.9f, 0.9f, 0.15f, 0), MOUTH, "head");
        break;
    case 1: // cross: the corners down
        Add(face, FacePlate(-0.5f, 20.75f, 0.55f, 0.14f, 18), MOUTH, "head");
        Add(face, FacePlate(0.5f, 20.75f, 0.55f, 0.14f, -18), MOUTH, "head");
        break;
    case 2: // open, shouting
        Add(face, FacePlate(0, 20.8f, 0.7f, 0.45f, 0), MOUTH, "head");
        break;
    default: // grin: the corners up
        Add(face, FacePlate(-0.55f, 20.9f, 0.6f, 0.14f, -20), MOUTH, "head");
        Add(face, FacePlate(0.55f, 20.9f, 0.6f, 0.14f, 20), MOUTH, "head");
        break;
    }
}

void BuildEye(float side, STBuild* eye, int white = EYE_WHITE, int pupil = PUPIL)
{
    // The white is 0.08 thick and the pupil begins exactly there, from z 2.28 to 2.36, so it lies
    // on the white and their front faces do not share a plane.
    Add(eye, FacePlate(side * 1.0f, 22.9f, 0.5f, 0.42f, 0, 0.08f), white, "head");
    Add(eye,
        Box(side * 1.0f - 0.22f, 22.65f, FACE_Z + 0.08f, side * 1.0f + 0.22f, 23.1f,
            FACE_Z + 0.16f),
        pupil, "head");
}

void BuildEyebrows(int kind, STBuild* brows, int colour = HAIR)
{
    // 0 level, 1 frown, 2 raised, 3 one raised.
    const float tilt[4] = {0, 16, -8, 0};
    // One lift per side, left first: kind 3 raises the right brow by 0.45 and leaves the left one.
    // The kind indexes both tables without a test and must be 0 to 3.
    const float lift[4][2] = {{0, 0}, {-0.15f, -0.15f}, {0.35f, 0.35f}, {0, 0.45f}};
    for (int s = 0; s < 2; ++s)
    {
        const float side = s == 0 ? -1.0f : 1.0f;
        Add(brows,
            FacePlate(side * 1.0f, 23.75f + lift[kind][s], 0.65f, 0.14f, -side * tilt[kind], 0.14f),
            colour, "head");
    }
}

// ---- the numbered families of the worker and zombie looks ---------------------------------------

// A zombie's face: the head in a dead skin, a slack open mouth and a wound on the brow.
void ZombieFace(STBuild* face, int skin)
{
    // The teeth below are 0.16 thick against the mouth's 0.12, so they stand out of it and are not
    // hidden inside.
    HeadBlock(face, skin);
    Add(face, FacePlate(0.1f, 20.75f, 0.8f, 0.5f, 6), MOUTH, "head");
    Add(face, FacePlate(-0.2f, 20.45f, 0.5f, 0.12f, 6, 0.16f), EYE_WHITE, "head"); // teeth
    Add(face, FacePlate(1.2f, 24.0f, 0.5f, 0.25f, -30), RED, "head");
}

// Moustaches: 0 brush, 1 thin, 2 walrus, 3 handlebar; state 1 twitches up.
void Moustache(STBuild* build, int style, int state, int colour)
{
    // Sits between the mouth and the nose, whose underside is at 21.5. The style indexes the
    // tables below and must be 0 to 3.
    const float y = 21.35f + (state ? 0.12f : 0.0f);
    const float widths[4] = {0.8f, 0.9f, 1.2f, 1.0f};
    const float heights[4] = {0.22f, 0.09f, 0.32f, 0.14f};
    Add(build, FacePlate(0, y, widths[style], heights[style], 0, 0.2f), colour, "head");
    if (style == 3)
        for (int side = -1; side <= 1; side += 2)
            Add(build, FacePlate(side * 1.15f, y + 0.25f, 0.2f, 0.3f, side * 30.0f, 0.2f), colour,
                "head");
}

// Fists and open hands in a skin.
void Fist(STBuild* build, int side, int skin)
{
    // The top goes 0.2 above the wrist joint, into the end of the forearm, to close the seam.
    const CVector3D h = Joint(BoneIndex(side < 0 ? "left_hand" : "right_hand"));
    Add(build, Box(h.x - 1.0f, h.y - 2.0f, h.z - 1.0f, h.x + 1.0f, h.y + 0.2f, h.z + 1.0f), skin,
        side < 0 ? "left_hand" : "right_hand");
}

void OpenHand(STBuild* build, int side, int skin)
{
    const CVector3D h = Joint(BoneIndex(side < 0 ? "left_hand" : "right_hand"));
    const char* bone = side < 0 ? "left_hand" : "right_hand";
    // The side's sign shifts the small front box 0.2 towards the body on both hands: the right
    // hand at x 3.8 gets it centred at 3.6, the left one at -3.6.
    const float out = static_cast<float>(side);
    Add(build, Box(h.x - 0.45f, h.y - 2.8f, h.z - 1.0f, h.x + 0.45f, h.y + 0.2f, h.z + 1.0f), skin,
        bone);
    Add(build,
        Box(h.x - 0.3f - out * 0.2f, h.y - 1.4f, h.z + 1.0f, h.x + 0.3f - out * 0.2f, h.y - 0.2f,
            h.z + 1.6f),
        skin, bone);
}

// The hair styles of hair 0-4: the men's and the women's sets.
const char* HairStyle(bool female, int hair)
{
    static const char* const MEN[5] = {"short", "spiky", "bald", "short", "cap"};
    static const char* const WOMEN[5] = {"long", "bun", "long", "short", "bun"};
    // The index is not checked; hair runs from 0 to 4. Only the shape is chosen here, the colour
    // goes with the same number through HAIR_V.
    return female ? WOMEN[hair] : MEN[hair];
}

// The numbered families the game picks a look from; `start` opens a mesh of a name.
template <typename Start> void BuildFamilies(const STCharacterModel& model, Start start)
{
    const bool zombie = model.look == "zombie";
    // The women's set of hair goes by the model's own style being "long"; every other style, "bun"
    // included, gets the men's set.
    const bool female = model.hairStyle == "long";
    auto numbered = [](const char* stem, int i, int j = -1)
    {
        // numbered("body", 3) is "body3" and numbered("face", 1, 2) is "face12". The game finds
        // meshes by these names, so the order of the digits counts: family variant first,
        // expression or state second.
        std::string name = stem + std::to_string(i);
        return j < 0 ? name : name + std::to_string(j);
    };
    for (int i = 0; i < 4; ++i)
    {
        // The digit is the skin, as it is for the faces, so hand 2 matches face 2.
        Fist(start(numbered("fistL", i)), -1, SKIN_V + i);
        Fist(start(numbered("fistR", i)), 1, SKIN_V + i);
        OpenHand(start(numbered("handL", i)), -1, SKIN_V + i);
        OpenHand(start(numbered("handR", i)), 1, SKIN_V + i);
    }
    for (int i = 0; i < 4; ++i)
    {
        // The torso styles: shirt, shirt and tie, suit, sweater.
        STBuild* body = start(numbered("body", i));
        const int shirt = SHIRT_V + i;
        // Style 2 is the one with a coat different from its shirt, so it alone shows a shirt
        // front. Style 1 wears its tie on the bare shirt, and style 3 sets the sweater flag.
        if (i == 2)
            Torso(body, shirt, JACKET_V + i, TIE_V + i, JACKET_V + i);
        else
            Torso(body, shirt, shirt, i == 1 ? TIE_V + i : -1, shirt, i == 3);
        STBuild* left = start(numbered("legL", i));
        // The trousers of variant 3 are 12 percent wider: a thigh's half width grows from 1.3 to
        // 1.456.
        Leg(left, -1, TROUSERS_V + i, i == 3 ? 1.12f : 1.0f);
        STBuild* right = start(numbered("legR", i));
        Leg(right, 1, TROUSERS_V + i, i == 3 ? 1.12f : 1.0f);
        Butt(start(numbered("butt", i)), TROUSERS_V + i);
        // The number serves twice, as colour and as style, so shoe 1 is a pair of boots and shoe 3
        // the trainers.
        Shoe(start(numbered("shoeL", i)), -1, SHOES_V + i, i);
        Shoe(start(numbered("shoeR", i)), 1, SHOES_V + i, i);
    }
    if (zombie)
    {
        // No expressions: one face and one neck per skin; the eyes stare.
        for (int i = 0; i < 4; ++i)
        {
            Neck(start(numbered("neck", i)), SKIN_V + i);
            ZombieFace(start(numbered("face", i)), SKIN_V + i);
        }
        // Leaving here means that a zombie gets no hair, numbered brows or moustaches.
        return;
    }
    for (int i = 0; i < 4; ++i)
        for (int j = 0; j < 3; ++j)
        {
            STBuild* face = start(numbered("face", i, j));
            HeadBlock(face, SKIN_V + i);
            // The neck is part of the face mesh, so showing another face changes the skin of both
            // together.
            Neck(face, SKIN_V + i);
            BuildFace(j, face);
        }
    for (int i = 0; i < 5; ++i)
    {
        // Five hair numbers, against four in the other families; brows take the colour of the hair
        // with the same first digit, so "eyebrows31" belongs to "hair3".
        Hair(start(numbered("hair", i)), HairStyle(female, i), HAIR_V + i);
        for (int state = 0; state < 2; ++state)
            BuildEyebrows(state, start(numbered("eyebrows", i, state)), HAIR_V + i);
    }
    for (int i = 0; i < 4; ++i)
        for (int state = 0; state < 2; ++state)
            Moustache(start(numbered("moustache", i, state)), i, state, HAIR_V + i);
}

// ---- the held items ---------------------------------------------------------------------------

enum EHold
{
    ONE_HAND, // along the grip: from tr01 towards tr02
    UPRIGHT,  // standing in the right fist
    LEFT_HAND,
    TWO_HANDS // between the hands of the two-handed hold pose
};

// The frame of a one-handed grip: origin at tr01, z towards tr02, y up across it.
CMatrix4x4 GripFrame()
{
    // The fixed x axis is square to the grip because tr01 and tr02 share x 3.8. Moving one of them
    // sideways in BONES would leave the frame skewed.
    const CVector3D grip = Joint(BoneIndex("tr01")), tip = Joint(BoneIndex("tr02"));
    CVector3D z = tip - grip;
    z.Normalize();
    CVector3D x(1, 0, 0);
    CVector3D y = CVector3D::SCross(z, x);
    y.Normalize();
    // Of the two directions square to the grip the one pointing up is taken, so that "above" in an
    // item's coordinates is above in the model.
    if (y.y < 0)
        y = y * -1.0f;
    CMatrix4x4 m;
    m.Identity();
    // The axes are the rows and the origin is the fourth row. A local point (0, 0, 13.8) therefore
    // lands very near tr02, which is that far from tr01.
    m.m[0] = x.x, m.m[1] = x.y, m.m[2] = x.z;
    m.m[4] = y.x, m.m[5] = y.y, m.m[6] = y.z;
    m.m[8] = z.x, m.m[9] = z.y, m.m[10] = z.z;
    m.m[12] = grip.x, m.m[13] = grip.y, m.m[14] = grip.z;
    return m;
}

struct STItemContext
{
    CMatrix4x4 grip;
    CMatrix4x4 hold[BONE_COUNT];      // the two-handed hold pose
    CVector3D between;                // the middle of the hands in that pose
    float handGap = 0;                // the distance between the hands in it
    bool dynamiteInRightHand = false; // the stick a character eats, not one he throws
    bool binOnHead = false;           // a zombie wears the bin it is trapped in
};

// Adds a part of an item given in the item's own frame.
void Part(STBuild* item, const STItemContext& ctx, EHold hold, const STCorners& local, int colour)
{
    switch (hold)
    {
    case ONE_HAND:
        // Placed by tr01 but bound to right_hand, so the item moves with the hand and a rotation
        // of tr01 itself does not reach it.
        Add(item, Transformed(local, ctx.grip), colour, "right_hand");
        break;
    case UPRIGHT:
    {
        // No turning here: the item's y is the model's y in the bind pose, whatever the slope of
        // the grip.
        CMatrix4x4 move;
        move.Identity();
        move.SetTranslation(Joint(BoneIndex("tr01")), true);
        Add(item, Transformed(local, move), colour, "right_hand");
        break;
    }
    case LEFT_HAND:
    {
        CMatrix4x4 move;
        move.Identity();
        const CVector3D hand = Joint(BoneIndex("left_hand"));
        // One below the wrist joint is about the middle of the fist, which reaches from 0.2 above
        // the joint to 2 below.
        move.SetTranslation(CVector3D(hand.x, hand.y - 1.0f, hand.z + 0.3f), true);
        Add(item, Transformed(local, move), colour, "left_hand");
        break;
    }
    case TWO_HANDS:
    {
        CMatrix4x4 move;
        move.Identity();
        move.SetTranslation(ctx.between, true);
        const int bone = BoneIndex("right_hand");
        // The part is laid out in the hold pose, centred between the hands, and FromPose brings it
        // back for the right hand. It follows that hand stiffly, so the left one meets it just in
        // animations that keep both hands as in the hold pose.
        AddCorners(item, FromPose(Transformed(local, move), ctx.hold, bone), colour, bone);
        break;
    }
    }
}

void Stick(STBuild* item, const STItemContext& ctx, float length, float thick, int colour)
{
    // Starts 1.5 behind the grip so that an end shows on the near side of the fist.
    Part(item, ctx, ONE_HAND, Box(-thick, -thick, -1.5f, thick, thick, length), colour);
}

void Plank(STBuild* item, const STItemContext& ctx, float length, float width, int colour)
{
    Part(item, ctx, ONE_HAND, Box(-0.4f, -width / 2, -1.5f, 0.4f, width / 2, length), colour);
}

void Piece(STBuild* item, const STItemContext& ctx, int colour, float size)
{
    CMatrix4x4 turn;
    // The angles are radians. The box is already set 1.5 forward when it is turned, so its middle
    // swings about the grip as well.
    turn.Rota(0.4f, 0.7f, 0.3f);
    Part(item, ctx, ONE_HAND, Transformed(Centred(0, 0, 1.5f, size, size * 0.7f, size), turn),
         colour);
}

void Chair(STBuild* item, const STItemContext& ctx, int seat, int frame)
{
    // Upright in front, the seat between the hands, the back on the near side.
    const float w = std::fmax(4.5f, ctx.handGap / 2 - 0.9f);
    // The half width w follows the hands: a gap of 12 gives 6 - 0.9 = 5.1, while a gap of 8 would
    // give 3.1 and is held at 4.5.
    Part(item, ctx, TWO_HANDS, Box(-w, -0.6f, -1.0f, w, 0.4f, 8.0f), seat);
    Part(item, ctx, TWO_HANDS, Box(-w, 0.4f, -1.0f, w, 9.0f, 0.0f), seat);
    for (int i = 0; i < 4; ++i)
    {
        // Bit 0 of i picks the side and bit 1 front or back. The legs run from y -8.6 to -0.6,
        // where the seat begins.
        const float x = i & 1 ? w - 0.8f : -w + 0.8f, z = i & 2 ? 7.2f : -0.2f;
        Part(item, ctx, TWO_HANDS, Centred(x, -4.6f, z, 0.4f, 4.0f, 0.4f), frame);
    }
}

void Bin(STBuild* item, const STItemContext& ctx, float yOffset)
{
    // Half the gap less 0.8 puts the walls inside the fists, which are one unit wide to each side;
    // below 3.5 the bin would look too thin.
    const float w = std::fmax(3.5f, ctx.handGap / 2 - 0.8f);
    Part(item, ctx, TWO_HANDS,
         Taper(0, 3.5f, -5.0f + yOffset, 4.0f + yOffset, w - 0.8f, w - 0.8f, w, w), DARK_METAL);
    Part(item, ctx, TWO_HANDS,
         Taper(0, 3.5f, 3.6f + yOffset, 4.2f + yOffset, w + 0.2f, w + 0.2f, w + 0.2f, w + 0.2f),
         METAL);
}

void Picture(STBuild* item, const STItemContext& ctx, int canvas)
{
    // Wider than the gap, so the frame reaches past both hands. The canvas is a colour cell picked
    // by the digit of the name: "picture1" takes the first of six, and "picture7" comes round to
    // it again.
    const float w = std::fmax(6.0f, ctx.handGap / 2 + 1.0f);
    Part(item, ctx, TWO_HANDS, Box(-w, -3.0f, 2.0f, w, 7.0f, 2.8f), DARK_WOOD);
    Part(item, ctx, TWO_HANDS, Box(-w + 1.0f, -2.0f, 2.8f, w - 1.0f, 6.0f, 2.95f), canvas);
}

void Computer(STBuild* item, const STItemContext& ctx, int screen)
{
    const float w = std::fmax(4.5f, ctx.handGap / 2 - 0.8f);
    Part(item, ctx, TWO_HANDS, Box(-w, -3.0f, 0.0f, w, 5.5f, 7.0f), GREY);
    // The screen is on the far side, at z 7 to 7.2, turned away from whoever carries it.
    Part(item, ctx, TWO_HANDS, Box(-w + 0.8f, -2.2f, 7.0f, w - 0.8f, 4.7f, 7.2f), screen);
}

void Cushion(STBuild* item, const STItemContext& ctx, int colour, float size)
{
    // The size is half the height and also the least half width; a wider gap between the hands
    // stretches the cushion sideways.
    const float w = std::fmax(size, ctx.handGap / 2 - 0.8f);
    Part(item, ctx, TWO_HANDS, Box(-w, -size, 0.5f, w, size, 3.0f), colour);
}

void LittleMan(STBuild* item, const STItemContext& ctx, float yOffset)
{
    // A small man: suit, head, eyes.
    Part(item, ctx, TWO_HANDS, Box(-2.2f, -3.0f + yOffset, 1.0f, 2.2f, 2.5f + yOffset, 4.0f),
         DARK_METAL);
    Part(item, ctx, TWO_HANDS, Box(-1.7f, 2.5f + yOffset, 1.0f, 1.7f, 6.0f + yOffset, 4.0f), WOOD);
    Part(item, ctx, TWO_HANDS, Box(-1.1f, 4.3f + yOffset, 4.0f, -0.4f, 5.0f + yOffset, 4.1f),
         BLACK);
    Part(item, ctx, TWO_HANDS, Box(0.4f, 4.3f + yOffset, 4.0f, 1.1f, 5.0f + yOffset, 4.1f), BLACK);
}

void BuildItem(const std::string& name, const STItemContext& ctx, STBuild* item)
{
    // The order of the tests matters. Exact names come before the searches for a part of a name,
    // so "computer1" is a whole computer and a longer name beginning with "computer" a fragment;
    // the cases that depend on ctx come before the plain ones of the same name. A name that
    // nothing matches becomes a grey lump and not an error.
    if (name == "fistL" || name == "fistR")
        Fist(item, name == "fistL" ? -1 : 1, SKIN);
    else if (name == "handL" || name == "handR")
        OpenHand(item, name == "handL" ? -1 : 1, SKIN);
    else if (name == "glasses")
    {
        // Two square rims, the bridge and the arms back to the ears.
        for (int side = -1; side <= 1; side += 2)
        {
            // The rims start at z 2.42, ahead of the pupils that end at 2.36, so the eyes do not
            // poke through the lenses.
            const float x = side * 1.0f, z = FACE_Z + 0.22f;
            Add(item, Box(x - 0.75f, 23.35f, z, x + 0.75f, 23.55f, z + 0.15f), BLACK, "head");
            Add(item, Box(x - 0.75f, 22.25f, z, x + 0.75f, 22.45f, z + 0.15f), BLACK, "head");
            Add(item, Box(x - 0.75f, 22.25f, z, x - 0.55f, 23.55f, z + 0.15f), BLACK, "head");
            Add(item, Box(x + 0.55f, 22.25f, z, x + 0.75f, 23.55f, z + 0.15f), BLACK, "head");
            Add(item, Box(x - 0.55f, 22.45f, z + 0.02f, x + 0.55f, 23.35f, z + 0.06f), LENS,
                "head");
            Add(item, Box(side * 2.25f - 0.08f, 23.2f, -0.4f, side * 2.25f + 0.08f, 23.4f, z),
                BLACK, "head");
        }
        // Fills exactly the space between the rims, whose inner edges are at x -0.25 and 0.25.
        Add(item, Box(-0.25f, 23.0f, FACE_Z + 0.22f, 0.25f, 23.2f, FACE_Z + 0.37f), BLACK, "head");
    }
    else if (name == "phone")
    {
        // A mobile telephone standing in the fist, its screen towards the face.
        Part(item, ctx, UPRIGHT, Centred(0, 1.2f, 0.3f, 0.55f, 1.7f, 0.22f), BLACK);
        // The phone's near side is at z 0.08 and the screen covers 0.04 to 0.08, so it lies on the
        // outside of the case.
        Part(item, ctx, UPRIGHT, Centred(0, 1.5f, 0.06f, 0.42f, 1.1f, 0.02f), SCREEN);
    }
    else if (name == "cigarrette")
    {
        // Between the left fingers, its glowing end forward.
        Part(item, ctx, LEFT_HAND, Box(-0.14f, 1.35f, 0.2f, 0.14f, 1.63f, 1.8f), WHITE);
        // Starts where the paper ends and is a hair thicker, so its sides do not coincide with it.
        Part(item, ctx, LEFT_HAND, Box(-0.15f, 1.34f, 1.8f, 0.15f, 1.64f, 2.05f), EMBER);
    }
    else if (name == "face")
    {
        // A head that can go as a whole: skin, nose, ears and a slack mouth.
        HeadBlock(item, SKIN);
        Neck(item, SKIN);
        Add(item, FacePlate(0.1f, 20.75f, 0.8f, 0.5f, 6), MOUTH, "head");
    }
    else if (name == "dynamite" && ctx.dynamiteInRightHand)
    {
        Part(item, ctx, UPRIGHT, Centred(0, 1.0f, 0.4f, 0.45f, 2.2f, 0.45f), RED);
        // The fuse begins at 3.1, just inside the stick that ends at 3.2.
        Part(item, ctx, UPRIGHT, Centred(0, 3.6f, 0.4f, 0.08f, 0.5f, 0.08f), WHITE);
    }
    else if (name == "can1")
        Part(item, ctx, UPRIGHT, Centred(0, 0.4f, 0.6f, 0.8f, 1.5f, 0.8f), RED);
    else if (name == "cup")
        Part(item, ctx, UPRIGHT, Taper(0, 0.6f, -0.8f, 1.6f, 0.7f, 0.7f, 0.9f, 0.9f), WHITE);
    else if (name == "whiskybottle")
    {
        Part(item, ctx, UPRIGHT, Centred(0, -1.0f, 0.6f, 0.8f, 1.8f, 0.8f), BROWN);
        Part(item, ctx, UPRIGHT, Centred(0, 1.6f, 0.6f, 0.3f, 1.0f, 0.3f), BROWN);
    }
    // A held chair in the colours of the same chair standing or thrown (its prop row).
    else if (name == "chair1")
        Chair(item, ctx, BLUE, BLACK);
    else if (name == "chair2")
        Chair(item, ctx, RED, BLACK);
    else if (name == "chair3")
        Chair(item, ctx, BLACK, GREY);
    else if (name == "wastebin" && ctx.binOnHead)
    {
        // Upside down over the head, its rim on the shoulders.
        Add(item, Taper(0, 0, 19.0f, 26.6f, 3.3f, 3.3f, 2.7f, 2.7f), DARK_METAL, "head");
        // The rim is wider than the bin at every height it covers, so it shows all round. Both
        // boxes follow the head bone and not the hands.
        Add(item, Taper(0, 0, 18.8f, 19.4f, 3.5f, 3.5f, 3.5f, 3.5f), METAL, "head");
    }
    else if (name == "wastebin")
        Bin(item, ctx, 0.0f);
    else if (name == "wastebindick")
    {
        Bin(item, ctx, 0.0f);
        // Raised by 3 his suit spans y 0 to 5.5 and his head goes up to 9, so he looks out over
        // the rim at 4.2.
        LittleMan(item, ctx, 3.0f);
    }
    else if (name == "dickhead")
        LittleMan(item, ctx, 0.0f);
    else if (name.rfind("picture", 0) == 0 && name.size() == 8)
        Picture(item, ctx, PICTURE_FIRST + (name[7] - '1') % 6);
    else if (name == "computer1" || name == "computer2")
        Computer(item, ctx, name == "computer1" ? SCREEN : BLACK);
    else if (name == "gun")
    {
        Part(item, ctx, ONE_HAND, Box(-0.35f, -0.2f, -0.5f, 0.35f, 0.9f, 4.5f), DARK_METAL);
        Part(item, ctx, ONE_HAND, Box(-0.3f, -2.0f, -0.6f, 0.3f, -0.2f, 0.6f), BLACK);
    }
    else if (name == "fireext")
    {
        Part(item, ctx, ONE_HAND, Box(-1.1f, -1.1f, -2.0f, 1.1f, 1.1f, 7.0f), RED);
        Part(item, ctx, ONE_HAND, Box(-0.3f, -0.3f, 7.0f, 0.3f, 0.3f, 8.5f), BLACK);
    }
    else if (name == "dynamite")
        Part(item, ctx, LEFT_HAND, Centred(0, 0, 0, 0.45f, 2.2f, 0.45f), RED);
    else if (name == "lighter")
        Part(item, ctx, UPRIGHT, Centred(0, 0.6f, 0.5f, 0.35f, 0.7f, 0.2f), YELLOW);
    else if (name == "revolver")
    {
        // A long thin barrel over a round cylinder, the wooden grip below the hand.
        Part(item, ctx, ONE_HAND, Box(-0.2f, 0.45f, 0.6f, 0.2f, 0.85f, 5.2f), DARK_METAL);
        Part(item, ctx, ONE_HAND, Box(-0.5f, -0.1f, -0.4f, 0.5f, 0.9f, 1.2f), METAL);
        Part(item, ctx, ONE_HAND, Box(-0.3f, -2.1f, -1.0f, 0.3f, -0.1f, 0.2f), WOOD);
    }
    else if (name == "detonator")
    {
        Part(item, ctx, UPRIGHT, Centred(0, 0.4f, 1.2f, 1.2f, 0.9f, 1.2f), YELLOW);
        Part(item, ctx, UPRIGHT, Centred(0, 2.0f, 1.2f, 0.2f, 0.9f, 0.2f), BLACK);
    }
    else if (name.find("cushion") != std::string::npos)
        Cushion(item, ctx, name.find("sofa") == 0 ? GREEN : CUSHION,
                name.find("sofa") == 0 ? 5.0f : 4.0f);
    else if (name.find("_plank") != std::string::npos)
    {
        // rfind with position 0 is a test for a prefix. Doors give the long planks of 18,
        // everything else 13, and a plant a narrow green one.
        const bool plant = name.rfind("plant", 0) == 0, door = name.rfind("door", 0) == 0;
        Plank(item, ctx, door ? 18.0f : 13.0f, plant ? 1.2f : 3.0f, plant ? GREEN : WOOD);
    }
    else if (name.find("_leg") != std::string::npos)
        Stick(item, ctx, 12.0f, name.rfind("desk", 0) == 0 ? 0.6f : 0.4f,
              name.rfind("chair", 0) == 0 ? DARK_METAL : DARK_WOOD);
    else if (name.find("computer") == 0)
        Piece(item, ctx, name.back() == '1' ? GREY : SCREEN, 1.8f);
    else if (name.find("_piece") != std::string::npos)
        Piece(item, ctx, name.rfind("plant", 0) == 0 ? GREEN : WOOD, 2.0f);
    else
        Piece(item, ctx, GREY, 1.5f);
}

// The worker looks carry their hands numbered by skin instead.
bool IsPlainHand(const std::string& name)
{
    return name == "fistL" || name == "fistR" || name == "handL" || name == "handR";
}

const std::vector<std::string>& ItemNames()
{
    // Filled on the first call and kept. The order of ATTACHABLE_MESHES becomes the order in which
    // the item meshes are written.
    static const std::vector<std::string> names = []
    {
        std::vector<std::string> all;
        for (const STAttachableMesh& mesh : ATTACHABLE_MESHES)
            all.push_back(mesh.name);
        return all;
    }();
    return names;
}

} // namespace

CVector3D RigJointInPose(const STPose& pose, const std::string& bone)
{
    CMatrix4x4 world[BONE_COUNT];
    PoseMatrices(pose, world);
    const int index = BoneIndex(bone.c_str());
    // An unknown bone gives the origin and no error, so a misspelt name looks like a joint at (0,
    // 0, 0).
    return index >= 0 ? world[index].GetTranslation() : CVector3D(0, 0, 0);
}

std::vector<std::string> RigBoneNames()
{
    // In table order, so a name's place in the list is its palette index.
    std::vector<std::string> names;
    for (const STRigBone& bone : BONES)
        names.push_back(bone.name);
    return names;
}

STSkeletonFileBone BuildRigSkeleton()
{
    // Row 0 has to be the root: the recursion goes down from there, and a bone that is not below
    // it would be missing from the skeleton.
    return BuildBone(0);
}

STCharacterMeshes BuildCharacterMeshes(const STCharacterModel& model, const std::string& material,
                                       const STPose& holdTwo)
{
    // A deque: a started mesh stays where it is while later ones are added.
    std::deque<STBuild> builds;
    auto start = [&](const std::string& name) -> STBuild*
    {
        // Names are not compared with those already started, so the callers have to keep them
        // distinct.
        builds.emplace_back();
        builds.back().mesh.name = name;
        builds.back().mesh.material = material;
        return &builds.back();
    };
    // Any look except "plain" gets the numbered families, and all of these except "zombie" are
    // built as workers.
    const bool families = model.look != "plain";
    const bool zombie = model.look == "zombie";
    if (families)
        BuildFamilies(model, start);
    else
    {
        BuildBody(model, start("body"));
        BuildHead(model, start("head"));
    }
    // A zombie is left out because his "face0" to "face3" are the whole heads made in
    // BuildFamilies. For the others these names are bare mouth plates, and the worker heads carry
    // two digits.
    if (!zombie)
        for (int i = 0; i < 4; ++i)
            BuildFace(i, start("face" + std::to_string(i)));
    // Zombie eyes are bloodshot and stare.
    const int white = zombie ? YELLOW : EYE_WHITE, pupil = zombie ? RED : PUPIL;
    BuildEye(-1, start("eyeL"), white, pupil);
    BuildEye(1, start("eyeR"), white, pupil);
    // The skin variants of the eyes are the same eyes: where two are shown they coincide.
    for (int i = 0; i < 4; ++i)
        BuildEye(-1, start("eyeL" + std::to_string(i)), white, pupil);
    for (int i = 0; i < 4; ++i)
        BuildEye(1, start("eyeR" + std::to_string(i)), white, pupil);
    for (int i = 0; i < 4; ++i)
        BuildEyebrows(i, start("eyebrows" + std::to_string(i)));

    STItemContext ctx;
    ctx.grip = GripFrame();
    PoseMatrices(holdTwo, ctx.hold);
    // The translation of a bone's matrix is where its joint stands in the pose.
    const CVector3D lh = ctx.hold[BoneIndex("left_hand")].GetTranslation();
    const CVector3D rh = ctx.hold[BoneIndex("right_hand")].GetTranslation();
    // Lowered by one unit because the joints are the wrists and the fists hang below them;
    // two-handed items are centred on this point.
    ctx.between = (lh + rh) * 0.5f + CVector3D(0, -1.0f, 0);
    ctx.handGap = (rh - lh).GetMagnitude();
    // A character who never throws dynamite holds it in his right hand.
    ctx.binOnHead = model.variant == "zombie";
    // True when "detonator" is not among the extra meshes. BuildItem then stands the stick in the
    // right fist, and otherwise puts it in the left.
    ctx.dynamiteInRightHand = std::find(model.extraMeshes.begin(), model.extraMeshes.end(),
                                        "detonator") == model.extraMeshes.end();
    // The looks with families already have a numbered hand for each skin, so the four unnumbered
    // ones are passed over; a plain character needs them.
    for (const std::string& name : ItemNames())
        if (!families || !IsPlainHand(name))
            BuildItem(name, ctx, start(name));
    for (const std::string& name : model.extraMeshes)
        BuildItem(name, ctx, start(name));

    STCharacterMeshes result;
    for (STBuild& build : builds)
    {
        // Mesh and skin go out at the same index, which is what pairs them for the files.
        result.meshes.push_back(std::move(build.mesh));
        result.skins.push_back(std::move(build.skin));
    }
    return result;
}

namespace
{
using Cells = unsigned char[CELL_COUNT][3];

std::vector<unsigned char> StripPixels(const Cells& cells)
{
    std::vector<unsigned char> pixels(static_cast<size_t>(PALETTE_WIDTH) * PALETTE_HEIGHT * 3);
    for (int y = 0; y < PALETTE_HEIGHT; ++y)
        for (int x = 0; x < PALETTE_WIDTH; ++x)
            memcpy(&pixels[(static_cast<size_t>(y) * PALETTE_WIDTH + x) * 3], cells[x / CELL_WIDTH],
                   3);
    return pixels;
}

void SetCell(Cells& cells, int cell, unsigned char r, unsigned char g, unsigned char b)
{
    cells[cell][0] = r, cells[cell][1] = g, cells[cell][2] = b;
}

// The colours of the numbered families: variant 0 is the model's own colour, the others make
// a crowd of workers look different from one another.
void SetFamilyColours(const STCharacterModel& model, Cells& cells)
{
    // A row of zeros for variant 0 is a placeholder that the model's own colour replaces at the
    // end of the function. Jackets and ties are not among those replaced, so their first rows are
    // real colours.
    const unsigned char shirts[4][3] = {
        {0, 0, 0}, {232, 232, 226}, {150, 190, 150}, {196, 124, 120}};
    const unsigned char jackets[4][3] = {{64, 64, 74}, {40, 50, 92}, {96, 84, 70}, {34, 34, 38}};
    const unsigned char ties[4][3] = {{150, 30, 30}, {30, 60, 130}, {200, 170, 40}, {40, 100, 50}};
    const unsigned char trousers[4][3] = {{0, 0, 0}, {40, 40, 46}, {120, 104, 76}, {62, 74, 116}};
    const unsigned char shoes[4][3] = {{0, 0, 0}, {22, 22, 22}, {96, 58, 30}, {150, 150, 150}};
    const unsigned char workerSkins[4][3] = {
        {0, 0, 0}, {246, 208, 176}, {184, 134, 94}, {112, 76, 52}};
    const unsigned char zombieSkins[4][3] = {
        {0, 0, 0}, {150, 172, 112}, {112, 142, 104}, {164, 152, 118}};
    const unsigned char hair[5][3] = {
        {0, 0, 0}, {26, 22, 20}, {212, 182, 92}, {152, 152, 150}, {124, 52, 30}};
    const auto& skins = model.look == "zombie" ? zombieSkins : workerSkins;
    for (int i = 0; i < 4; ++i)
    {
        memcpy(cells[SHIRT_V + i], shirts[i], 3);
        memcpy(cells[JACKET_V + i], jackets[i], 3);
        memcpy(cells[TIE_V + i], ties[i], 3);
        memcpy(cells[TROUSERS_V + i], trousers[i], 3);
        memcpy(cells[SHOES_V + i], shoes[i], 3);
        memcpy(cells[SKIN_V + i], skins[i], 3);
    }
    for (int i = 0; i < 5; ++i)
        memcpy(cells[HAIR_V + i], hair[i], 3);
    const std::pair<const char*, int> own[] = {{"shirt", SHIRT_V},
                                               {"trousers", TROUSERS_V},
                                               {"skin", SKIN_V},
                                               {"hair", HAIR_V},
                                               {"shoes", SHOES_V}};
    for (const auto& [part, cell] : own)
    {
        // A part the model gives no colour for keeps the black of its placeholder.
        const auto colour = model.colours.find(part);
        if (colour != model.colours.end())
            memcpy(cells[cell], colour->second.data(), 3);
    }
}
} // namespace

std::vector<unsigned char> CharacterItemPalette()
{
    // Cells after the fixed ones stay black, as do the seven that belong to a model, so items
    // drawn with this strip should keep to the colours from EYE_WHITE to the canvases.
    Cells cells = {};
    memcpy(cells, FIXED_COLOURS, sizeof FIXED_COLOURS);
    return StripPixels(cells);
}

std::vector<unsigned char> CharacterPalette(const STCharacterModel& model)
{
    Cells cells = {};
    // Has to come before the model's colours, since its first seven rows are black and would wipe
    // them out.
    memcpy(cells, FIXED_COLOURS, sizeof FIXED_COLOURS);
    // These are the cells of the unnumbered meshes. SetFamilyColours copies the same colours to
    // variant 0, so "skin" goes to cell 2 and to cell 50 and both kinds of mesh match.
    const std::pair<const char*, int> own[] = {
        {"shirt", SHIRT}, {"trousers", TROUSERS}, {"skin", SKIN}, {"hair", HAIR},
        {"shoes", SHOES}, {"jacket", JACKET},     {"tie", TIE}};
    for (const auto& [part, cell] : own)
    {
        const auto colour = model.colours.find(part);
        if (colour != model.colours.end())
            memcpy(cells[cell], colour->second.data(), 3);
    }
    SetFamilyColours(model, cells);
    SetCell(cells, LENS, 150, 190, 210);
    SetCell(cells, EMBER, 255, 120, 30);
    return StripPixels(cells);
}

bool WriteRecipeAnimation(const STActionRecipe& recipe, std::vector<char>* out, std::string* why)
{
    const STSkeletonFileBone root = BuildRigSkeleton();
    const float length = static_cast<float>(recipe.frames) / ACTION_FRAMES_PER_SECOND;
    std::vector<STAnimationFileTrack> tracks;
    for (const STSkeletonFileBone* bone : ListSkeletonBones(root))
    {
        STAnimationFileTrack track;
        // Bones turn but do not shift against their parents, so a single key with the offset from
        // the skeleton is enough.
        track.positions.push_back(
            {0.0f, {bone->position[0], bone->position[1], bone->position[2]}});
        // A bone that no key names gets one key at rest. As soon as one key names it, it receives
        // a key for every pose of the recipe.
        bool moves = false;
        for (const STPoseKey& key : recipe.keys)
            moves = moves || key.pose.bones.count(bone->name) > 0;
        if (!moves)
            track.rotations.push_back({0.0f, {0, 0, 0}});
        else
            for (const STPoseKey& key : recipe.keys)
            {
                // The last frame takes the very number written as the animation's length, so
                // rounding cannot put the key beside the end.
                STAnimationFileKey value = {key.frame == recipe.frames
                                                ? length
                                                : static_cast<float>(key.frame) /
                                                      ACTION_FRAMES_PER_SECOND,
                                            {0, 0, 0}};
                const auto angles = key.pose.bones.find(bone->name);
                // A pose that does not name the bone sends it back to zero angles at that key; it
                // does not hold the previous value. A limb that should stay raised has to be
                // repeated in each pose.
                if (angles != key.pose.bones.end())
                    for (int k = 0; k < 3; ++k)
                        value.value[k] = angles->second[k] * DEGREES;
                track.rotations.push_back(value);
            }
        tracks.push_back(track);
    }
    return WriteAnimationFile(recipe.name, 0.0f, length, tracks, out, why);
}
