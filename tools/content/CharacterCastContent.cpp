// Content family "charactercast": the game's character models on the one humanoid rig, from
// the action table "characters/actions.txt": per model "models/<n>/<n>.cds" with its skeleton,
// colour strip, "model.ini" and "material.mtl" (also written loose), and in "Resources.cvk"
// the animation "models/<n>/Anm/<n>_<action>.anm" of every action of the sets it carries.
#include "ActionTable.h"
#include "CharacterRig.h"
#include "ContentBuilder.h"

#include "materials/MaterialFile.h"
#include "textures/TextureWriter.h"

#include <cstring>
#include <map>

namespace
{

// Loads the action table once, then turns each model in it into a mesh file, a skeleton, a colour
// strip, two text files and its animations. GenerateCharacterCast checks what all models depend on
// and stops at the first model that fails. WriteModel builds the meshes before the skeleton,
// because the skeleton file takes the skins that the mesh step produces. Finished animations are
// kept in a map shared by all models, so a recipe used by several of them is encoded only once.
constexpr const char* TABLE = "characters/actions.txt";
constexpr const char* HOLD_TWO_POSE = "hold_two";
constexpr int BLINK_SIZE = 8;

bool AddFile(CContentBuilder& builder, const std::string& path, const void* data, size_t size)
{
    // The loose copy is written only after the archive has accepted the entry; either failure
    // makes the whole call false.
    return builder.AddArchiveEntry("Resources.cvk", path, data, size) &&
           builder.WriteFile(path, data, size);
}

// `made` belongs to the caller and grows from model to model; its keys are the recipe addresses
// inside `table`, so the table must stay unchanged while it is in use.
bool WriteModel(CContentBuilder& builder, const CActionTable& table, const STCharacterModel& model,
                std::map<const STActionRecipe*, std::vector<char>>& made)
{
    const std::string& name = model.name;
    const std::string folder = "models/" + name + "/";
    std::string why;

    std::vector<unsigned char> texture;
    const std::vector<unsigned char> palette = CharacterPalette(model);
    if (!EncodeTGA(PALETTE_WIDTH, PALETTE_HEIGHT, 24, palette.data(), false, &texture))
        return builder.Fail("%s: the colour strip could not be encoded", name.c_str());

    const std::string material = name + "_body";
    // The pose is dereferenced without a test here, since GenerateCharacterCast has already
    // refused a table that lacks it.
    const STCharacterMeshes meshes =
        BuildCharacterMeshes(model, material, *table.FindPose(HOLD_TWO_POSE));
    std::vector<STModelFileMaterial> materials(1);
    materials[0].name = material;
    materials[0].texture = name + ".tga";
    std::vector<char> cds;
    if (!WriteModelFile(name, materials, meshes.meshes, &cds, &why))
        return builder.Fail("%s: %s", name.c_str(), why.c_str());
    std::vector<char> skeleton;
    if (!WriteSkeletonFile(name, BuildRigSkeleton(), meshes.skins, &skeleton, &why))
        return builder.Fail("%s skeleton: %s", name.c_str(), why.c_str());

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

    // The chain stops at the first file that fails, so later ones are not attempted.
    if (!AddFile(builder, folder + name + ".cds", cds.data(), cds.size()) ||
        !AddFile(builder, folder + "model.ini", iniText.data(), iniText.size()) ||
        !AddFile(builder, folder + "material.mtl", mtlText.data(), mtlText.size()) ||
        !AddFile(builder, folder + name + ".tga", texture.data(), texture.size()) ||
        !AddFile(builder, folder + name + ".skel", skeleton.data(), skeleton.size()))
        return false;

    if (!model.blinkTexture.empty())
    {
        // Closed eyes: the skin colour wherever the eyes' coordinates fall.
        std::vector<unsigned char> pixels(BLINK_SIZE * BLINK_SIZE * 3);
        // at() throws when the model has no "skin" colour, so a model that names a blink texture
        // must define one.
        const RGBColour& skin = model.colours.at("skin");
        for (size_t i = 0; i < pixels.size(); i += 3)
            memcpy(&pixels[i], skin.data(), 3);
        std::vector<unsigned char> bmp;
        if (!EncodeBMP(BLINK_SIZE, BLINK_SIZE, 24, pixels.data(), nullptr, &bmp) ||
            !AddFile(builder, folder + model.blinkTexture, bmp.data(), bmp.size()))
            return builder.Fail("%s: the blink picture could not be written", name.c_str());
    }

    // The animations of one recipe are the same bytes for every model: made once.
    for (const std::string& action : table.ActionsOf(model))
    {
        const STActionRecipe* recipe = table.FindAction(action, model.variant);
        // The first model to reach a recipe creates an empty entry here, and an empty entry means
        // "not encoded yet". A variant with its own recipe has another address and so gets its own
        // bytes.
        std::vector<char>& animation = made[recipe];
        if (animation.empty() && !WriteRecipeAnimation(*recipe, &animation, &why))
            return builder.Fail("%s animation %s: %s", name.c_str(), action.c_str(), why.c_str());
        // Animations go into the archive only, unlike the files above, which are also written
        // loose.
        const std::string path = folder + "Anm/" + name + "_" + action + ".anm";
        if (!builder.AddArchiveEntry("Resources.cvk", path, animation.data(), animation.size()))
            return false;
    }
    return true;
}

bool GenerateCharacterCast(CContentBuilder& builder)
{
    CActionTable table;
    std::string why;
    if (!table.Load(builder.GetSourceDir() + "/" + TABLE, &why))
        return builder.Fail("%s", why.c_str());
    // Checked once before any model is written, so a missing pose leaves no partial output.
    if (!table.FindPose(HOLD_TWO_POSE))
        return builder.Fail("%s has no pose %s", TABLE, HOLD_TWO_POSE);
    // Declared outside the loop so that later models find the animations made for earlier ones.
    std::map<const STActionRecipe*, std::vector<char>> made;
    for (const STCharacterModel& model : table.GetModels())
        if (!WriteModel(builder, table, model, made))
            return false;
    return true;
}

} // namespace

MRVN_CONTENT_GENERATOR(charactercast, GenerateCharacterCast);
