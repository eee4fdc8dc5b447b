/*
 * CGameWorld: the one object that owns the running game: the device pointer, the eight floors,
 * every entity and its registries, the triggers, the weapon table, the 13 game modes and the
 * current one, the player, the screen fade, the time scale, the hint text and the options.
 * Created on first use; the application calls Init once the device is up, then every frame
 * Update, and (unless the device suspends rendering) Render and ApplyModeChange, so a
 * requested game mode becomes current after the frame was drawn.
 *
 * Registration and deletion of entities are deferred to the next Update: AddEntity queues,
 * Kill queues a deletion (or hides a floor-file entity), and the update flushes both.
 *
 * The operations are grouped by topic; each topic has its own source file:
 * GameWorld.cpp (life cycle, frame, modes, fades, banner), GameWorldRegistry.cpp (entities,
 * triggers, usable objects), GameWorldSpawns.cpp (pooled effects and wall blood),
 * GameWorldFloors.cpp, GameWorldPopulation.cpp, GameWorldGameOver.cpp, GameWorldFactory.cpp,
 * GameWorldPools.cpp, GameWorldWeapons.cpp and GameWorldEditor.cpp.
 */
#pragma once

#include "app/GameOptions.h"
#include "shared/KvoDList.h"
#include "shared/KvoHash.h"
#include "shared/KvoList.h"
#include "shared/KvoString.h"
#include "shared/KvoVector.h"
#include "shared/Singleton.h"
#include "shared/maths/Vector3D.h"

#include <cstdint>
#include <functional>

class CBaseEntity;
class CEntityPool;
class CFloorSplat;
class CFoam;
class CGameModeBase;
class CGUIButton;
class CPlayer;
class CScenario;
class CShot;
class CTrigger;
class CWallSplat;
class CWeaponDefinition;
class IModel;

// An axis-aligned rectangle of the ground plane, for spawn areas and exclusions.
struct STSpawnRect
{
    float minX, maxX, minZ, maxZ;
};
class IRenderDevice;

class CGameWorld : public ISingleton<CGameWorld>
{
  public:
    // Screen pictures of the hints and the game-over screen.
    static constexpr int BUTTON_ICON_COUNT = 8; // A, B, X, Y, ctrl, shift, alt, shiftctrl
    static constexpr int MATERIAL_COUNT = 14;
    // Entity pool sizes.
    static constexpr int FLOOR_SPLAT_COUNT = 512;
    static constexpr int WALL_SPLAT_COUNT = 128;
    static constexpr int SHOT_COUNT = 32;
    static constexpr int FOAM_COUNT = 32;
    // A fade closer than this to its target is at the target.
    static constexpr float FADE_SNAP = 0.001f;
    // The fades of the scripted sequences.
    static constexpr float SCREEN_FADE_SECONDS = 0.5f;

    CGameWorld();
    ~CGameWorld();
    CGameWorld(const CGameWorld&) = delete;
    CGameWorld& operator=(const CGameWorld&) = delete;

    // --- Life cycle ------------------------------------------------------------------------
    // One-time set-up with the device: options, the 13 game modes, sequences, camera set,
    // sound, the hint and game-over pictures, pools, weapon table, materials, first names,
    // title card.
    void Init(IRenderDevice* pRenderDevice);
    // The 14 shared textured materials, ids kept in materialIds.
    void CreateMaterials();

