// The level editor's frame, its three modes, the menu and the save (see LevelEditor.h).
#include "editor/LevelEditor.h"

#include "floor/FloorFiles.h"
#include "V7R/IModel.h"
#include "V7R/IRenderDevice.h"
#include "V7R/STInputState.h"
#include "entities/BaseEntity.h"
#include "player/Player.h"
#include "shared/maths/MathHelpers.h"
#include "world/GameWorld.h"
#include "floor/Scenario.h"
#include "floor/Trigger.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <set>
#include <string>

const CVector3D CLevelEditor::NEAR_CAMERA_OFFSET(0.0f, 200.0f, -50.0f);
const CVector3D CLevelEditor::FAR_CAMERA_OFFSET(0.0f, 400.0f, -300.0f);
// Lies between the near and the far offset on both y and z, so either trigger has room to pull the
// camera from the start.
const CVector3D CLevelEditor::START_CAMERA_OFFSET(0.0f, 250.0f, -100.0f);

namespace
{
constexpr float HALF_PI = 1.5707964f;
constexpr float PI = 3.1415927f;
// The right stick turns the preview past this tilt, and resizes a trigger past the smaller one.
constexpr float TURN_TILT = 0.5f;
constexpr float RESIZE_TILT = 0.1f;
constexpr float RESIZE_SPEED = 100.0f; // units per second at full tilt
// The menu: four lines from the top left, the current one red, the others yellow.
constexpr float MENU_X = 0.025f;
constexpr float MENU_MARKER_X = 0.01f;
constexpr float MENU_TOP = 0.025f;
constexpr float MENU_LINE_STEP = 0.025f;
constexpr float MENU_SCALE = 0.9f;
constexpr int MENU_FONT = 0;
constexpr const char* MENU_LABELS[CLevelEditor::CATEGORY_COUNT] = {
    "Entities          ", "DynColEntities    ", "Scenario          ", "Triggers"};
// The name display sits under the menu.
constexpr float NAME_X = 0.025f;
constexpr float NAME_Y = 0.15f;

bool Released(const STPlayerInput& pad, EPadButton button)
{
    return pad.released[button] != 0;
}

// C++ keeps the sign of the left operand in %, hence the second round: for -1 of 4 the steps give
// -1, 3, 3, and 4 of 4 gives 0. The count must not be zero.
int Wrapped(int value, int count)
{
    return ((value % count) + count) % count;
}

// Walks from the head, so a negative index or one past the end gives null. The pointer leads into
// the list itself and must not be kept across a Clear.
const CKvoString* ListItem(const CKvoList<CKvoString>& list, int index)
{
    int i = 0;
    for (auto* p = list.GetHead(); p; p = p->next, ++i)
        if (i == index)
            return &p->value;
    return nullptr;
}

// The kinds of the objects that stand as collision geometry on a floor.
bool IsCollisionKind(EEntityKind kind)
{
    switch (kind)
    {
    case EEntityKind::Door:
    case EEntityKind::DynamicCollision:
    case EEntityKind::Wall:
    case EEntityKind::Floor:
    case EEntityKind::Stairs:
    case EEntityKind::DoorFrame:
    case EEntityKind::ExteriorPiece:
    case EEntityKind::Toilet:
    case EEntityKind::Helicopter:
        return true;
    default:
        return false;
    }
}

void SetModelVisible(CBaseEntity* pEntity, bool visible)
{
    if (pEntity->model)
        pEntity->model->SetVisible(visible);
}
} // namespace

void STEditorNameDisplay::Show(const CKvoString& shown)
{
    text = shown;
    secondsLeft = SHOW_SECONDS;
}

// Stops at exactly 0, which makes IsShowing false and gives the input back to the editor.
void STEditorNameDisplay::Update(float dt)
{
    secondsLeft = std::max(0.0f, secondsLeft - dt);
}

void STEditorNameDisplay::Draw(IRenderDevice* pDevice) const
{
    if (IsShowing() && pDevice)
        pDevice->PrintTextScaled(MENU_FONT, NAME_X, NAME_Y, 1.0f, 1.0f, 1.0f, 1.0f, MENU_SCALE,
                                 "%s", text.GetLength() > 0 ? text.GetText() : "(no name)");
}

