// Content family "props": a model folder for every row of data/props.txt. Each holds
// "<name>.cds" (the recipe's meshes), "material.mtl" and the palette strip "palette.tga",
// "<name>_col.obj" when the row collides, "<name>_srr.obj" when it has a footprint, and the
// extra collision meshes its recipe writes. A row rigged in data/propactions.txt also gets
// "<name>.skel" and its actions' "Anm/<name>_<action>.anm" (in the archive only, as the
// characters' animations). Every other file goes into "Resources.cvk" and is also written loose.
#include "ContentBuilder.h"
#include "PropMeshes.h"

#include "materials/MaterialFile.h"

#include <cstring>

namespace
{

// Stores the same bytes under the same path twice, first in the archive and then as a loose file.
// When the archive refuses the entry the loose file is not written, and the false result ends the
// whole run in GenerateProps.
bool AddPropFile(CContentBuilder& builder, const std::string& path, const void* data, size_t size)
{
    return builder.AddArchiveEntry("Resources.cvk", path, data, size) &&
           builder.WriteFile(path, data, size);
}

// Needs a builder whose recipe has already run, because UsesGlass decides whether there is a
// second block. Paint is the first block, and glass follows it when present.
std::vector<STMaterialBlock> MaterialBlocks(const CPropBuilder& b, const STPropTable& table)
{
    std::vector<STMaterialBlock> blocks(1);
    STMaterialBlock& paint = blocks[0];
    paint.hasName = true;
    strcpy(paint.name, "paint");
    paint.hasDiffuse = true;
    // White, so the block adds no colour of its own: painted faces take theirs from the palette
    // strip.
    for (int i = 0; i < 3; ++i)
        paint.diffuse[i] = 1.0f;
    paint.hasFaceCulling = true;
    paint.faceCulling = MaterialFaceCullingFromName("BACK_CULLING");
    if (b.UsesGlass())
    {
        // Growing the vector may move its blocks, which would leave `paint` dangling. That is why
        // the paint block is filled in completely before this point.
        blocks.emplace_back();
        STMaterialBlock& glass = blocks.back();
        glass.hasName = true;
        strcpy(glass.name, "glass");
        glass.hasDiffuse = true;
        // The palette holds 0 to 255 per channel and the material 0 to 1, so 51 becomes 0.2. A
        // table without a colour named "glass" gives a plain grey of 0.6.
        const int colour = table.FindColour("glass");
        for (int i = 0; i < 3; ++i)
            glass.diffuse[i] =
                colour >= 0 ? table.palette[static_cast<size_t>(colour)].rgb[i] / 255.0f : 0.6f;
        glass.hasTransparency = true;
        glass.transparency = PROP_GLASS_OPACITY;
        // The opacity is kept in two places, here and in the transparency field. Both come from
        // PROP_GLASS_OPACITY, so change it there.
        glass.diffuse[3] = glass.transparency;
        glass.hasBlendSource = glass.hasBlendDestination = true;
        // With an alpha of 0.45 these factors mix 45% glass with 55% of what is already drawn
        // behind it.
        glass.blendSource = MaterialBlendFactorFromName("GL_SRC_ALPHA");
        glass.blendDestination = MaterialBlendFactorFromName("GL_ONE_MINUS_SRC_ALPHA");
        glass.hasFaceCulling = true;
        glass.faceCulling = MaterialFaceCullingFromName("NO_CULLING");
    }
    return blocks;
}

// Reads and cross-checks both tables before building, then works through the rows in order. The
// first failure ends the run, and files of earlier rows have been handed to the builder by then.
bool GenerateProps(CContentBuilder& builder)
{
    STPropTable table;
    std::string why;
    if (!ReadPropTable(builder.GetSourceDir() + "/props.txt", &table, &why))
        return builder.Fail("%s", why.c_str());
    CPropRigTable rigs;
    if (!rigs.Load(builder.GetSourceDir() + "/propactions.txt", &why))
        return builder.Fail("%s", why.c_str());
    // The row loop below looks rigs up by row name, so a rig whose model has no row would simply
    // be skipped. This check turns that into an error.
    for (const STPropRig& rig : rigs.GetRigs())
        if (!table.Find(rig.model))
            return builder.Fail("propactions.txt:%d: %s has no row in props.txt", rig.line,
                                rig.model.c_str());
    // One strip serves the whole table: it is encoded once and copied into each model's folder.
    std::vector<unsigned char> palette;
    if (!MakePropPalette(table, &palette))
        return builder.Fail("the prop palette could not be encoded");
    for (const STPropRow& row : table.rows)
    {
        STPropFiles files;
        if (!BuildPropFiles(table, row, &files, &why, rigs.Find(row.name)))
            return builder.Fail("props.txt:%d: %s: %s", row.line, row.name.c_str(), why.c_str());
        // For a row "van" with an action "open" the animation ends up at
        // "models/van/Anm/van_open.anm". CPropLint builds the same paths by itself, so a change of
        // layout must be made in both places.
        const std::string folder = "models/" + row.name + "/";
        const std::string mtl = WriteMaterialFile(MaterialBlocks(*files.builder, table));
        if (!AddPropFile(builder, folder + row.name + ".cds", files.model.data(),
                         files.model.size()) ||
            !AddPropFile(builder, folder + "material.mtl", mtl.data(), mtl.size()) ||
            !AddPropFile(builder, folder + "palette.tga", palette.data(), palette.size()))
            return false;
        for (const auto& [file, text] : files.obj)
            if (!AddPropFile(builder, folder + file, text.data(), text.size()))
                return false;
        // BuildPropFiles leaves the skeleton empty for a row without a rig, and then no ".skel" is
        // added.
        if (!files.skeleton.empty() && !AddPropFile(builder, folder + row.name + ".skel",
                                                    files.skeleton.data(), files.skeleton.size()))
            return false;
        for (const auto& [action, data] : files.animations)
            if (!builder.AddArchiveEntry("Resources.cvk",
                                         folder + "Anm/" + row.name + "_" + action + ".anm",
                                         data.data(), data.size()))
                return false;
    }
    return true;
}

} // namespace

MRVN_CONTENT_GENERATOR(props, GenerateProps);
