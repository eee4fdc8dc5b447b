// The player's set-up, faces and moods, HUD pictures and restore (see Player.h).
#include "player/Player.h"

#include "floor/FloorFiles.h"
#include "V7R/IModel.h"
#include "V7R/RenderValues.h"
#include "V7R/IRenderDevice.h"
#include "V7R/ISprite.h"
#include "ai/core/AIOrrin.h"
#include "gui/GUIButton.h"
#include "entities/ActionController.h"
#include "entities/AttachableMeshes.h"
#include "entities/EntityKind.h"
#include "entities/SyncedAction.h"
#include "props/TVCamera.h"
#include "shared/Random.h"
#include "world/GameWorld.h"
#include "floor/Scenario.h"

#include <cmath>
#include <cstdio>

namespace
{
// Builds the player in stages, changes its expression and returns it to rest. The constructor
// fills in plain values and the surveillance cameras, needing neither model nor device; Init then
// adds the controller, the mesh set-up and the HUD, and Activate puts the player in the scene.
// SetMood chooses an expression by number, while the random pickers remember their last choice to
// vary it; both end in ShowFace or ShowEyebrows. The destructor releases the pictures, cameras,
// arrow and controller.
constexpr int FACE_COUNT = 4;
constexpr int EYEBROWS_COUNT = 4;
constexpr int FROWN_EYEBROWS = 1; // the eyebrows of mood 1, never picked at random
// Bounds the redraw loops of the random pickers: after ten redraws the last draw stands, whatever
// it is.
constexpr int MAX_REDRAWS = 10;
constexpr float BLINK_SECONDS = 0.2f;

// The surveillance cameras, one per floor below the roof, in floor order.
struct STSurveillanceCamera
{
    CVector3D position;
    CVector3D target;
};

// A row's index is its floor number: CreateSurveillanceCameras pairs row 0 with the file name of
// floor 0, so reordering rows would give floors the wrong view.
const STSurveillanceCamera SURVEILLANCE_CAMERAS[CPlayer::SURVEILLANCE_CAMERA_COUNT] = {
    {CVector3D(-55.0f, 100.0f, -55.0f), CVector3D(0.0f, 10.0f, 24.0f)},
    {CVector3D(-90.0f, 100.0f, -44.0f), CVector3D(-156.0f, 10.0f, 75.0f)},
    {CVector3D(-142.0f, 100.0f, 320.0f), CVector3D(-100.0f, 0.0f, 200.0f)},
    {CVector3D(-232.0f, 100.0f, -88.0f), CVector3D(-117.0f, -40.0f, -221.0f)},
    {CVector3D(-100.0f, 100.0f, -300.0f), CVector3D(-182.0f, -40.0f, -100.0f)},
    {CVector3D(-40.0f, 100.0f, -40.0f), CVector3D(-140.0f, -10.0f, 131.0f)},
    {CVector3D(-140.0f, 100.0f, 247.0f), CVector3D(-174.0f, 10.0f, 284.0f)},
};

// The list takes ownership and the destructor deletes through it. The returned pointer is a second
// reference for access by name and must not be deleted on its own.
CGUIButton* MakePicture(IRenderDevice* pDevice, CKvoList<CGUIButton*>& list, const char* texture,
                        float x, float y, float w, float h)
{
    CGUIButton* pButton = new CGUIButton(pDevice, x, y, w, h);
    pButton->SetImage(texture);
    // Setting the current and the target alpha together starts the picture invisible with no fade
    // under way.
    pButton->m_fAlpha = pButton->m_fAlphaTarget = 0.0f;
    list.PushBack(pButton);
    return pButton;
}

int MaterialId(int index)
{
    // The argument is a position in the world's table, not a material id. The world must exist
    // before Init runs with a model.
    return CGameWorld::GetInstance()->materialIds[index];
}
} // namespace

CPlayer::CPlayer()
{
    kind = EEntityKind::Player;
    fromFloorFile = true; // Kill hides the player
    heading = facing = renderedFacing = CVector3D(0.0f, 0.0f, -1.0f);
    // The yaw is measured from +z, so it must be derived after the heading is set: atan2(0, -1) is
    // pi, a half turn toward -z.
    SetRotationNow(CVector3D(0.0f, std::atan2(heading.x, heading.z), 0.0f));
    health = maxHealth = MAX_HEALTH;
    currentSpeed = moveSpeed = WALK_SPEED;
    timer = 0.0f;
    radius = 5.0f;
    heightOffset = 10.0f;
    mass = 10.0f;
    rotationMode = 0;
    turnSpeed = 30.0f;
    registryFlag = true;
    moodTime = 0.0f;
    animationSpeed = DEFAULT_ACTION_SPEED;
    CreateSurveillanceCameras();
}

