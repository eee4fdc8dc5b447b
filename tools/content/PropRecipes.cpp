// The recipe names of the prop table's recipe column.
#include "PropRecipes.h"

namespace
{

// Ties a word from the prop table's recipe column to the function that BuildPropFiles calls with
// the row's builder.
struct STRecipeName
{
    const char* name;
    PropRecipe recipe;
};

// A recipe can be used from the prop table only when it has a row here; otherwise BuildPropFiles
// stops with "unknown recipe". Names must stay unique, because the search takes the first match
// and a second row of the same name would never be reached. The order of the rows has no other
// effect.
const STRecipeName RECIPES[] = {
    {"wall", RecipeWall},
    {"doorframe", RecipeDoorFrame},
    {"glasswall", RecipeGlassWall},
    {"parapet", RecipeParapet},
    {"post", RecipePost},
    {"outerwall", RecipeOuterWall},
    {"outerframe", RecipeOuterFrame},
    {"ledge", RecipeLedge},
    {"outerwindow", RecipeOuterWindow},
    {"outerdoor", RecipeOuterDoor},
    {"shutter1", RecipeShutter1},
    {"shutter2", RecipeShutter2},
    {"leaf0", RecipeLeaf0},
    {"leaf1", RecipeLeaf1},
    {"leaf2", RecipeLeaf2},
    {"slab", RecipeSlab},
    {"breakfloor", RecipeBreakFloor},
    {"stairs", RecipeStairs},
    {"lift", RecipeLift},
    {"door", RecipeDoor},
    {"desk4legs", RecipeDesk4Legs},
    {"desk2legs", RecipeDesk2Legs},
    {"deskpanels", RecipeDeskPanels},
    {"deskdrawers", RecipeDeskDrawers},
    {"lowtable", RecipeLowTable},
    {"whiskytable", RecipeWhiskyTable},
    {"sofa", RecipeSofa},
    {"chair", RecipeChair},
    {"officechair", RecipeOfficeChair},
    {"weightbench", RecipeWeightBench},
    {"cupboard", RecipeCupboard},
    {"toilet", RecipeToilet},
    {"plant", RecipePlant},
    {"picture", RecipePicture},
    {"hanger", RecipeHanger},
    {"poster", RecipePoster},
    {"machine", RecipeMachine},
    {"server", RecipeServer},
    {"tvdesk", RecipeTVDesk},
    {"aac", RecipeAAC},
    {"banner", RecipeBanner},
    {"helicopter", RecipeHelicopter},
    {"helitail", RecipeHeliTail},
    {"van", RecipeVan},
    {"bin", RecipeBin},
    {"computer", RecipeComputer},
    {"can", RecipeCan},
    {"cup", RecipeCup},
    {"fireext", RecipeFireExt},
    {"bottle", RecipeBottle},
    {"gun", RecipeGun},
    {"dynamite", RecipeDynamite},
    {"detonator", RecipeDetonator},
    {"lighter", RecipeLighter},
    {"dummy", RecipeDummy},
    {"flat", RecipeFlat},
    {"cables", RecipeCables},
    {"switch", RecipeSwitch},
    {"floorsign", RecipeFloorSign},
    {"mark", RecipeMark},
    {"blocker", RecipeBlocker},
    {"splat", RecipeSplat},
    {"wallsplat", RecipeWallSplat},
    {"shot", RecipeShot},
    {"plank", RecipePlank},
    {"cushion", RecipeCushion},
    {"monitor", RecipeMonitor},
    {"keyboard", RecipeKeyboard},
    {"potshard", RecipePotShard},
    {"stick", RecipeStick},
    {"backrest", RecipeBackrest},
    {"stem", RecipeStem},
    {"chunk", RecipeChunk},
    {"shard", RecipeShard},
    {"leaf", RecipeLeaf},
};

} // namespace

// Walks the list from the top and compares whole names, case included, so "leaf" does not pick up
// "leaf0". An unlisted or empty name gives null, which the caller has to test before calling the
// result, as BuildPropFiles does. The search runs once per prop row.
PropRecipe FindPropRecipe(const std::string& name)
{
    for (const STRecipeName& entry : RECIPES)
        if (name == entry.name)
            return entry.recipe;
    return nullptr;
}
