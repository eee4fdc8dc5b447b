// The prop recipes: code that builds one kind of prop (a wall, a desk, a chair...) from its
// table row's size and colours through CPropBuilder. A recipe may also write the collision
// meshes its row's kind cannot make alone (openings, stairs, the lift, the extra meshes).
#pragma once

#include "PropBuilder.h"

#include <string>

using PropRecipe = void (*)(CPropBuilder& b);

// The recipe of a table row's recipe column; null when there is none of that name.
PropRecipe FindPropRecipe(const std::string& name);

// The recipes, by family (PropRecipesBuilding.cpp, PropRecipesFurniture.cpp,
// PropRecipesItems.cpp).
void RecipeWall(CPropBuilder& b);
void RecipeDoorFrame(CPropBuilder& b);
void RecipeGlassWall(CPropBuilder& b);
void RecipeParapet(CPropBuilder& b);
void RecipePost(CPropBuilder& b);
void RecipeOuterWall(CPropBuilder& b);
void RecipeOuterFrame(CPropBuilder& b);
void RecipeLedge(CPropBuilder& b);
void RecipeOuterWindow(CPropBuilder& b);
void RecipeOuterDoor(CPropBuilder& b);
void RecipeShutter1(CPropBuilder& b);
void RecipeShutter2(CPropBuilder& b);
void RecipeLeaf0(CPropBuilder& b);
void RecipeLeaf1(CPropBuilder& b);
void RecipeLeaf2(CPropBuilder& b);
void RecipeSlab(CPropBuilder& b);
void RecipeBreakFloor(CPropBuilder& b);
void RecipeStairs(CPropBuilder& b);
void RecipeLift(CPropBuilder& b);
void RecipeDoor(CPropBuilder& b);

void RecipeDesk4Legs(CPropBuilder& b);
void RecipeDesk2Legs(CPropBuilder& b);
void RecipeDeskPanels(CPropBuilder& b);
void RecipeDeskDrawers(CPropBuilder& b);
void RecipeLowTable(CPropBuilder& b);
void RecipeWhiskyTable(CPropBuilder& b);
void RecipeSofa(CPropBuilder& b);
void RecipeChair(CPropBuilder& b);
void RecipeOfficeChair(CPropBuilder& b);
void RecipeWeightBench(CPropBuilder& b);
void RecipeCupboard(CPropBuilder& b);
void RecipeToilet(CPropBuilder& b);
void RecipePlant(CPropBuilder& b);
void RecipePicture(CPropBuilder& b);
void RecipeHanger(CPropBuilder& b);
void RecipePoster(CPropBuilder& b);
void RecipeMachine(CPropBuilder& b);
void RecipeServer(CPropBuilder& b);
void RecipeTVDesk(CPropBuilder& b);
void RecipeAAC(CPropBuilder& b);
void RecipeBanner(CPropBuilder& b);
void RecipeHelicopter(CPropBuilder& b);
void RecipeHeliTail(CPropBuilder& b);
void RecipeVan(CPropBuilder& b);

void RecipeBin(CPropBuilder& b);
void RecipeComputer(CPropBuilder& b);
void RecipeCan(CPropBuilder& b);
void RecipeCup(CPropBuilder& b);
void RecipeFireExt(CPropBuilder& b);
void RecipeBottle(CPropBuilder& b);
void RecipeGun(CPropBuilder& b);
void RecipeDynamite(CPropBuilder& b);
void RecipeDetonator(CPropBuilder& b);
void RecipeLighter(CPropBuilder& b);
void RecipeDummy(CPropBuilder& b);
void RecipeFlat(CPropBuilder& b);
void RecipeCables(CPropBuilder& b);
void RecipeSwitch(CPropBuilder& b);
void RecipeFloorSign(CPropBuilder& b);
void RecipeMark(CPropBuilder& b);
void RecipeBlocker(CPropBuilder& b);
void RecipeSplat(CPropBuilder& b);
void RecipeWallSplat(CPropBuilder& b);
void RecipeShot(CPropBuilder& b);
void RecipePlank(CPropBuilder& b);
void RecipeCushion(CPropBuilder& b);
void RecipeMonitor(CPropBuilder& b);
void RecipeKeyboard(CPropBuilder& b);
void RecipePotShard(CPropBuilder& b);
void RecipeStick(CPropBuilder& b);
void RecipeBackrest(CPropBuilder& b);
void RecipeStem(CPropBuilder& b);
void RecipeChunk(CPropBuilder& b);
void RecipeShard(CPropBuilder& b);
void RecipeLeaf(CPropBuilder& b);
