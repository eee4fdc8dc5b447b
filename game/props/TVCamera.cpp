/*
 * CTVCamera: storing a camera, and what looking through it does: the blinking caption, the
 * player's comment on the first view of a floor, the hint on the very first view and the
 * story event of spotting Mr. Dick.
 */
#include "props/TVCamera.h"

#include "V7R/IModel.h"
#include "V7R/IRenderDevice.h"
#include "ai/core/AIBase.h"
#include "entities/BaseEntity.h"
#include "gui/GUIButton.h"
#include "player/Player.h"
#include "story/GameStateManager.h"
#include "world/GameWorld.h"
#include "floor/Scenario.h"

#include <cmath>
#include <cstring>
#include "story/StoryStates.h"
#include "floor/FloorFiles.h"

namespace
{
// Looks up a camera's caption and spoken comment by floor file, draws the caption with its
// blinking cursor, and fires story reactions once while the view runs. Set stores the camera and,
// for one floor, makes the marker button. ShowFloor either fades in on the floor or requests it.
// UpdateView then runs each frame and calls UpdateMarker when Mr. Dick is in the picture. Two
// clocks drive the blinking: viewTime for the whole view, effectTime for the time he is visible.
// The story manager's flags keep comments and the sighting from repeating.
struct STCameraRow
{
    // Index given to FloorFileName. The captions number floors differently: index 2 reads FLOOR
    // 01, and index 5, the marker's floor, reads FLOOR 04.
    int floor;
    const char* caption;
    const char* comment; // null: none
};
// The opening sentence of the basement row's comment, used alone once the story is past the server
// hack and the talk of unsealing doors no longer fits.
constexpr const char* BASEMENT_COMMENT_SHORT = "Mmmmh... this is the main computer.";
const STCameraRow CAMERA_ROWS[] = {
    {0, "BASEMENT CAMERA",
     "Mmmmh... this is the main computer.|I must access it to unseal the exit doors!"},
    {1, "GROUND FLOOR CAMERA", nullptr},
    {2, "FLOOR 01 CAMERA", "This is my desk!|Damn! Did I have a camera behind me?"},
    {3, "FLOOR 02 CAMERA", "What a mess..."},
    {4, "FLOOR 03 CAMERA", "Zombies everywhere..."},
    {5, "FLOOR 04 CAMERA", nullptr},
    {6, "FLOOR 05 CAMERA", "Mr. Dick had a camera in the toilet?!"},
};
constexpr int CAPTION_FONT = 1;
constexpr float CAPTION_SCALE = 1.5f;
constexpr float CAPTION_ALPHA = 0.8f;
// In pixels; UpdateView divides it by the screen size, because text is placed in fractions of the
// screen.
constexpr float CAPTION_MARGIN = 32.0f;
// One full blink: the cursor shows for the first 0.125 seconds and is gone for the next 0.125.
constexpr float CURSOR_PERIOD = 0.25f;
constexpr float COMMENT_DELAY = 0.5f;
constexpr float HINT_SECONDS = 10.0f;
constexpr const char* FIRST_VIEW_HINT = "Press  |A|  to |change camera| or  |B|  to |exit|.";
// Story states the cameras read.
constexpr int CHECKPOINT_FLOOR = 3;
const CVector3D CHECKPOINT_AFTER_SPOTTING(-238.0f, 0.0f, 150.0f);
const CVector3D DICK_WALKS_OFF(50.0f, 0.0f, -50.0f);
constexpr const char* SPOTTED_LINE = "Mr. Dick is on the 4th floor!";
constexpr float FADE_IN_SECONDS = 0.5f;
// The marker over Mr. Dick on the one camera that can see him.
constexpr int MARKER_FLOOR = 5;
constexpr const char* MARKER_IMAGE = "Textures/scorer/marker.tga";
constexpr const char* MARKER_BONE = "head";
constexpr float MARKER_WIDTH = 0.1f;
constexpr float MARKER_ALPHA = 0.5f;
constexpr float MARKER_RAISE = 5.0f;
constexpr float MARKER_PERIOD = 0.5f;
// Too near the screen's edge the marker would stick out of the picture.
constexpr float MARKER_EDGE = 0.05f;

// Matches on the file name. A floor without a row gives null, and the view then has neither
// caption nor comment.
const STCameraRow* RowOf(const CKvoString& floorFile)
{
    for (const STCameraRow& row : CAMERA_ROWS)
        if (floorFile == FloorFileName(row.floor))
            return &row;
    return nullptr;
}
} // namespace

