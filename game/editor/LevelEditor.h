/*
 * CLevelEditor: the built-in editor of floor files, run by the world instead of play while its
 * editorEnabled flag is set (the program switches it on only when started with --editor).
 * With the first pad (or the keyboard playing it) the designer moves a cursor over the current
 * floor, picks up, moves, turns, deletes and copies entities, places and resizes triggers,
 * switches floors and saves the floor back to "scenarios/" + its file name. Every action reacts
 * to a button's released edge.
 *
 * Modes: 0 select (A picks up, X deletes, Y names, B opens the menu), 1 menu (the d-pad picks
 * a category and an item, A places a copy, B closes), 2 carry (A puts down, B cancels). Back
 * saves what is placed (a carried entity or trigger is first put back, previews are dropped),
 * Start leaves: the player comes back and the floor is loaded again.
 *
 * The operations live in LevelEditor.cpp (frame, modes, menu) and LevelEditorPlacing.cpp
 * (previews, copies and placing).
 */
#pragma once

#include "shared/KvoList.h"
#include "shared/KvoString.h"
#include "shared/Singleton.h"
#include "shared/maths/Vector3D.h"
#include "editor/EditorCursor.h"

#include <cstdint>

class CBaseEntity;
class CScenario;
class CTile;
class CTrigger;
class IRenderDevice;
struct STPlayerInput;

// The one line that names what the cursor points at; while it shows, the editor takes no input.
struct STEditorNameDisplay
{
    static constexpr float SHOW_SECONDS = 1.5f;

    void Show(const CKvoString& text);
    void Update(float dt);
    bool IsShowing() const { return secondsLeft > 0.0f; }
    void Draw(IRenderDevice* pDevice) const;

    CKvoString text;
    float secondsLeft = 0.0f;
};

class CLevelEditor : public ISingleton<CLevelEditor>
{
  public:
    enum EMode : int32_t
    {
        MODE_SELECT = 0,
        MODE_MENU = 1,
        MODE_CARRY = 2,
    };
    enum ECategory : int32_t
    {
        CATEGORY_ENTITIES = 0,
        CATEGORY_DYNCOL = 1,
        CATEGORY_SCENARIO = 2,
        CATEGORY_TRIGGERS = 3,
        CATEGORY_COUNT = 4,
    };
    static constexpr int FLOOR_COUNT = 8;
    // Seconds between two accepted actions of the select and carry modes.
    static constexpr float ACTION_COOLDOWN = 0.1f;
    // The stick moves the focus this many units per second at full tilt.
    static constexpr float FOCUS_SPEED = 100.0f;
    static constexpr float STICK_DEAD_ZONE = 0.15f;
    // Where the triggers pull the camera's offset: close and far.
    static const CVector3D NEAR_CAMERA_OFFSET;
    static const CVector3D FAR_CAMERA_OFFSET;
    static const CVector3D START_CAMERA_OFFSET;
    // Folder of the floor files the editor saves.
    static constexpr const char* FLOOR_FOLDER = "scenarios/";

    CLevelEditor();
    ~CLevelEditor();
    CLevelEditor(const CLevelEditor&) = delete;
    CLevelEditor& operator=(const CLevelEditor&) = delete;

    // One frame while the world's editorEnabled is set.
    void Update(float dt);
    // The menu lines (menu mode only) and the name display.
    void DrawMenu();
    // A new entity of the current list item at the cursor; null for an empty list or a type
    // that makes nothing.
    CBaseEntity* CreatePreview();
    // A new entity of the held entity's type at the preview's place, turned by yaw.
    CBaseEntity* CreateCopy();
    // Puts a copy of the held entity, or a new trigger like the held one, where the preview
    // stands; false when the place refuses it.
    bool Place();
    // Keeps the held entity or trigger under the cursor.
    void UpdatePreview();
    // The d-pad of the menu mode.
    void NavigateMenu();
    // Writes the current floor to FLOOR_FOLDER + its name; false, with the reason naming the
    // file on stderr, when it could not be written. Nothing is written without a current floor.
    bool SaveCurrentFloor();

    // The entity the camera frames while the editor runs: the cursor; null before it exists.
    CBaseEntity* GetCurrentEntity() const { return cursor; }

    // --- Fields, in their fixed order -------------------------------------------------------
    CVector3D savedPosition = CVector3D(0.0f, 0.0f, 0.0f);
    CVector3D savedRotation = CVector3D(0.0f, 0.0f, 0.0f); // a trigger's size when one is held
    STEditorNameDisplay nameDisplay;
    IRenderDevice* renderDevice = nullptr;
    CEditorCursor* cursor = nullptr; // killed by the world when the editor is left
    CKvoList<CKvoString> entityNames;
    CKvoList<CKvoString> dynColNames;
    CBaseEntity* heldEntity = nullptr;
    CTrigger* heldTrigger = nullptr;
    CTile* lastTile = nullptr;
    float yaw = 0.0f;
    int32_t category = CATEGORY_ENTITIES;
    int32_t entityIndex = 0;
    int32_t dynColIndex = 0;
    int32_t floorNumber = 1;
    int32_t mode = MODE_SELECT;
    float cooldown = 0.0f;
    CVector3D cameraOffset = START_CAMERA_OFFSET;

  private:
    // The cursor, the type lists and the device on the first frame; the player leaves.
    void Start();
    void UpdateCamera(const STPlayerInput& pad, float dt);
    void UpdateSelect(const STPlayerInput& pad);
    void UpdateMenu(const STPlayerInput& pad, float dt);
    void UpdateCarry(const STPlayerInput& pad, float dt);
    // The right stick: turns the preview, or resizes the held trigger.
    void TurnOrResize(const STPlayerInput& pad, float dt);
    void Leave();
    void KillHeldEntity();
    void DeleteHeldTrigger();
    // Drops the held things and makes the new preview of the current category.
    void RenewPreview();
    void CancelCarry();
    // The type list and index of the current category; null outside categories 0 and 1.
    CKvoList<CKvoString>* CurrentList();
    int32_t* CurrentIndex();
    CKvoString CurrentTypeName();

    CBaseEntity* m_pLastCopy = nullptr; // what the last successful Place put down
};