    // --- Frame, modes and fades ------------------------------------------------------------
    // One world frame, dt in seconds (already capped by the application).
    void Update(float dt);
    // Frame begin, the current mode's drawing, the editor, frame end.
    void Render();
    // Applies a pending mode request; called once per frame after Render.
    void ApplyModeChange();
    // Asks for the mode of that name (a GameModeName); the switch comes after the frame.
    void RequestMode(const char* pszName) { modeRequest = pszName; }
    // The current mode's name; "" before the first switch.
    CKvoString GetModeName() const;
    // The gameplay mode's scene step: the play clock, the current floor, the player when away,
    // the pools.
    void UpdateScene(float dt);
    // A linear fade of the device's fade power to `target` over `seconds`; nothing when the
    // power is already there. `drivesOverlay` makes the 2D layer fade with it.
    void StartFade(float target, float seconds, bool drivesOverlay);
    // True while the device's fade power has not reached the fade target (to within FADE_SNAP).
    bool IsFading() const;
    bool IsFadingOut() const;
    void UpdateFade(float dt);
    // Shrinks and fades the title card and black screen while the gameplay mode runs.
    void UpdateBanner(float dt);
    // True while a floor change waits for the next update.
    bool IsFloorChangePending() const { return nextFloorRequest.GetLength() > 0; }

    // --- Entity registry -------------------------------------------------------------------
    void AddEntity(CBaseEntity* pEntity);
    void DeleteEntity(CBaseEntity* pEntity);
    void FlushDeletedEntities();
    void RegisterPendingEntities();
    CBaseEntity* FindEntity(const char* pszName, bool includeHidden);
    CKvoString MakeUniqueEntityName();
    CKvoString MakeUniqueTriggerName();
    CTrigger* FindTrigger(const char* pszName);
    CScenario* FindScenario(const char* pszFileName);
    CTrigger* CreateTrigger(const char* pszName);
    // Files a trigger read for a floor under its name, in the world's and the floor's lists;
    // a name already filed keeps its first trigger.
    void RegisterTrigger(CTrigger* pTrigger, CScenario* pFloor);
    // Calls visit on every entity made and not yet registered, in the order they were made.
    void ForEachPendingEntity(const std::function<void(CBaseEntity*)>& visit);
    CTrigger* AddNewTrigger();
    void DeleteTrigger(CTrigger* pTrigger);
    void RemoveFromTriggers(CBaseEntity* pEntity);
    void UpdateUsableRegistration(CBaseEntity* pEntity);
    CBaseEntity* FindNearestFreeUsable(CBaseEntity* pUser, const CVector3D& position,
                                       const char* pszItemClass);
    CBaseEntity* FindNearestWeaponItem(CBaseEntity* pCharacter, const CVector3D& position,
                                       const char* pszItemClass);
    CBaseEntity* FindNearestUsableBy(const char* pszItemClass, CBaseEntity* pUser,
                                     const CVector3D& position, const char* pszFilter);

    // --- Pooled effects and wall blood -----------------------------------------------------
    CFloorSplat* SpawnFloorSplat(const CVector3D& position);
    CWallSplat* SpawnWallSplat(const CVector3D& position, const CVector3D& direction);
    CShot* FireShot(CBaseEntity* pShooter, const CVector3D& from, const CVector3D& to);
    CFoam* SprayFoam(const CVector3D& from, const CVector3D& to, CBaseEntity* pValue);
    void LaunchProjectile(const CVector3D& from, CBaseEntity* pProjectile, const CVector3D& to);
    void SplatBloodOnWalls(const CVector3D& position, float radius, int count);

    // --- Floors, floor change and level start (GameWorldFloors.cpp) ------------------------
    // Creates and loads the eight floors "scenarios/floor0.ssd" to "floor7.ssd".
    void LoadFloors();
    // The loaded floor of that file name, letter case ignored; null when there is none.
    CScenario* FindFloor(const char* pszFileName);
    void ApplyFloorChange();
    void AddFloorTraveller(CBaseEntity* pEntity);
    void ClearFloorTravellers();
    void CreatePlayer();
    // Play continues at `position` (null: the floor's own start) in a story state.
    void StartLevel(const CVector3D* pPosition, int storyState, const char* pszFloorFile);
    void ShowObjective(const char* pszFloorFile, int storyState);