void CTVCamera::Set(const char* pszFloorFile, const CVector3D& cameraPosition,
                    const CVector3D& target)
{
    floorFile = pszFloorFile;
    position = cameraPosition;
    lookAt = target;
    IRenderDevice* device = CGameWorld::GetInstance()->renderDevice;
    // An existing button is kept, so a repeated call does not create a second one.
    if (marker || !device || !(floorFile == FloorFileName(MARKER_FLOOR)))
        return;
    float width = 0.0f, height = 0.0f;
    device->GetScreenSizeF(&width, &height);
    const float aspect = height > 0.0f ? width / height : 1.0f;
    // Sizes are fractions of the screen, so the height is scaled by the aspect ratio to look
    // square. At 1920 x 1080 the width 0.1 is 192 pixels and the height 0.178 is also 192.
    marker = new CGUIButton(device, 0.0f, 0.0f, MARKER_WIDTH, MARKER_WIDTH * aspect);
    marker->SetImage(MARKER_IMAGE);
    marker->m_fAlpha = marker->m_fAlphaTarget = MARKER_ALPHA;
    marker->ApplyAlpha();
}

// Reads pDick and its model without checking them; UpdateView calls it only after testing both.
void CTVCamera::UpdateMarker(CBaseEntity* pDick)
{
    if (!marker)
        return;
    // Shown in the first half of each period. effectTime starts at 0, so the marker is lit at the
    // moment he first appears.
    if (std::fmod(effectTime, MARKER_PERIOD) >= MARKER_PERIOD / 2.0f)
    {
        marker->SetVisible(false);
        return;
    }
    IRenderDevice* device = CGameWorld::GetInstance()->renderDevice;
    float width = 0.0f, height = 0.0f;
    if (device)
        device->GetScreenSizeF(&width, &height);
    if (width <= 0.0f || height <= 0.0f)
        return;
    // The raise is added in model space, before the transform, so it follows the model's own up
    // axis.
    CVector3D head;
    pDick->model->GetBonePosition(&head, MARKER_BONE);
    head.y += MARKER_RAISE;
    CVector3D overHead;
    pDick->LocalToWorld(overHead, head);
    int pixel[2] = {0, 0};
    device->WorldToScreen(&overHead, pixel);
    const float x = static_cast<float>(pixel[0]) / width;
    const float y = static_cast<float>(pixel[1]) / height;
    const auto inside = [](float f) { return f > MARKER_EDGE && f < 1.0f - MARKER_EDGE; };
    // Seen from behind he is not marked.
    if (pDick->renderedFacing.z >= 0.0f || !inside(x) || !inside(y))
        return;
    // Moves from the centre to the top left corner: a head at x = 0.5 with width 0.1 puts the
    // corner at 0.45. The button's vertical size is in z, not y.
    const CVector3D corner(x - marker->m_vSize.x / 2.0f, 0.0f, y - marker->m_vSize.z / 2.0f);
    marker->SetPosition(&corner);
    marker->SetVisible(true);
    marker->Render();
}

