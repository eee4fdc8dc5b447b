// The level editor's place in the world's frame: its update and drawing while it is switched
// on (see GameWorld.h and LevelEditor.h). Only a start with --editor switches it on.
#include "world/GameWorld.h"
#include "editor/LevelEditor.h"

void CGameWorld::UpdateEditor(float dt)
{
    CLevelEditor::GetInstance()->Update(dt);
}

void CGameWorld::RenderEditor()
{
    CLevelEditor::GetInstance()->DrawMenu();
}