    // --- Population (GameWorldPopulation.cpp, GameWorldSpawnPoints.cpp, GameWorldCorpses.cpp,
    // GameWorldWrecking.cpp) ----------------------------------------------------------------
    // Character types of SpawnGroup.
    static constexpr int SPAWN_OFFICE_WORKERS = 1;
    static constexpr int SPAWN_ZOMBIES = 2;
    // Spawn attempts one call makes at most, so a floor without a valid point cannot stall play.
    static constexpr int MAX_SPAWN_ATTEMPTS = 100;
    // One random spawn attempt: a free tile of the floor (null: the current one) inside the area
    // (null: the whole grid), away from the player, the lift shaft, the flagged entities, the
    // walls, the keep-away entities and the exclusion rectangles, with a floor under it.
    bool FindRandomSpawnPoint(const STSpawnRect* pArea, CVector3D& out,
                              const CKvoList<CBaseEntity*>& keepAway, CScenario* pFloor,
                              const CKvoList<STSpawnRect>* pExclusions);
    // Office workers or zombies up to between `minimum` and `maximum` on the floor (null: the
    // current one), `corpses` of them (old or new) lying dead. With areas, the new ones stand
    // inside them (the attempts take the areas in turn); without, anywhere on the floor.
    void SpawnGroup(int type, int minimum, int maximum, CScenario* pFloor,
                    const CKvoList<STSpawnRect>* pExclusions, int corpses,
                    const CKvoList<STSpawnRect>* pAreas = nullptr);
    // Five living zombies on the current floor, new ones inside the area (null: anywhere).
    void TopUpZombies(const STSpawnRect* pArea);
    // Two living agents or infected agents on the floor (null: the current one).
    void TopUpZombieAgents(CScenario* pFloor);
    void KillCharactersOnFloor(CScenario* pFloor, bool zombies, bool agents, bool workers);
    // Each door breaks with the door chance, each glass wall with the glass chance.
    void BreakDoorsAndCrystals(CScenario* pFloor, float doorChance, float glassChance);
    // Smashes desks and chairs until those shares of them are broken.
    void WreckFurniture(float deskShare, float chairShare, CScenario* pFloor);
    // The zombie of a worker, an agent or Dick, in its place and looks; null for anyone else.
    CBaseEntity* CreateZombieFromCharacter(CBaseEntity* pCharacter);
    // Lays the character down dead for good (an agent becomes a zombie instead).
    void MakeCorpse(CBaseEntity* pCharacter);
    // Puts an entity on another floor (out of the scene when it leaves the current one).
    void MoveEntityToScenario(CBaseEntity* pEntity, CScenario* pFloor);
    // The story character "DICK", made on the current floor when there is none.
    CBaseEntity* GetOrCreateDick();
    // Fills pawnFirstNames and pawn2FirstNames.
    void LoadFirstNames();
    // Alerts the agents within the radius that can perceive; noise made by agents is ignored.
    void MakeNoise(const CVector3D& position, float radius, CBaseEntity* pSource);
    // A point near `to` that the character's AI may enter when `to` itself is refused: true
    // without writing `out` when `to` is fine (GameWorldDetour.cpp).
    bool FindDetourPoint(CBaseEntity* pCharacter, const CVector3D& from, const CVector3D& to,
                         CVector3D& out);