CPlayer::~CPlayer()
{
    for (auto* pNode = hudButtons.GetHead(); pNode; pNode = pNode->next)
        delete pNode->value;
    hudButtons.Clear();
    for (auto* pNode = screenSplats.GetHead(); pNode; pNode = pNode->next)
        delete pNode->value;
    screenSplats.Clear();
    // The followers are only forgotten, not deleted, unlike the pictures in the two lists above.
    teamMates.Clear();
    DeleteSurveillanceCameras();
    // The arrow is released through the device that created it, not with a plain delete.
    if (targetArrow && device)
        device->DeleteSprite(targetArrow);
    targetArrow = nullptr;
    delete ai;
    ai = nullptr;
}

void CPlayer::CreateSurveillanceCameras()
{
    for (int floor = 0; floor < SURVEILLANCE_CAMERA_COUNT; ++floor)
    {
        const STSurveillanceCamera& row = SURVEILLANCE_CAMERAS[floor];
        CTVCamera* pCamera = new CTVCamera();
        pCamera->Set(FloorFileName(floor).GetText(), row.position, row.target);
        // Writing at the current count appends, so a camera's index equals its floor as long as
        // the vector was empty before the loop.
        tvCameras.At(tvCameras.GetCount()) = pCamera;
    }
}

void CPlayer::DeleteSurveillanceCameras()
{
    for (unsigned int i = 0; i < tvCameras.GetCount(); ++i)
    {
        CTVCamera* pCamera = tvCameras.At(i);
        // The marker pointer is read from the camera, so it has to go first.
        delete pCamera->marker;
        delete pCamera;
    }
    // Emptying the vector leaves no dangling pointers, and CameraSurveillanceView then rejects any
    // index.
    tvCameras.SetSize(0);
}

void CPlayer::Init(const char* pszTypeName)
{
    CCharacterEntity::Init(pszTypeName);
    // His controller serves only scripted walks and may enter every tile.
    delete ai;
    // Replaces whatever controller is set at this point; the delete before it also makes a
    // repeated Init keep just one.
    ai = new CAIOrrin(this);
    ai->Init();
    ai->blockerMask = 0;
    delete syncedAction;
    syncedAction = new CSyncedAction(name.GetText());
    if (model)
    {
        for (int i = 0; i < EYEBROWS_COUNT; ++i)
        {
            char mesh[16];
            std::snprintf(mesh, sizeof mesh, "eyebrows%i", i);
            model->SetMeshOutlineWidth(mesh, 0.1f);
        }
        model->SetCastsShadow(true);
        for (const char* mesh : {"dynamite", "lighter", "detonator"})
            model->SetMeshVisible(mesh, false);
        // The world has no dynamite or waste-bin material of their own: the detonator's and
        // the second furniture material stand in.
        model->SetMeshMaterial(MaterialId(ITEM_DETONATOR), "dynamite", -1.0f);
        model->SetMeshMaterial(MaterialId(ITEM_DETONATOR), "lighter", -1.0f);
        model->SetMeshMaterial(MaterialId(ITEM_DETONATOR), "detonator", -1.0f);
        model->SetMeshMaterial(MaterialId(ITEM_OBJECTS), "wastebindick", -1.0f);
    }
    // The same look as mood 2, but without starting the mood time. The pickers' memory is not
    // updated either, so the first random face may be this one again.
    ShowFace(2);
    ShowEyebrows(0);
    if (device)
    {
        targetArrow = device->CreateSprite(-1.0f, -1.0f, 0.02f, 0.03f, "textures/scorer/arrow.tga",
                                           0, 0, PROGRAM_NO_LIGHT);
        if (targetArrow)
        {
            targetArrow->SetAlpha(0.5f);
            // Takes the arrow off the device but keeps the sprite, which the destructor deletes
            // later.
            device->RemoveSprite(targetArrow);
        }
        CreateHud();
    }
    SetHeldItem("");
}

