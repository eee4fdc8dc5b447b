// The repair mini-game and its prompts (see RepairGame.h).
#include "player/RepairGame.h"

#include "V7R/IRenderDevice.h"
#include "V7R/STInputState.h"
#include "gui/GUIButton.h"
#include "sound/SoundManager.h"
#include "shared/Random.h"

#include <algorithm>
#include <cmath>

namespace
{
// Row count of the table below; Start takes a random number modulo this, so the two must stay in
// step. The braces of each row hold one prompt per direction, and a row is played from left to
// right.
constexpr int PATTERN_COUNT = 4;
const int PATTERNS[PATTERN_COUNT][CRepairMiniGame::PROMPT_COUNT] = {
    {CMiniGameBase::DOWN, CMiniGameBase::RIGHT, CMiniGameBase::UP, CMiniGameBase::LEFT},
    {CMiniGameBase::UP, CMiniGameBase::DOWN, CMiniGameBase::LEFT, CMiniGameBase::RIGHT},
    {CMiniGameBase::DOWN, CMiniGameBase::UP, CMiniGameBase::RIGHT, CMiniGameBase::LEFT},
    {CMiniGameBase::DOWN, CMiniGameBase::LEFT, CMiniGameBase::RIGHT, CMiniGameBase::UP},
};

// By direction: the keyboard picture, the pad picture, the pad button, the screen anchor.
struct STDirection
{
    // Keyboard players see an arrow picture, pad players a face button; Setup picks one of the two
    // when the prompt is made.
    const char* keyboardPicture;
    const char* padPicture;
    int padButton;
    // Centre of the picture as a share of the screen: 0.5, 0.25 is the middle of the width, a
    // quarter along the height.
    float anchorX, anchorY;
};
// Indexed directly by EDirection, so the rows must stay in the order LEFT, UP, DOWN, RIGHT. Moving
// a row would pair a direction with another one's picture and button.
const STDirection DIRECTIONS[] = {
    {"Textures/scorer/left.tga", "Textures/scorer/buttonX.tga", PAD_BUTTON_X, 0.3f, 0.5f},
    {"Textures/scorer/up.tga", "Textures/scorer/buttonY.tga", PAD_BUTTON_Y, 0.5f, 0.25f},
    {"Textures/scorer/down.tga", "Textures/scorer/buttonA.tga", PAD_BUTTON_A, 0.5f, 0.75f},
    {"Textures/scorer/right.tga", "Textures/scorer/buttonB.tga", PAD_BUTTON_B, 0.7f, 0.5f},
};

// The main axis must pass this value while the other stays under STICK_OTHER_AXIS, so a diagonal
// push such as x 0.7, y 0.7 answers no prompt.
constexpr float STICK_PRESS = 0.5f;
constexpr float STICK_OTHER_AXIS = 0.1f;
constexpr float BUTTON_SIZE = 0.06f;
constexpr float PULSE = 0.005f;
constexpr float PULSE_RATE = 40.0f;
constexpr float DONE_SIZE = 0.24f;
constexpr float FADE_SPEED = 10.0f;
constexpr float ACTIVE_ALPHA = 0.8f;
// The growth after an answer counts as over once a frame changes the size by no more than this.
constexpr float SETTLED = 0.0001f;
const char* const DONE_SOUND = "gui_slide01";

// Used for the keyboard case of CheckInput, which reads the arrow directions from the left stick
// values. UP is positive y; an unknown direction never counts as pressed.
bool StickPressed(const STPlayerInput& pad, int direction)
{
    const float x = pad.leftStickX, y = pad.leftStickY;
    switch (direction)
    {
    case CMiniGameBase::LEFT:
        return x < -STICK_PRESS && std::fabs(y) < STICK_OTHER_AXIS;
    case CMiniGameBase::RIGHT:
        return x > STICK_PRESS && std::fabs(y) < STICK_OTHER_AXIS;
    case CMiniGameBase::UP:
        return y > STICK_PRESS && std::fabs(x) < STICK_OTHER_AXIS;
    case CMiniGameBase::DOWN:
        return y < -STICK_PRESS && std::fabs(x) < STICK_OTHER_AXIS;
    default:
        return false;
    }
}
} // namespace

