// Content family "characters": "testman", a small skinned figure of boxes with a skeleton of
// fourteen bones and three looping animations ("relax", "walk", "wave"), for the engine's tests,
// its benchmarks and a person looking at it in the model viewer. It stands on y = 0, 18 units
// tall, facing +z (its right hand on +x). Every file goes into "Resources.cvk" and is also
// written loose, as the other model folders are.
#include "ContentBuilder.h"

#include "animation/SkeletonFile.h"
#include "materials/MaterialFile.h"
#include "models/ModelFile.h"
#include "textures/TextureWriter.h"

#include <cmath>
#include <cstring>
#include <functional>
#include <map>
#include <string>
#include <vector>

namespace
{

constexpr float PI = 3.14159265358979f;
constexpr float FRAME = 1.0f / 30.0f;
const char* const NAME = "testman";

// The colours of the figure: one cell each in a strip texture, picked by u.
enum EColour
{
    SHIRT,
    TROUSERS,
    SKIN,
    SHOES,
    HAIR,
    COLOUR_COUNT
};
const unsigned char COLOURS[COLOUR_COUNT][3] = {
    {60, 110, 190}, {50, 50, 60}, {225, 180, 140}, {90, 50, 30}, {70, 45, 20}};

float CellU(EColour colour)
{
    return (static_cast<float>(colour) + 0.5f) / static_cast<float>(COLOUR_COUNT);
}

struct STBoneSpec
{
    const char* name;
    const char* parent; // null for the root
    float position[3];  // relative to the parent
};

// Palette index = place in this table; the root carries no vertices (index 0 ends a skin
// record's list of influences when it stands in a later place).
const STBoneSpec BONES[] = {
    {"root", nullptr, {0, 0, 0}},
    {"hips", "root", {0, 9, 0}},
    {"spine", "hips", {0, 1, 0}},
    {"neck", "spine", {0, 5.5f, 0}},
    {"head", "neck", {0, 1, 0}},
    {"left_arm", "spine", {-2.6f, 5, 0}},
    {"left_hand", "left_arm", {0, -5, 0}},
    {"right_arm", "spine", {2.6f, 5, 0}},
    {"right_forearm", "right_arm", {0, -2.8f, 0}},
    {"right_hand", "right_forearm", {0, -2.6f, 0}},
    {"left_leg", "hips", {-1.1f, 0, 0}},
    {"left_shoe", "left_leg", {0, -8.2f, 0}},
    {"right_leg", "hips", {1.1f, 0, 0}},
    {"right_foot", "right_leg", {0, -8.2f, 0}},
};
constexpr int BONE_COUNT = sizeof BONES / sizeof BONES[0];

int BoneIndex(const char* name)
{
    for (int i = 0; i < BONE_COUNT; ++i)
        if (strcmp(BONES[i].name, name) == 0)
            return i;
    return -1;
}

// Where a bone's joint is in the bind pose (the sum of the positions up to the root).
void JointOf(int bone, float out[3])
{
    out[0] = out[1] = out[2] = 0;
    for (int b = bone; b >= 0; b = BONES[b].parent ? BoneIndex(BONES[b].parent) : -1)
        for (int k = 0; k < 3; ++k)
            out[k] += BONES[b].position[k];
}

STSkeletonFileBone BuildBone(int index)
{
    STSkeletonFileBone bone;
    bone.name = BONES[index].name;
    bone.paletteIndex = index;
    bone.id = index;
    memcpy(bone.position, BONES[index].position, sizeof bone.position);
    for (int i = 0; i < BONE_COUNT; ++i)
        if (BONES[i].parent && strcmp(BONES[i].parent, BONES[index].name) == 0)
            bone.children.push_back(BuildBone(i));
    return bone;
}

struct STMeshBuild
{
    STModelFileMesh mesh;
    std::vector<STSkinRecord> skin;
};

// A box from lo to hi following `bone`. Vertices with y at or above `blendAbove` also follow
// the bone's parent by a quarter, so that the joint bends softly; pass a large value for none.
void AddBox(STMeshBuild* build, const float lo[3], const float hi[3], EColour colour, int bone,
            float blendAbove = 1e9f)
{
    struct Face
    {
        int axis; // 0 x, 1 y, 2 z
        float sign;
    };
    const Face faces[6] = {{0, 1}, {0, -1}, {1, 1}, {1, -1}, {2, 1}, {2, -1}};
    const int parentBone = BONES[bone].parent ? BoneIndex(BONES[bone].parent) : 0;
    STModelFileMesh& mesh = build->mesh;
    for (const Face& face : faces)
    {
        const uint32_t first = static_cast<uint32_t>(mesh.positions.size() / 3);
        const int u = (face.axis + 1) % 3, v = (face.axis + 2) % 3;
        for (int corner = 0; corner < 4; ++corner)
        {
            float p[3];
            p[face.axis] = face.sign > 0 ? hi[face.axis] : lo[face.axis];
            p[u] = (corner & 1) ? hi[u] : lo[u];
            p[v] = (corner & 2) ? hi[v] : lo[v];
            float n[3] = {0, 0, 0};
            n[face.axis] = face.sign;
            mesh.positions.insert(mesh.positions.end(), p, p + 3);
            mesh.normals.insert(mesh.normals.end(), n, n + 3);
            mesh.uvs.push_back(CellU(colour));
            mesh.uvs.push_back(0.5f);
            STSkinRecord record = {{static_cast<uint32_t>(bone), 0, 0, 0}, {1.0f, 0, 0, 0}};
            if (p[1] >= blendAbove && parentBone != 0)
            {
                record.bones[1] = static_cast<uint32_t>(parentBone);
                record.weights[0] = 0.75f;
                record.weights[1] = 0.25f;
            }
            build->skin.push_back(record);
        }
        // Corners 0, 1, 3, 2 go round the face; the engine's front faces are those whose
        // (b - a) x (c - a) points inward (its space is left-handed).
        uint32_t quad[4] = {first, first + 1, first + 3, first + 2};
        const float* P = mesh.positions.data();
        float e1[3], e2[3];
        for (int k = 0; k < 3; ++k)
        {
            e1[k] = P[3 * quad[1] + k] - P[3 * quad[0] + k];
            e2[k] = P[3 * quad[2] + k] - P[3 * quad[0] + k];
        }
        const float cross[3] = {e1[1] * e2[2] - e1[2] * e2[1], e1[2] * e2[0] - e1[0] * e2[2],
                                e1[0] * e2[1] - e1[1] * e2[0]};
        if (cross[face.axis] * face.sign > 0)
            std::swap(quad[1], quad[3]);
        mesh.indices.insert(mesh.indices.end(), {quad[0], quad[1], quad[2]});
        mesh.indices.insert(mesh.indices.end(), {quad[0], quad[2], quad[3]});
    }
}

// A box hanging below the joint of `bone`, of the given width and depth, down by `length`.
void AddLimb(STMeshBuild* build, const char* bone, float width, float depth, float length,
             EColour colour, float soft = 0.0f)
{
    const int index = BoneIndex(bone);
    float joint[3];
    JointOf(index, joint);
    const float lo[3] = {joint[0] - width / 2, joint[1] - length, joint[2] - depth / 2};
    const float hi[3] = {joint[0] + width / 2, joint[1], joint[2] + depth / 2};
    AddBox(build, lo, hi, colour, index, soft > 0 ? joint[1] - soft : 1e9f);
}

void BuildBody(STMeshBuild* body, STMeshBuild* head)
{
    body->mesh.name = "body";
    body->mesh.material = "testman_body";
    head->mesh.name = "head";
    // One material for both: the material registry shares equal materials and would leave a
    // second name with the same texture unregistered.
    head->mesh.material = "testman_body";

    float j[3];
    JointOf(BoneIndex("spine"), j);
    const float torsoLo[3] = {-2.0f, j[1] - 1.0f, -1.1f}, torsoHi[3] = {2.0f, j[1] + 5.5f, 1.1f};
    AddBox(body, torsoLo, torsoHi, SHIRT, BoneIndex("spine"));
    JointOf(BoneIndex("hips"), j);
    const float hipsLo[3] = {-2.0f, j[1] - 1.0f, -1.05f}, hipsHi[3] = {2.0f, j[1] + 1.0f, 1.05f};
    AddBox(body, hipsLo, hipsHi, TROUSERS, BoneIndex("hips"));

    AddLimb(body, "left_arm", 1.2f, 1.2f, 5.0f, SHIRT, 1.0f);
    AddLimb(body, "left_hand", 1.0f, 1.0f, 1.2f, SKIN);
    AddLimb(body, "right_arm", 1.2f, 1.2f, 2.8f, SHIRT, 1.0f);
    AddLimb(body, "right_forearm", 1.1f, 1.1f, 2.6f, SHIRT, 0.6f);
    AddLimb(body, "right_hand", 1.0f, 1.0f, 1.2f, SKIN);
    AddLimb(body, "left_leg", 1.6f, 1.6f, 8.2f, TROUSERS, 1.0f);
    AddLimb(body, "right_leg", 1.6f, 1.6f, 8.2f, TROUSERS, 1.0f);
    JointOf(BoneIndex("left_shoe"), j);
    const float shoeLo[3] = {j[0] - 0.9f, 0.0f, j[2] - 1.0f},
                shoeHi[3] = {j[0] + 0.9f, 0.8f, j[2] + 1.8f};
    AddBox(body, shoeLo, shoeHi, SHOES, BoneIndex("left_shoe"));
    JointOf(BoneIndex("right_foot"), j);
    const float footLo[3] = {j[0] - 0.9f, 0.0f, j[2] - 1.0f},
                footHi[3] = {j[0] + 0.9f, 0.8f, j[2] + 1.8f};
    AddBox(body, footLo, footHi, SHOES, BoneIndex("right_foot"));

    JointOf(BoneIndex("neck"), j);
    const float neckLo[3] = {-0.6f, j[1], -0.6f}, neckHi[3] = {0.6f, j[1] + 1.0f, 0.6f};
    AddBox(head, neckLo, neckHi, SKIN, BoneIndex("neck"));
    JointOf(BoneIndex("head"), j);
    const float headLo[3] = {-1.3f, j[1], -1.3f}, headHi[3] = {1.3f, j[1] + 2.6f, 1.3f};
    AddBox(head, headLo, headHi, SKIN, BoneIndex("head"));
    const float hairLo[3] = {-1.4f, j[1] + 2.2f, -1.4f}, hairHi[3] = {1.4f, j[1] + 2.8f, 1.4f};
    AddBox(head, hairLo, hairHi, HAIR, BoneIndex("head"));
}

// One animation: the rotation of each bone, Euler radians, as a function of the time; bones
// without a function keep their bind pose. Keys are written at every frame (30 per second)
// from 0 to the length, so the last key equals the first and the loop closes.
using BoneMotion = std::function<void(float t, float angles[3])>;

struct STAnimationRecipe
{
    const char* name;
    float length;
    std::map<std::string, BoneMotion> motion;
};

std::vector<STAnimationRecipe> Animations()
{
    std::vector<STAnimationRecipe> list;
    const float tau = 2 * PI;

    STAnimationRecipe relax{"relax", 2.0f, {}};
    relax.motion["spine"] = [=](float t, float a[3]) { a[0] = 0.04f * std::sin(tau * t / 2); };
    relax.motion["head"] = [=](float t, float a[3]) { a[1] = 0.15f * std::sin(tau * t / 2); };
    relax.motion["left_arm"] = [=](float t, float a[3])
    { a[2] = -0.08f - 0.04f * std::sin(tau * t / 2); };
    relax.motion["right_arm"] = [=](float t, float a[3])
    { a[2] = 0.08f + 0.04f * std::sin(tau * t / 2); };
    list.push_back(relax);

    // One stride each way in a second; the legs swing about x, the arms against them.
    STAnimationRecipe walk{"walk", 1.0f, {}};
    walk.motion["left_leg"] = [=](float t, float a[3]) { a[0] = 0.5f * std::sin(tau * t); };
    walk.motion["right_leg"] = [=](float t, float a[3]) { a[0] = -0.5f * std::sin(tau * t); };
    walk.motion["left_arm"] = [=](float t, float a[3]) { a[0] = -0.4f * std::sin(tau * t); };
    walk.motion["right_arm"] = [=](float t, float a[3]) { a[0] = 0.4f * std::sin(tau * t); };
    walk.motion["spine"] = [=](float t, float a[3]) { a[1] = 0.1f * std::sin(tau * t); };
    list.push_back(walk);

    // The right arm rises out to the side, the forearm waves, and the arm comes down again.
    STAnimationRecipe wave{"wave", 1.5f, {}};
    wave.motion["right_arm"] = [=](float t, float a[3]) { a[2] = 2.4f * std::sin(PI * t / 1.5f); };
    wave.motion["right_forearm"] = [=](float t, float a[3])
    { a[2] = 0.6f * std::sin(PI * t / 1.5f) * std::sin(3 * tau * t / 1.5f); };
    wave.motion["head"] = [=](float t, float a[3]) { a[2] = -0.15f * std::sin(PI * t / 1.5f); };
    list.push_back(wave);
    return list;
}

bool WriteAnimation(const STAnimationRecipe& recipe, const STSkeletonFileBone& root,
                    std::vector<char>* out, std::string* why)
{
    std::vector<STAnimationFileTrack> tracks;
    const int frames = static_cast<int>(std::lround(recipe.length / FRAME));
    for (const STSkeletonFileBone* bone : ListSkeletonBones(root))
    {
        STAnimationFileTrack track;
        track.positions.push_back(
            {0.0f, {bone->position[0], bone->position[1], bone->position[2]}});
        const auto motion = recipe.motion.find(bone->name);
        if (motion == recipe.motion.end())
        {
            // One key holds the bind pose.
            track.rotations.push_back({0.0f, {0, 0, 0}});
        }
        else
        {
            for (int f = 0; f <= frames; ++f)
            {
                const float t = f == frames ? recipe.length : static_cast<float>(f) * FRAME;
                STAnimationFileKey key = {t, {0, 0, 0}};
                motion->second(t, key.value);
                track.rotations.push_back(key);
            }
        }
        tracks.push_back(track);
    }
    return WriteAnimationFile(recipe.name, 0.0f, recipe.length, tracks, out, why);
}

bool AddFile(CContentBuilder& builder, const std::string& path, const void* data, size_t size)
{
    return builder.AddArchiveEntry("Resources.cvk", path, data, size) &&
           builder.WriteFile(path, data, size);
}

bool GenerateCharacters(CContentBuilder& builder)
{
    const std::string folder = std::string("models/") + NAME + "/";
    std::string why;

    // The colour strip.
    const int cell = 8;
    std::vector<unsigned char> pixels(static_cast<size_t>(COLOUR_COUNT * cell) * cell * 3);
    for (int y = 0; y < cell; ++y)
        for (int x = 0; x < COLOUR_COUNT * cell; ++x)
            memcpy(&pixels[(static_cast<size_t>(y) * COLOUR_COUNT * cell + x) * 3],
                   COLOURS[x / cell], 3);
    std::vector<unsigned char> texture;
    if (!EncodeTGA(COLOUR_COUNT * cell, cell, 24, pixels.data(), false, &texture))
        return builder.Fail("%s: the texture could not be encoded", NAME);

    STMeshBuild body, head;
    BuildBody(&body, &head);
    std::vector<STModelFileMaterial> materials(1);
    const float colours[12] = {0.3f, 0.3f, 0.3f, 0.7f, 0.7f, 0.7f, 0, 0, 0, 0, 0, 0};
    memcpy(materials[0].colours, colours, sizeof colours);
    materials[0].texture = "testman.tga";
    materials[0].name = "testman_body";
    std::vector<char> model;
    if (!WriteModelFile(NAME, materials, {body.mesh, head.mesh}, &model, &why))
        return builder.Fail("%s: %s", NAME, why.c_str());

    const STSkeletonFileBone root = BuildBone(0);
    std::vector<char> skeleton;
    if (!WriteSkeletonFile(NAME, root, {body.skin, head.skin}, &skeleton, &why))
        return builder.Fail("%s skeleton: %s", NAME, why.c_str());

    STModelIni ini;
    strcpy(ini.shader, "DEFAULT_S");
    const std::string iniText = WriteModelIni(ini);
    std::vector<STMaterialBlock> mtl(1);
    mtl[0].hasName = true;
    strcpy(mtl[0].name, "body");
    mtl[0].hasDiffuse = true;
    mtl[0].diffuse[0] = mtl[0].diffuse[1] = mtl[0].diffuse[2] = mtl[0].diffuse[3] = 1.0f;
    mtl[0].hasFaceCulling = true;
    mtl[0].faceCulling = 1;
    const std::string mtlText = WriteMaterialFile(mtl);

    if (!AddFile(builder, folder + NAME + ".cds", model.data(), model.size()) ||
        !AddFile(builder, folder + "model.ini", iniText.data(), iniText.size()) ||
        !AddFile(builder, folder + "material.mtl", mtlText.data(), mtlText.size()) ||
        !AddFile(builder, folder + "testman.tga", texture.data(), texture.size()) ||
        !AddFile(builder, folder + NAME + ".skel", skeleton.data(), skeleton.size()))
        return false;
    for (const STAnimationRecipe& recipe : Animations())
    {
        std::vector<char> animation;
        if (!WriteAnimation(recipe, root, &animation, &why))
            return builder.Fail("%s animation %s: %s", NAME, recipe.name, why.c_str());
        const std::string path = folder + "Anm/" + NAME + "_" + recipe.name + ".anm";
        if (!AddFile(builder, path, animation.data(), animation.size()))
            return false;
    }
    return true;
}

} // namespace

MRVN_CONTENT_GENERATOR(characters, GenerateCharacters);