CLevelEditor::CLevelEditor() = default;

// Leave deletes the cursor and sets it to null, so the delete here does nothing once the editor
// has been left.
CLevelEditor::~CLevelEditor()
{
    delete cursor;
}

// Runs from Update whenever there is no cursor, thus again after each Leave. That is why the name
// lists are cleared before they are filled.
void CLevelEditor::Start()
{
    CGameWorld* pWorld = CGameWorld::GetInstance();
    renderDevice = pWorld->renderDevice;
    cursor = new CEditorCursor();
    cursor->device = renderDevice;
    cursor->floor = pWorld->currentScenario;
    if (pWorld->player)
    {
        // The designer steers the cursor with the pad the player would read; the player is
        // made again when the editor is left.
        const CBaseEntity* pPlayer = pWorld->player;
        cursor->MoveBy(pPlayer->position);
        pWorld->DeleteEntity(pWorld->player);
    }
    entityNames.Clear();
    dynColNames.Clear();
    // The type lists: every type the loaded floors place, split by collision objects, in
    // name order.
    std::set<std::string> plain, collision;
    // The sets drop duplicates as well as sort: a type placed on three floors is listed once.
    // Entities without a type name and the player are left out.
    for (auto* pFloor = pWorld->scenariosByName.GetHead(); pFloor; pFloor = pFloor->next)
        for (auto* p = pFloor->value->entitiesByName.GetHead(); p; p = p->next)
        {
            const CBaseEntity* pEntity = p->value;
            if (pEntity->typeName.GetLength() == 0 || pEntity->kind == EEntityKind::Player)
                continue;
            (IsCollisionKind(pEntity->kind) ? collision : plain)
                .insert(pEntity->typeName.GetText());
        }
    for (const std::string& type : plain)
        entityNames.PushBack(CKvoString(type.c_str()));
    for (const std::string& type : collision)
        dynColNames.PushBack(CKvoString(type.c_str()));
}

void CLevelEditor::Update(float dt)
{
    CGameWorld* pWorld = CGameWorld::GetInstance();
    if (!cursor)
        Start();
    // Must come after Start, which fetches the device. While the world fades, the whole frame is
    // skipped, cooldown included.
    if (!renderDevice || pWorld->IsFading())
        return;
    // The menu can request another floor while the cursor lives on, so its floor is taken anew in
    // each frame; the lookups under the cursor depend on it.
    cursor->floor = pWorld->currentScenario;
    cooldown = std::max(0.0f, cooldown - dt);
    const STInputState* pInput = renderDevice->GetInputState();
    if (!pInput)
        return;
    const STPlayerInput& pad = pInput->players[0];
    UpdateCamera(pad, dt);

    nameDisplay.Update(dt);
    // The camera and the cooldown have already moved on by now; the return holds back the mode's
    // buttons and also Back and Start.
    if (nameDisplay.IsShowing())
        return;
    cursor->highlighted = mode == MODE_SELECT;
    switch (mode)
    {
    case MODE_SELECT:
        UpdateSelect(pad);
        break;
    case MODE_MENU:
        UpdateMenu(pad, dt);
        break;
    default:
        UpdateCarry(pad, dt);
        break;
    }
    // Read after the mode's own handler, so it acts on the mode that handler left behind. After
    // CancelCarry both held pointers are null and the two drops below do nothing. In the menu the
    // previews go but the mode stays.
    if (Released(pad, PAD_BUTTON_BACK))
    {
        // Only what is placed is saved: a carried entity or trigger goes back where it was
        // (killed, it would be lost from the floor), and the menu's previews are dropped.
        if (mode == MODE_CARRY)
            CancelCarry();
        KillHeldEntity();
        DeleteHeldTrigger();
        SaveCurrentFloor();
        if (pWorld->currentScenario)
            pWorld->currentScenario->LinkTiles();
    }
    if (Released(pad, PAD_BUTTON_START))
        Leave();
}