    // --- Game over, restarts, hints and effects (GameWorldGameOver.cpp) --------------------
    void SetGameOver(const char* pszMessage, float seconds, int kind);
    void UpdateGameOver(float dt);
    void RestoreLevelEntities();
    // Back to the last checkpoint (the restart dialog, the end of the credits), and a new game.
    void RestartFromCheckpoint();
    void StartNewGame();
    void ShowHint(const char* pszText, float seconds);
    bool IsHintVisible() const;
    void UpdateHint(float dt);
    // False only while a scripted sequence hides the HUD or the player views a surveillance
    // camera.
    bool IsHudVisible() const;
    void VibratePad(float seconds);
    // What entities reach instead of the player and the camera (GameWorldSeams.cpp): the
    // player as a plain entity (null without one), the entity sounds are heard from (the
    // player), whether an entity is the one the player would use now, and the camera's shake.
    CBaseEntity* GetPlayerEntity() const;
    CBaseEntity* GetListener() const;
    bool IsPlayersUseTarget(const CBaseEntity* pEntity) const;
    // Shakes the view unless a longer shake runs (a zero time always replaces it).
    void ShakeView(float amplitude, float seconds);
    // The camera frames this entity by name, or stops framing it; the stick turned by the
    // camera's heading; whether the player's coffee boost runs.
    void FocusCameraOn(const CKvoString& name);
    void ReleaseCameraFocus(const CKvoString& name);
    CVector3D TurnByViewYaw(const CVector3D& stick) const;
    bool IsPlayerCoffeeBoosted() const;
    // A particle effect through the device's effect manager; -1 when refused.
    int SpawnEffect(const CVector3D& position, int effect, float scale, IModel* pAttachTo,
                    const CVector3D* pExtra, int* pOutIndices);
    void SpawnBloodTrails(const CVector3D& position, int count);
    // The gameplay mode's message boxes.
    void UpdateMessageBoxes(float dt);
    void ClearMessageBoxes();

    // --- Entity factory (GameWorldFactory.cpp) ---------------------------------------------
    // Makes the entity of that type name (null for point markers); a null floor is the current
    // floor. *pQueued tells whether the entity waits for registration as an entity of its own
    // (a part made for another entity, a closable wall's leaf, does not).
    CBaseEntity* CreateEntity(const char* pszTypeName, const CVector3D* pPosition,
                              const CVector3D* pRotation, CScenario* pFloor,
                              bool* pQueued = nullptr);
    // A usable object that stays where it is as far as weapons go: a computer on a desk, a
    // picture still on its wall.
    bool IsFixedInPlace(CBaseEntity* pEntity);

    // --- Entity pools (GameWorldPools.cpp) -------------------------------------------------
    // Creates and fills the four pools.
    void CreatePools();
    void DeletePools();
    // The next free entity of a pool, shown and in use; null when all are in use or no pool.
    CBaseEntity* TakeFromPool(CEntityPool* pPool);
    // Puts a pooled entity back into its slot (the deletion step of the registry).
    void ReturnToPool(CBaseEntity* pEntity);
    // Updates every in-use entity of the four pools.
    void UpdatePools(float dt);
    // At a floor change: gives back the pooled entities (for a lift ride, only those that
    // do not ride along).
    void ReleasePools(bool liftRide);

    // --- Weapon table (GameWorldWeapons.cpp) -----------------------------------------------
    void CreateWeaponDefinitions();
    CWeaponDefinition* FindWeaponDefinition(const char* pszItemName);
    void DeleteWeaponDefinitions();

    // --- Level editor (GameWorldEditor.cpp) ------------------------------------------------
    void UpdateEditor(float dt);
    void RenderEditor();

