/*
 * CGameWorld: the one object that owns the running game. The application creates it, calls
 * Init once the device is up, and every frame calls Update, then (unless the device suspends
 * rendering) Render and ApplyModeChange, so a requested game mode becomes current after the
 * frame was drawn and runs its first update in the next one. The world owns the game modes and
 * the screen fade, and keeps the player's options.
 *
 * So far it holds what the application shell and the game modes use, the eight floors (read
 * as empty floors) and the title picture; the entity registries, pools, weapon table and the
 * other HUD pictures come with the rest of the world.
 */
#pragma once

#include "app/GameOptions.h"
#include "shared/KvoDList.h"
#include "shared/KvoHash.h"
#include "shared/KvoString.h"
#include "shared/Singleton.h"

class CGameModeBase;
class CGUIButton;
class CPlayer;
class CScenario;
class IRenderDevice;

class CGameWorld : public ISingleton<CGameWorld>
{
  public:
    CGameWorld();
    ~CGameWorld();
    CGameWorld(const CGameWorld&) = delete;
    CGameWorld& operator=(const CGameWorld&) = delete;

    // One-time set-up with the device: options, the 13 game modes, sequences, camera set, sound.
    void Init(IRenderDevice* pRenderDevice);

    // One world frame, dt in seconds (already capped by the application).
    void Update(float dt);
    // Frame begin, the current mode's drawing, frame end.
    void Render();
    // Applies a pending mode request; called once per frame after Render.
    void ApplyModeChange();
    // The current mode's name; "" before the first switch.
    CKvoString GetModeName() const;

    // A linear fade of the device's fade power to `target` over `seconds`; nothing when the
    // power is already there. `drivesOverlay` makes the 2D layer fade with it.
    void StartFade(float target, float seconds, bool drivesOverlay);
    // True while the device's fade power has not reached the fade target (to within 0.001).
    bool IsFading() const;
    void UpdateFade(float dt);

    // The gameplay mode's steps: the floor's entities, the message boxes and the hint text.
    void UpdateScene(float dt);
    void UpdateMessageBoxes(float dt);
    void UpdateHint(float dt);
    void ClearMessageBoxes();
    // False only while a scripted sequence hides the HUD or the player views a surveillance
    // camera.
    bool IsHudVisible() const;
    // True while a floor change waits for the next update.
    bool IsFloorChangePending() const { return nextFloorRequest.GetLength() > 0; }

    // Back to the last checkpoint (the restart dialog, the end of the credits), and a new game.
    void RestartFromCheckpoint();
    void StartNewGame();

    // Creates and loads the eight floors "scenarios/floor0.ssd" to "floor7.ssd" (once, from
    // the intro's loading). A floor file that cannot be read is reported on stderr and leaves
    // an empty floor.
    void LoadFloors();
    // The loaded floor of that file name ("floor2.ssd"); null when there is none.
    CScenario* FindFloor(const char* pszFileName);
    // Makes the floor of that file name current and asks for the gameplay mode.
    void StartLevel(const char* pszFloorFile);

    float gameOverDuration = -1.0f; // negative while no game over runs
    bool exitAfterFade = false;     // a fade to black that ends quits the program
    bool quitRequested = false;     // raised just before that quit
    CScenario* currentScenario = nullptr;
    CKvoHash<CScenario*> floors; // the loaded floors by file name; owned
    IRenderDevice* renderDevice = nullptr;
    CGUIButton* titleCard = nullptr; // the title picture of the start of play
    CPlayer* player = nullptr;
    CKvoDList<CGameModeBase*> gameModes; // the 13 modes in creation order; owned
    CGameModeBase* currentMode = nullptr;
    CKvoString nextFloorRequest;   // floor file to change to at the next update; "" for none
    bool cleanupRequested = false; // kill the run-time entities at the next update
    float fadeElapsed = 0.0f;
    float fadeDuration = 0.0f;
    float fadeTarget = 0.0f;
    float fadeStart = 0.0f;
    bool fadeDrivesOverlay = true;
    GameOptions options;
    bool editorEnabled = false;
    CKvoString modeRequest;      // name of the mode to switch to; "" for none
    CKvoString previousModeName; // name of the mode left at the last switch

  private:
    // The device's fade step; with exitAfterFade, the end of a fade to black ends the program.
    void FinishFade();
};