void CPlayer::CreateHud()
{
    float W = 0.0f, H = 0.0f;
    // Without a screen size no picture is made and the picture pointers stay null, as they do when
    // Init finds no device.
    if (!GetScreenSize(W, H))
        return;
    CKvoList<CGUIButton*>& l = hudButtons;
    catchMeterFill = MakePicture(device, l, "Textures/scorer/green.bmp", 1, 1, 0, 0);
    catchMeterFrame = MakePicture(device, l, "Textures/scorer/black.bmp", 1, 1, 0.07f, 0.02f);
    catchButtonPad = MakePicture(device, l, "Textures/scorer/buttonX.tga", 1, 1, 0.06f, 0.06f);
    catchButtonKey = MakePicture(device, l, "Textures/scorer/shift.tga", 1, 1, 0.06f, 0.06f);
    useButtonPad = MakePicture(device, l, "Textures/scorer/buttonB.tga", 1, 1, 0, 0);
    useButtonKey = MakePicture(device, l, "Textures/scorer/alt.tga", 1, 1, 0, 0);
    // The rest depend on the screen's size and shape: made here, placed by PlaceHudPictures.
    portrait = MakePicture(device, l, "Textures/scorer/orrinface.tga", 0, 0, 0, 0);
    dynamiteIcon = MakePicture(device, l, "Textures/scorer/dyn.tga", 0, 0, 0, 0);
    lighterIcon = MakePicture(device, l, "Textures/scorer/lighter.tga", 0, 0, 0, 0);
    healthBarFrame = MakePicture(device, l, "Textures/scorer/black.bmp", 0, 0, 0, 0);
    healthBarFill = MakePicture(device, l, "Textures/scorer/green.bmp", 0, 0, 0, 0);
    for (int i = 0; i < LIFT_BUTTON_COUNT; ++i)
    {
        char texture[48];
        // The texture names count from 1 and the array from 0: liftButtons[0] gets liftpanel1.tga
        // and liftButtons[5] gets liftpanel6.tga.
        std::snprintf(texture, sizeof texture, "Textures/scorer/liftpanel%i.tga", i + 1);
        liftButtons[i] = MakePicture(device, l, texture, 0, 0, 0, 0);
    }
    newspaper = MakePicture(device, l, "Textures/common/newspaper.bmp", 0, 0, 0, 0);
    // Has to come last, since it places pictures through the pointers filled in above.
    PlaceHudPictures(W, H);
}

// One pass shows the wanted mesh and hides the others: index 2 leaves face2 alone visible. An
// index outside 0 to 3 hides all four.
void CPlayer::ShowFace(int index)
{
    if (!model)
        return;
    for (int i = 0; i < FACE_COUNT; ++i)
    {
        char mesh[16];
        std::snprintf(mesh, sizeof mesh, "face%i", i);
        model->SetMeshVisible(mesh, i == index);
    }
}

// SetMood(1, 3) shows face 1 with eyebrows 1 and sets the time to 3. SetMood(0, 3) changes the
// look but ignores the 3. A mood outside 0 to 3 keeps the look and sets just the time.
void CPlayer::SetMood(int nMood, float fSeconds)
{
    static constexpr int EYEBROWS[] = {0, 1, 0, 0};
    if (nMood >= 0 && nMood <= 3)
    {
        ShowEyebrows(EYEBROWS[nMood]);
        ShowFace(nMood);
        if (nMood == 0)
            return; // the mood time runs on
    }
    moodTime = fSeconds;
}

// Redraws while the draw equals the last face: after face 2, a draw of 2 is repeated and a
// following 0 is shown. The initial -1 matches no draw, so the first is accepted at once.
void CPlayer::PickRandomFace()
{
    int r = KvoRand() % FACE_COUNT;
    for (int i = 0; i < MAX_REDRAWS && r == m_lastFace; ++i)
        r = KvoRand() % FACE_COUNT;
    m_lastFace = r;
    ShowFace(r);
}

void CPlayer::PickRandomEyebrows()
{
    int r = KvoRand() % EYEBROWS_COUNT;
    // Two values can be refused here: after eyebrows 0, draws of 0 and 1 are repeated while 2 and
    // 3 pass.
    for (int i = 0; i < MAX_REDRAWS && (r == FROWN_EYEBROWS || r == m_lastEyebrows); ++i)
        r = KvoRand() % EYEBROWS_COUNT;
    m_lastEyebrows = r;
    ShowEyebrows(r);
}

void CPlayer::Blink()
{
    if (!model)
        return;
    // Both eyes get the same material and duration so that they close and open together.
    model->SetMeshMaterial(blinkMaterial, "eyeL", BLINK_SECONDS);
    model->SetMeshMaterial(blinkMaterial, "eyeR", BLINK_SECONDS);
}

void CPlayer::RestoreSpawnState()
{
    SetHeldItem("");
    // "relax" is set only if it exists and is not already current, so a player at rest does not
    // have the action set again.
    if (actions && actions->owner)
        if (CAction* pRelax = actions->GetAction("relax"); pRelax && actions->current != pRelax)
            actions->SetAction(pRelax);
}

// The pushing entity plays no part. The scripted hold is tested first and overrules the action;
// without a current action he can be pushed, otherwise the action's own flag decides.
bool CPlayer::IsPushableBy(CBaseEntity* pEntity)
{
    // A sequence holding the player keeps him in place.
    if (scriptedEngagement != 0)
        return false;
    if (!actions || !actions->current)
        return true;
    return actions->current->pushable;
}

void CPlayer::Activate()
{
    AddToScene();
    // The lift panel opens on the floor he is on.
    if (CScenario* pFloor = CGameWorld::GetInstance()->currentScenario)
        selectedFloor = pFloor->floorIndex;
}