    // --- Fields, in their fixed order ------------------------------------------------------
    CKvoString gameOverText;
    float gameOverDuration = -1.0f; // negative while no game over runs
    float gameOverElapsed = 0.0f;
    int32_t gameOverKind = 0; // GAME_OVER_... (world/GameOverKinds.h)
    CEntityPool* floorSplatPool = nullptr;
    CEntityPool* wallSplatPool = nullptr;
    CEntityPool* shotPool = nullptr;
    CEntityPool* foamPool = nullptr;
    bool exitAfterFade = false; // a fade to black that ends quits the program
    bool quitRequested = false; // raised just before that quit
    CScenario* currentScenario = nullptr;
    IRenderDevice* renderDevice = nullptr;
    CGUIButton* titleCard = nullptr;   // shrunk and faded at the start of play
    CGUIButton* blackScreen = nullptr; // faded out with the title card
    CPlayer* player = nullptr;
    int32_t entityNameCounter = 0;
    int32_t triggerNameCounter = 0;
    CKvoList<CBaseEntity*> deleteQueue;
    CKvoList<CBaseEntity*> pendingEntities;
    CKvoHash<CBaseEntity*> entitiesByName;
    CKvoHash<CBaseEntity*> zombiesByName;
    CKvoHash<CBaseEntity*> pawnsByName;
    CKvoHash<CBaseEntity*> agentsByName;
    CKvoHash<CBaseEntity*> flaggedByName;
    CKvoHash<CBaseEntity*> desksByName;
    CKvoHash<CBaseEntity*> usableByName;
    CKvoHash<CScenario*> scenariosByName; // the floors by file name; owned
    CKvoHash<CTrigger*> triggersByName;
    CKvoList<CBaseEntity*> floorTravellers;
    CKvoDList<CGameModeBase*> gameModes; // the 13 modes in creation order; owned
    CKvoVector<CKvoString> pawnFirstNames;
    CKvoVector<CKvoString> pawn2FirstNames;
    CGameModeBase* currentMode = nullptr;
    CKvoString nextFloorRequest;   // floor file to change to at the next update; "" for none
    bool cleanupRequested = false; // kill the run-time entities at the next update
    float timeScale = 1.0f;        // on the frame time of the floor's entities
    float fadeElapsed = 0.0f;
    float fadeDuration = 0.0f;
    float fadeTarget = 0.0f;
    float fadeStart = 0.0f;
    bool fadeDrivesOverlay = true;
    CGUIButton* hintBackground = nullptr;
    CGUIButton* buttonIcons[BUTTON_ICON_COUNT] = {};
    CGUIButton* failPicture = nullptr;
    CKvoHash<CWeaponDefinition*> weaponDefinitions; // owned
    CKvoString hintText;
    float hintDuration = 0.0f;
    float hintElapsed = 0.0f;
    GameOptions options;
    bool floorChangeByLift = false;
    // The lift the player last rode in, on the floor he left (not owned): the lift of the
    // new floor at the same place opens for him. Set by the ride.
    const CBaseEntity* rideCabin = nullptr;
    bool floorChangeByStairs = false; // set by the stairs' floor change until the floor is entered
    bool editorEnabled = false;
    CKvoString modeRequest;         // name of the mode to switch to; "" for none
    CKvoString previousModeName;    // name of the mode left at the last switch
    CKvoString unknownModeReported; // the last unknown mode name said on stderr, said once
    int32_t materialIds[MATERIAL_COUNT];
    // Seconds of play: the scene step adds each frame's time and nothing winds it back. The
    // characters' cooldowns and the spacing of repeated checks are measured on it; the frame
    // clock's reading is a time of day, which jumps at each minute and falls back at midnight.
    double playSeconds = 0.0;

    // Forgets an entity its floor is deleting: the seven entity hashes, the pending and the
    // delete lists keep no pointer to it.
    void ForgetEntity(CBaseEntity* pEntity);

  private:
    // The end of a fade: lands on the target; with exitAfterFade a fade to black quits.
    void FinishFade();
    // Removes an entity from the seven entity hashes.
    void RemoveFromEntityHashes(CBaseEntity* pEntity);
};

// The characters the story needs alive: never turned into corpses or killed by the population
// services.
bool IsStoryCharacter(CBaseEntity* pCharacter);
// The two lift shafts' areas, on the logical position.
bool IsInLiftAreaA(CBaseEntity* pEntity);
bool IsInLiftAreaB(CBaseEntity* pEntity);

// The scripted sequences' fades: to 1 and to 0 over half a second, overlay included.
void FadeScreenIn();
void FadeScreenOut();

// The world's play clock now (CGameWorld::playSeconds), as the cooldowns and stamps read it.
double PlayClock();