void CLevelEditor::UpdateCamera(const STPlayerInput& pad, float dt)
{
    // The dead zone is tested per axis, but passing it on one axis applies both. Full tilt held
    // for half a second moves the cursor 50 units.
    if (std::fabs(pad.leftStickX) > STICK_DEAD_ZONE || std::fabs(pad.leftStickY) > STICK_DEAD_ZONE)
        cursor->MoveBy(CVector3D(pad.leftStickX, 0.0f, pad.leftStickY) * (dt * FOCUS_SPEED));
    // The blend weight is a share of the remaining gap, so the camera eases in instead of moving
    // evenly: at 60 frames a second a full trigger closes about 1/60 of the gap per frame.
    if (pad.leftTrigger > 0.0f)
        cameraOffset = LerpVector(cameraOffset, NEAR_CAMERA_OFFSET, pad.leftTrigger * dt);
    if (pad.rightTrigger > 0.0f)
        cameraOffset = LerpVector(cameraOffset, FAR_CAMERA_OFFSET, pad.rightTrigger * dt);
}

// An entity hides a trigger below it: the trigger is looked up only when no entity is found. The
// branches form one chain, so at most one action happens per frame.
void CLevelEditor::UpdateSelect(const STPlayerInput& pad)
{
    if (cooldown > 0.0f)
        return;
    CGameWorld* pWorld = CGameWorld::GetInstance();
    CBaseEntity* pUnder = cursor->FindEntityUnder(heldEntity);
    CTrigger* pTrigger = pUnder ? nullptr : cursor->FindTriggerUnder();
    if (Released(pad, PAD_BUTTON_A) && pUnder)
    {
        // The pose is stored before anything changes it, because CancelCarry restores the entity
        // from these two fields.
        savedPosition = pUnder->position;
        savedRotation = pUnder->rotation;
        SetModelVisible(pUnder, false);
        cursor->MoveBy(pUnder->position - cursor->position);
        pUnder->LeaveTiles();
        pUnder->ReleaseLinks();
        // Starts the turn from the entity's own rotation, so putting it down without touching the
        // right stick keeps its heading.
        yaw = pUnder->rotation.y;
        if (heldEntity && heldEntity != pUnder)
            heldEntity->Kill();
        heldEntity = pUnder;
        mode = MODE_CARRY;
        cooldown = ACTION_COOLDOWN;
    }
    else if (Released(pad, PAD_BUTTON_A) && pTrigger)
    {
        // For a trigger the two fields hold its centre and its size. CancelCarry tells the cases
        // apart by which held pointer is set.
        savedPosition = pTrigger->centre;
        savedRotation = pTrigger->size;
        if (heldTrigger && heldTrigger != pTrigger)
            pWorld->DeleteTrigger(heldTrigger);
        heldTrigger = pTrigger;
        mode = MODE_CARRY;
        cooldown = ACTION_COOLDOWN;
    }
    else if (Released(pad, PAD_BUTTON_X) && pUnder)
    {
        pUnder->LeaveTiles();
        pUnder->Kill();
        cooldown = ACTION_COOLDOWN;
    }
    else if (Released(pad, PAD_BUTTON_X) && pTrigger)
    {
        // Forgotten before the delete, so that heldTrigger can't point to a trigger that is gone.
        if (heldTrigger == pTrigger)
            heldTrigger = nullptr;
        pWorld->DeleteTrigger(pTrigger);
    }
    else if (Released(pad, PAD_BUTTON_Y) && (pUnder || pTrigger))
    {
        nameDisplay.Show(pUnder ? pUnder->name : pTrigger->name);
    }
    else if (Released(pad, PAD_BUTTON_B))
    {
        mode = MODE_MENU;
        cooldown = ACTION_COOLDOWN;
        // Entering the menu makes the preview for the category chosen last, unless one is still
        // held. The scenario category has nothing to preview.
        if ((category == CATEGORY_ENTITIES || category == CATEGORY_DYNCOL) && !heldEntity)
        {
            heldEntity = CreatePreview();
            if (heldEntity)
            {
                heldEntity->AlignToTile();
                heldEntity->ApplyWeaponDefinition();
            }
        }
        else if (category == CATEGORY_TRIGGERS && !heldTrigger)
        {
            heldTrigger = pWorld->AddNewTrigger();
        }
    }
}