CMiniGameBase::~CMiniGameBase()
{
    // The prompt made this picture in Setup and nothing else here deletes it; deleting null is
    // fine for a prompt that was never set up.
    delete button;
}

void CMiniGameBase::Setup(IRenderDevice* pDevice, int nDirection)
{
    device = pDevice;
    // The direction is an index into DIRECTIONS from here on, so a value outside 0 to 3 is pulled
    // to the nearest end instead of reading past the table.
    direction = std::clamp(nDirection, int(LEFT), int(RIGHT));
    requiredPresses = REQUIRED_PRESSES;
    presses = 0;
    timer = 0.0f;
    state = WAITING;
    // A second Setup on the same prompt would otherwise leak the earlier picture.
    delete button;
    button = new CGUIButton(device, 1.0f, 1.0f, 0.035f, 0.035f);
    const STDirection& d = DIRECTIONS[direction];
    const bool keyboard = device && device->IsKeyboardInUse();
    button->SetImage(keyboard ? d.keyboardPicture : d.padPicture);
    // The picture starts invisible, and UpdateButton raises the target once the prompt is active,
    // so it fades in.
    button->m_fAlpha = 0.0f;
    button->m_fAlphaTarget = 0.0f;
    button->m_vSize = CVector3D(BUTTON_SIZE, 0.0f, BUTTON_SIZE);
}

void CMiniGameBase::CheckInput()
{
    STInputState* pInput = device ? device->GetInputState() : nullptr;
    if (!pInput)
        return;
    const STPlayerInput& pad = pInput->players[0];
    bool pressed = false;
    // The two devices count differently: the keyboard is read as a held direction and its frame
    // input is then reset, while the pad counts a button's release, which comes once per push.
    if (device->IsKeyboardInUse())
    {
        pressed = StickPressed(pad, direction);
        // A held arrow key counts once.
        if (pressed)
            device->ResetFrameInput(true);
    }
    else
        pressed = pad.released[DIRECTIONS[direction].padButton] != 0;
    if (!pressed)
        return;
    // With five required, presses one to four only raise the counter. The fifth sets DONE, and
    // Update, which calls this first, draws the prompt as answered in the same frame.
    if (++presses >= requiredPresses)
    {
        CSoundManager::GetInstance()->Play2D(DONE_SOUND, 1.0f, false);
        state = DONE;
        correct = true;
    }
}

void CMiniGameBase::UpdateButton()
{
    if (!button)
        return;
    float W = 1.0f, H = 1.0f;
    if (device)
        device->GetScreenSizeF(&W, &H);
    // Height sizes are multiplied by this so the picture looks square: at 1920 by 1080 a width
    // share of 0.06 becomes a height share of about 0.107.
    const float aspect = H > 0.0f ? W / H : 1.0f;
    // The size swings between 0.055 and 0.065, about six times a second.
    float size = BUTTON_SIZE + PULSE * std::sin(timer * PULSE_RATE);
    if (state == DONE)
    {
        button->m_fAlphaTarget = 0.0f;
        button->m_fFadeSpeed = FADE_SPEED;
        const float current = button->m_vSize.x;
        // The clamp keeps a long frame from overshooting: at 0.1 seconds or more the size lands on
        // its target. At 1/60 second k is about 0.167, so a size of 0.06 moves to 0.09 on the way
        // to 0.24.
        const float k = std::clamp(frameTime * 10.0f, 0.0f, 1.0f);
        size = (1.0f - k) * current + k * (correct ? DONE_SIZE : 0.0f);
        // The button's own stored size carries the animation from frame to frame. Once it stops
        // changing, the prompt is finished; this frame still draws it, and Update then leaves it
        // alone.
        if (std::fabs(size - current) <= SETTLED)
            state = FINISHED;
    }
    else if (state == ACTIVE)
    {
        button->m_fAlphaTarget = ACTIVE_ALPHA;
        button->m_fFadeSpeed = FADE_SPEED;
    }
    button->m_vSize = CVector3D(size, 0.0f, size * aspect);
    const STDirection& d = DIRECTIONS[direction];
    // Half the size is taken off both ways, so the picture stays centred on its anchor while it
    // pulses and grows.
    const CVector3D at(d.anchorX - size / 2.0f, 0.0f, d.anchorY - size * aspect / 2.0f);
    button->SetPosition(&at);
    button->Render();
}