void CTVCamera::UpdateView(float dt)
{
    CGameWorld* world = CGameWorld::GetInstance();
    CPlayer* player = world->player;
    if (!player)
        return;
    const STCameraRow* row = RowOf(floorFile);
    IRenderDevice* device = world->renderDevice;
    if (row && device)
    {
        CKvoString caption = row->caption;
        if (std::fmod(viewTime, CURSOR_PERIOD) < CURSOR_PERIOD / 2.0f)
            caption += "_";
        float width = 0.0f, height = 0.0f;
        device->GetScreenSizeF(&width, &height);
        if (width > 0.0f && height > 0.0f)
        {
            const float x = CAPTION_MARGIN / width, y = CAPTION_MARGIN / height;
            const float px = 1.0f / width, py = 1.0f / height;
            // Four black copies, each one pixel off to a side, outline the green text drawn last
            // over them, so it stays readable on bright pictures.
            const float shadows[][2] = {{-px, 0.0f}, {px, 0.0f}, {0.0f, -py}, {0.0f, py}};
            for (const auto& d : shadows)
                device->PrintTextScaled(CAPTION_FONT, x + d[0], y + d[1], 0.0f, 0.0f, 0.0f,
                                        CAPTION_ALPHA, CAPTION_SCALE, "%s", caption.GetText());
            device->PrintTextScaled(CAPTION_FONT, x, y, 0.0f, 1.0f, 0.0f, CAPTION_ALPHA,
                                    CAPTION_SCALE, "%s", caption.GetText());
        }
    }
    CScenario* current = world->currentScenario;
    if (!current)
        return;
    CGameStateManager* story = CGameStateManager::GetInstance();
    const int floorNumber = current->floorIndex;
    // Guards the index into m_cameraCommentHeard, so it has to be tested before the array is read
    // with floorNumber.
    const bool numbered =
        floorNumber >= 0 && floorNumber < CGameStateManager::CAMERA_COMMENT_FLOORS;
    // viewTime is exactly 0 only until the first dt is added, so this test must stay above the
    // addition below.
    if (viewTime == 0.0f && floorNumber == 0 && !story->m_cameraCommentHeard[0])
        world->ShowHint(FIRST_VIEW_HINT, HINT_SECONDS);

    viewTime += dt;
    if (viewTime > COMMENT_DELAY && row && row->comment && numbered &&
        !story->m_cameraCommentHeard[floorNumber] && story->m_state < STORY_STATE_AFTER_FINALE)
    {
        // Marked before speaking, so the next frame does not start the same line again.
        story->m_cameraCommentHeard[floorNumber] = true;
        const bool shortened = floorNumber == 0 && story->m_state > STORY_STATE_HACK_SERVER;
        player->Say(shortened ? BASEMENT_COMMENT_SHORT : row->comment, "", nullptr, false, 0.0f,
                    0.0f);
    }

    CBaseEntity* dick = nullptr;
    if (auto* found = current->entitiesByName.Find("DICKZOMBIE"))
        dick = found->value;
    // The marker clock and the sighting both wait for this test; while he is out of the picture
    // effectTime stands still.
    if (!dick || !dick->model || !dick->model->IsInFrustum())
        return;
    UpdateMarker(dick);
    effectTime += dt;
    // The marker goes on blinking in later views; everything below happens once.
    if (story->m_dickSeenOnCamera)
        return;
    player->Say(SPOTTED_LINE, "", nullptr, false, 0.0f, 0.0f);
    if (dick->ai)
        dick->ai->GoToAndCallback(dick->position + DICK_WALKS_OFF, nullptr);
    // Set whatever the story state is, so a late first sighting is recorded even when the state is
    // left alone.
    story->m_dickSeenOnCamera = true;
    // A later first watch must not take the story back.
    if (story->m_state < STORY_STATE_ZOMBIE_DICK_LOCATED)
    {
        // The state changes before the checkpoint is saved, so the save is made with the story
        // already advanced. The checkpoint names its own floor because the current one is merely
        // being watched.
        story->SetState(STORY_STATE_ZOMBIE_DICK_LOCATED);
        story->SaveCheckpoint(&CHECKPOINT_AFTER_SPOTTING,
                              world->FindScenario(FloorFileName(CHECKPOINT_FLOOR).GetText()));
    }
}

// The picture comes up only on a floor that is already current. Otherwise this leaves a request
// and returns without a fade or the TV effect, so it has to be called again once that floor is
// current.
void CTVCamera::ShowFloor()
{
    CGameWorld* world = CGameWorld::GetInstance();
    CScenario* current = world->currentScenario;
    if (current && current->name == floorFile)
    {
        world->StartFade(1.0f, FADE_IN_SECONDS, true);
        if (world->renderDevice)
            world->renderDevice->EnableTVEffect(true);
        return;
    }
    world->nextFloorRequest = floorFile;
    world->floorChangeByLift = false;
}