// Navigation comes before the A button, so a placement in the same frame uses the newly chosen
// item. A leaves the mode unchanged, which lets the designer place several copies in a row.
void CLevelEditor::UpdateMenu(const STPlayerInput& pad, float dt)
{
    UpdatePreview();
    NavigateMenu();
    if (Released(pad, PAD_BUTTON_A))
    {
        Place();
    }
    else if (Released(pad, PAD_BUTTON_B))
    {
        KillHeldEntity();
        DeleteHeldTrigger();
        mode = MODE_SELECT;
    }
    else
    {
        TurnOrResize(pad, dt);
    }
}

void CLevelEditor::UpdateCarry(const STPlayerInput& pad, float dt)
{
    // With nothing in hand, carrying makes no sense, so the mode falls back to select.
    if (!heldEntity && !heldTrigger)
    {
        mode = MODE_SELECT;
        return;
    }
    UpdatePreview();
    // The preview has already followed the cursor; only the buttons and the right stick wait for
    // the cooldown set by the pick-up.
    if (cooldown > 0.0f)
        return;
    if (Released(pad, PAD_BUTTON_A))
    {
        CBaseEntity* pCarried = heldEntity;
        // Place puts down a new object and the original is removed afterwards. If the place
        // refuses, nothing is dropped: the frame goes on to the B button and the right stick, and
        // carrying continues.
        if (Place())
        {
            if (pCarried && m_pLastCopy)
            {
                // A moved entity stays itself: story and triggers find it by its name, and
                // it keeps its health, heading and (unless its facing follows the turn) its
                // facing; only its pose is new.
                m_pLastCopy->name = pCarried->name;
                m_pLastCopy->SetHealth(pCarried->health);
                m_pLastCopy->heading = pCarried->heading;
                if (pCarried->rotationMode != 0 && pCarried->rotationMode != 1)
                    m_pLastCopy->facing = pCarried->facing;
            }
            if (pCarried)
                pCarried->Kill(); // the placed copy replaces it
            heldEntity = nullptr;
            // For a carried trigger this removes the original, since Place has added a new one;
            // with an entity in hand the pointer is null and nothing happens.
            DeleteHeldTrigger();
            mode = MODE_SELECT;
            cooldown = ACTION_COOLDOWN;
            return;
        }
    }
    if (Released(pad, PAD_BUTTON_B))
    {
        CancelCarry();
        return;
    }
    TurnOrResize(pad, dt);
}

// Reverses a pick-up from savedPosition and savedRotation. It moves the cursor too, so it must run
// while the cursor still exists.
void CLevelEditor::CancelCarry()
{
    if (heldEntity)
    {
        CBaseEntity* pEntity = heldEntity;
        pEntity->SetPositionNow(savedPosition);
        // These two rotation modes are turned through a direction instead of angles. The saved yaw
        // becomes (sin, 0, cos), so a yaw of half pi faces along (1, 0, 0).
        if (pEntity->rotationMode == 0 || pEntity->rotationMode == 1)
            pEntity->FaceDirection(
                CVector3D(std::sin(savedRotation.y), 0.0f, std::cos(savedRotation.y)));
        else
            pEntity->SetRotationNow(savedRotation);
        // Picking it up hid it; put back, it is seen again.
        SetModelVisible(pEntity, true);
        // The counterpart of LeaveTiles at the pick-up: without it FindEntityUnder, which looks
        // through a tile's occupants, would not find the entity again.
        pEntity->OccupyCurrentTile();
        pEntity->ApplyWeaponDefinition();
        heldEntity = nullptr;
    }
    else if (heldTrigger)
    {
        heldTrigger->centre = savedPosition;
        heldTrigger->SetSize(savedRotation);
        heldTrigger = nullptr;
    }
    mode = MODE_SELECT;
    // MoveBy takes an offset, so the difference brings the cursor to the saved place, where the
    // object now stands.
    cursor->MoveBy(savedPosition - cursor->position);
    cursor->Update(0.0f);
    cooldown = ACTION_COOLDOWN;
}