CRepairMiniGame::~CRepairMiniGame()
{
    ClearPrompts();
    delete callback;
}

void CRepairMiniGame::Start()
{
    // Starting again in the middle of a game drops the old prompts first, so the list holds just
    // the new four.
    ClearPrompts();
    for (int direction : PATTERNS[KvoRand() % PATTERN_COUNT])
    {
        auto* pPrompt = new CMiniGameBase;
        pPrompt->Setup(device, direction);
        prompts.PushBack(pPrompt);
    }
    countdown = COUNTDOWN_SECONDS;
    state = COUNTDOWN;
}

void CRepairMiniGame::SetCallback(IParamFunctor<ERepairMiniGameResult>* pCallback)
{
    // Passing the callback already held must not delete it, since it is stored again right below.
    if (callback != pCallback)
        delete callback;
    callback = pCallback;
}

void CRepairMiniGame::ClearPrompts()
{
    // The list holds plain pointers, so the prompts go first, each taking its picture along, and
    // Clear then drops the entries. Update copes with the emptied list in both the countdown and
    // the running state.
    for (auto* pNode = prompts.GetHead(); pNode; pNode = pNode->next)
        delete pNode->value;
    prompts.Clear();
}

void CRepairMiniGame::Update(float dt)
{
    if (state == COUNTDOWN)
    {
        // Clamping at exactly zero is what makes the equality test below dependable.
        if (countdown >= 0.0f)
            countdown = std::max(0.0f, countdown - dt);
        if (countdown == 0.0f)
        {
            // An abandoned game has no first prompt to show: it ends without a result.
            if (!prompts.GetHead())
            {
                state = FINISHED;
                return;
            }
            prompts.GetHead()->value->state = CMiniGameBase::ACTIVE;
            state = RUNNING;
        }
        // The first prompt was only switched on here; its input is read from the next Update on.
        return;
    }
    if (state != RUNNING)
        return;
    if (!prompts.GetHead())
    {
        // Abandoned while running: nothing was answered, so nothing is reported.
        state = FINISHED;
        return;
    }
    int finished = 0, correct = 0;
    // The order of the steps matters: input first, then drawing with the state it produced, then
    // opening the next prompt. As the loop goes on to that next prompt, it is already handled in
    // this same pass, while the answered one is still fading.
    for (auto* pNode = prompts.GetHead(); pNode; pNode = pNode->next)
    {
        CMiniGameBase* pPrompt = pNode->value;
        pPrompt->frameTime = dt;
        if (pPrompt->state == CMiniGameBase::ACTIVE)
            pPrompt->CheckInput();
        if (pPrompt->state == CMiniGameBase::ACTIVE || pPrompt->state == CMiniGameBase::DONE)
        {
            pPrompt->UpdateButton();
            pPrompt->timer += dt;
        }
        if (pPrompt->state == CMiniGameBase::DONE && pNode->next &&
            pNode->next->value->state == CMiniGameBase::WAITING)
            pNode->next->value->state = CMiniGameBase::ACTIVE;
        if (pPrompt->state == CMiniGameBase::FINISHED)
        {
            ++finished;
            if (pPrompt->correct)
                ++correct;
        }
    }
    // The counts are taken afresh each frame, so the game ends in the first frame that finds all
    // prompts finished. The list is not empty here, so the division below has a divisor above
    // zero.
    if (finished != prompts.GetCount())
        return;
    state = FINISHED;
    const float share = float(correct) / float(finished);
    // With four prompts, none correct gives 0 and Failed, one gives 0.25 and Poor, two or three
    // give 0.5 or 0.75 and Good, and four give 1 and Perfect.
    if (share < 0.2f)
        result = ERepairMiniGameResult::Failed;
    else if (share <= 0.4f)
        result = ERepairMiniGameResult::Poor;
    else if (share < 1.0f)
        result = ERepairMiniGameResult::Good;
    else
        result = ERepairMiniGameResult::Perfect;
    // Invoked last, after state and result are set, so a callback that calls Start does not have
    // its new countdown overwritten.
    if (callback)
        callback->Invoke(result);
}
