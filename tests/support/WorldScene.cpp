// The world as a headless test sets it up (see WorldScene.h).
#include "WorldScene.h"

#include "world/GameWorld.h"

// Writes three fields of the single game world through setters that return the scene for chaining,
// and puts them back to null and false at the end.
CWorldScene::CWorldScene() = default;

CWorldScene::~CWorldScene()
{
    // The world may have been deleted before the scene ends, leaving nothing to clear.
    if (CGameWorld::HasInstance())
        Clear();
}

CWorldScene& CWorldScene::OnFloor(CScenario* pFloor)
{
    World().currentScenario = pFloor;
    return *this;
}

CWorldScene& CWorldScene::WithPlayer(CPlayer* pPlayer)
{
    World().player = pPlayer;
    return *this;
}

CWorldScene& CWorldScene::Editing(bool on)
{
    World().editorEnabled = on;
    return *this;
}

void CWorldScene::Clear()
{
    CGameWorld& world = World();
    world.player = nullptr;
    world.currentScenario = nullptr;
    world.editorEnabled = false;
}

CGameWorld& CWorldScene::World() const
{
    return *CGameWorld::GetInstance();
}