// Without a held trigger the stick picks one of four headings and yaw keeps the last one when the
// stick is let go. Sideways is tested first, so a full diagonal counts as left or right.
void CLevelEditor::TurnOrResize(const STPlayerInput& pad, float dt)
{
    if (!heldTrigger)
    {
        if (pad.rightStickX > TURN_TILT)
            yaw = HALF_PI;
        else if (pad.rightStickX < -TURN_TILT)
            yaw = -HALF_PI;
        else if (pad.rightStickY > TURN_TILT)
            yaw = 0.0f;
        else if (pad.rightStickY < -TURN_TILT)
            yaw = -PI;
        return;
    }
    // Works on a copy and hands the result to SetSize once. Half tilt for 0.2 seconds adds 0.5 *
    // 0.2 * 100 = 10 units.
    CVector3D size = heldTrigger->size;
    if (std::fabs(pad.rightStickX) > RESIZE_TILT)
        size.x += pad.rightStickX * dt * RESIZE_SPEED;
    if (std::fabs(pad.rightStickY) > RESIZE_TILT)
        size.z += pad.rightStickY * dt * RESIZE_SPEED;
    heldTrigger->SetSize(size);
}

void CLevelEditor::NavigateMenu()
{
    const STInputState* pInput = renderDevice ? renderDevice->GetInputState() : nullptr;
    if (!pInput)
        return;
    const STPlayerInput& pad = pInput->players[0];
    CGameWorld* pWorld = CGameWorld::GetInstance();
    // Up and down go first and return, so a frame that also releases left or right changes only
    // the category. Up from the first line wraps to the last, 0 to 3.
    const int step = Released(pad, PAD_BUTTON_DPAD_DOWN) ? 1
                     : Released(pad, PAD_BUTTON_DPAD_UP) ? -1
                                                         : 0;
    if (step != 0)
    {
        category = Wrapped(category + step, CATEGORY_COUNT);
        RenewPreview();
        return;
    }
    const int turn = Released(pad, PAD_BUTTON_DPAD_RIGHT)  ? 1
                     : Released(pad, PAD_BUTTON_DPAD_LEFT) ? -1
                                                           : 0;
    if (turn == 0)
        return;
    if (CKvoList<CKvoString>* pList = CurrentList())
    {
        // An empty list would make Wrapped divide by zero.
        if (pList->GetCount() == 0)
            return;
        // The pointer leads to the field of the current category, so each list remembers its own
        // item while the designer visits the other.
        int32_t* pIndex = CurrentIndex();
        *pIndex = Wrapped(*pIndex + turn, pList->GetCount());
        RenewPreview();
    }
    else if (category == CATEGORY_SCENARIO)
    {
        // Runs through 0 to 7, so right from 7 gives 0. Nothing is switched here: the file name is
        // only left with the world as a request.
        floorNumber = Wrapped(floorNumber + turn, FLOOR_COUNT);
        pWorld->nextFloorRequest = FloorFileName(floorNumber);
        pWorld->floorChangeByLift = false;
    }
}

// The old preview is dropped before the new one is made, because the held pointers are overwritten
// below and would otherwise lose it.
void CLevelEditor::RenewPreview()
{
    DeleteHeldTrigger();
    KillHeldEntity();
    if (category == CATEGORY_TRIGGERS)
    {
        heldTrigger = CGameWorld::GetInstance()->AddNewTrigger();
        heldTrigger->centre = CVector3D(cursor->position.x, 0.0f, cursor->position.z);
    }
    else
    {
        heldEntity = CreatePreview();
    }
}

// Kills whatever is held, so a carried entity must first go through CancelCarry, as Update and
// Leave make sure. lastTile belongs to the held entity and is forgotten with it.
void CLevelEditor::KillHeldEntity()
{
    if (heldEntity)
        heldEntity->Kill();
    heldEntity = nullptr;
    lastTile = nullptr;
}

void CLevelEditor::DeleteHeldTrigger()
{
    if (heldTrigger)
        CGameWorld::GetInstance()->DeleteTrigger(heldTrigger);
    heldTrigger = nullptr;
}

