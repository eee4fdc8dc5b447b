/*
 * The world as a headless test sets it up: the current floor, the player and the editor flag
 * go through this one place instead of each test writing the world's fields. When the scene
 * ends (Clear, or its destructor) the world has no current floor, no player and no editor,
 * as a fresh world has; a test that deletes its player clears the scene first.
 */
#pragma once

class CGameWorld;
class CPlayer;
class CScenario;

class CWorldScene
{
  public:
    CWorldScene();
    ~CWorldScene();
    CWorldScene(const CWorldScene&) = delete;
    CWorldScene& operator=(const CWorldScene&) = delete;

    // The floor that is current (null: none).
    CWorldScene& OnFloor(CScenario* pFloor);
    // The world's player (null: none); the world does not own him.
    CWorldScene& WithPlayer(CPlayer* pPlayer);
    CWorldScene& Editing(bool on);
    void Clear();

    CGameWorld& World() const;
};
