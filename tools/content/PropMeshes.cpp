// Building one prop row's files: the recipe, then the collision kinds' own meshes and the
// footprint box, then the model file and the OBJ texts through their writers.
#include "PropMeshes.h"

#include "PropRecipes.h"
#include "floor/ObjMeshWriter.h"

namespace
{

// The collision mesh a kind makes from the row's size alone; false for the kinds whose
// recipe must write it.
bool AddKindCollision(CPropBuilder& b)
{
    const STPropRow& row = b.Row();
    const std::string file = row.name + "_col.obj";
    // Most kinds are centred on x and z and stand on y = 0. A size of 4 by 3 by 0.2 gives x from
    // -2 to 2, y from 0 to 3 and z from -0.1 to 0.1.
    const float hx = b.X() / 2, hz = b.Z() / 2, h = b.Y();
    switch (row.collision)
    {
    case EPropCollision::None:
        return true;
    case EPropCollision::Box:
        b.ColBox(file, -hx, 0, -hz, hx, h, hz, PROP_FACES_ALL);
        return true;
    case EPropCollision::Wall:
        b.ColBox(file, -hx, 0, -hz, hx, h, hz, PROP_FACES_UPRIGHT);
        return true;
    // No face on the negative z side, and none on top or below.
    case EPropCollision::Outer:
        b.ColBox(file, -hx, 0, -hz, hx, h, hz, PROP_FACE_POS_Z | PROP_FACE_POS_X | PROP_FACE_NEG_X);
        return true;
    // The slab hangs below the origin, so its one face, the top, lies at y = 0.
    case EPropCollision::Floor:
        b.ColBox(file, -hx, -h, -hz, hx, 0, hz, PROP_FACE_POS_Y);
        return true;
    // Starts at x = 0 and runs the full width, which puts the model's origin at one end instead of
    // the middle.
    case EPropCollision::Hinged:
        b.ColBox(file, 0, 0, -hz, b.X(), h, hz, PROP_FACES_ALL);
        return true;
    // Size alone does not settle these shapes. False makes BuildPropFiles report that the recipe
    // wrote no collision mesh.
    case EPropCollision::Opening:
    case EPropCollision::Stairs:
    case EPropCollision::Lift:
    case EPropCollision::Fixtures:
        return false;
    }
    return false;
}

} // namespace

// Expects an empty `files`, since OBJ texts and animations are appended to it. After a failure it
// can hold part of the row's files and should not be used.
bool BuildPropFiles(const STPropTable& table, const STPropRow& row, STPropFiles* files,
                    std::string* why, const STPropRig* rig)
{
    const PropRecipe recipe = FindPropRecipe(row.recipe);
    if (!recipe)
    {
        *why = "unknown recipe " + row.recipe;
        return false;
    }
    // The builder keeps references to `row` and `table`, so both must outlive `files`.
    files->builder = std::make_unique<CPropBuilder>(row, table);
    CPropBuilder& b = *files->builder;
    recipe(b);
    if (b.DegenerateFaces() > 0)
    {
        *why = "the recipe made degenerate faces";
        return false;
    }
    const std::string col = row.name + "_col.obj";
    // A collision mesh written by the recipe takes the place of the kind's own; the kind's box is
    // made only when there is none.
    if (!b.HasObj(col) && !AddKindCollision(b))
    {
        *why = std::string("the recipe writes no collision mesh for kind ") +
               PropCollisionName(row.collision);
        return false;
    }
    if (row.collision == EPropCollision::None && b.HasObj(col))
    {
        *why = "a row without collision got a collision mesh";
        return false;
    }
    if (row.HasFootprint())
    {
        // Halved as floats, so a footprint of 3 reaches from -1.5 to 1.5.
        const float w = static_cast<float>(row.footprint[0]) / 2,
                    d = static_cast<float>(row.footprint[1]) / 2;
        b.ColBox(row.name + "_srr.obj", -w, 0, -d, w, b.Y(), d, PROP_FACES_ALL);
    }
    // Only the names in the row's mesh column are demanded. Further meshes, such as those from
    // UseNamedMesh, are accepted.
    for (const std::string& mesh : row.meshes)
    {
        bool found = false;
        for (const STModelFileMesh& built : b.Meshes())
            found = found || built.name == mesh;
        if (!found)
        {
            *why = "the recipe left the named mesh " + mesh + " empty";
            return false;
        }
    }
    if (!WriteModelFile(row.name, b.Materials(), b.Meshes(), &files->model, why))
        return false;
    for (const STPropObjMesh& obj : b.ObjMeshes())
    {
        std::vector<STObjTriangle> triangles;
        // Regroups the flat index list in threes. The bound stops before an incomplete group, so 7
        // indices would give 2 triangles.
        for (size_t i = 0; i + 2 < obj.triangles.size(); i += 3)
            triangles.push_back({obj.triangles[i], obj.triangles[i + 1], obj.triangles[i + 2]});
        std::string text;
        if (!WriteObjMesh(obj.vertices, triangles, text, why))
            return false;
        files->obj.emplace_back(obj.file, std::move(text));
    }
    // A still prop is finished here, with skeleton and animations left empty.
    if (!rig)
        return true;
    // Skins are made from the builder's meshes, so this has to follow the recipe. CPropLint later
    // expects one skin block per mesh.
    std::vector<std::vector<STSkinRecord>> skins;
    if (!BuildPropSkins(*rig, b, &skins, why) ||
        !WriteSkeletonFile(row.name, BuildPropSkeleton(*rig), skins, &files->skeleton, why))
        return false;
    for (const STPropAction& action : rig->actions)
    {
        // The entry is added first and then filled in place, so a failed write leaves it in the
        // list.
        files->animations.emplace_back(action.name, std::vector<char>());
        if (!WritePropAnimation(*rig, action, &files->animations.back().second, why))
            return false;
    }
    return true;
}