void CLevelEditor::Leave()
{
    CGameWorld* pWorld = CGameWorld::GetInstance();
    pWorld->editorEnabled = false;
    // A carried entity or trigger goes back where it was first: the held one killed below is
    // only a menu preview.
    if (mode == MODE_CARRY)
        CancelCarry();
    KillHeldEntity();
    // Comes after CancelCarry, which still moves the cursor. The null pointer makes the next
    // Update run Start again.
    delete cursor;
    cursor = nullptr;
    heldTrigger = nullptr;
    mode = MODE_SELECT;
    // Start deleted the player, so one has to be made again before play goes on.
    pWorld->CreatePlayer();
    if (CScenario* pFloor = pWorld->currentScenario)
    {
        pFloor->LinkTiles();
        // Requests the floor that is already current, by its own name, without marking the change
        // as a lift ride.
        pWorld->nextFloorRequest = pFloor->name;
        pWorld->floorChangeByLift = false;
    }
}

bool CLevelEditor::SaveCurrentFloor()
{
    CScenario* pFloor = CGameWorld::GetInstance()->currentScenario;
    if (!pFloor)
        return false;
    const std::string path = std::string(FLOOR_FOLDER) + pFloor->name.GetText();
    std::string why;
    // Save fills in the reason when it fails. Update ignores the result, so the line on stderr is
    // the only sign of a failed save.
    if (!pFloor->Save(path.c_str(), &why))
    {
        std::fprintf(stderr,
                     "MRVN: the editor could not save %s (%s); the file there is unchanged\n",
                     path.c_str(), why.c_str());
        return false;
    }
    return true;
}

CKvoList<CKvoString>* CLevelEditor::CurrentList()
{
    if (category == CATEGORY_ENTITIES)
        return &entityNames;
    if (category == CATEGORY_DYNCOL)
        return &dynColNames;
    return nullptr;
}

// Gives entityIndex for every category but the second and is never null. It is meaningful only
// where CurrentList gives a list, so callers test that first.
int32_t* CLevelEditor::CurrentIndex()
{
    return category == CATEGORY_DYNCOL ? &dynColIndex : &entityIndex;
}

// An empty string stands for both a category without a list and an index with no item.
CKvoString CLevelEditor::CurrentTypeName()
{
    CKvoList<CKvoString>* pList = CurrentList();
    const CKvoString* pItem = pList ? ListItem(*pList, *CurrentIndex()) : nullptr;
    return pItem ? *pItem : CKvoString("");
}

void CLevelEditor::DrawMenu()
{
    // Drawn before the mode test, since names are asked for in select mode, where no menu shows.
    nameDisplay.Draw(renderDevice);
    if (mode != MODE_MENU || !renderDevice)
        return;
    CScenario* pFloor = CGameWorld::GetInstance()->currentScenario;
    // The entries must keep the order of ECategory and MENU_LABELS, as one line number indexes all
    // of them. A missing item becomes an empty text.
    const CKvoString items[CATEGORY_COUNT] = {
        ListItem(entityNames, entityIndex) ? *ListItem(entityNames, entityIndex) : CKvoString(""),
        ListItem(dynColNames, dynColIndex) ? *ListItem(dynColNames, dynColIndex) : CKvoString(""),
        pFloor ? pFloor->name : CKvoString(""), CKvoString("")};
    for (int line = 0; line < CATEGORY_COUNT; ++line)
    {
        const float y = MENU_TOP + MENU_LINE_STEP * float(line);
        const bool current = line == category;
        const std::string text = std::string(MENU_LABELS[line]) +
                                 (items[line].GetLength() > 0 ? items[line].GetText() : "");
        // Red and blue are fixed at 1 and 0; green alone turns yellow into red for the current
        // line. Passing the text through "%s" keeps a percent sign in a name from being read as a
        // format.
        renderDevice->PrintTextScaled(MENU_FONT, MENU_X, y, 1.0f, current ? 0.0f : 1.0f, 0.0f, 1.0f,
                                      MENU_SCALE, "%s", text.c_str());
        if (current)
            renderDevice->PrintTextScaled(MENU_FONT, MENU_MARKER_X, y, 1.0f, 0.0f, 0.0f, 1.0f,
                                          MENU_SCALE, ">");
    }
}
