/*
 * The line a character says: starting, stopping and timing it, the face and nod that go with
 * it, and the speech bubble over the speaker's head. Scripted sequences chain their dialogue
 * through the lines' end callbacks, so every line that ends runs its callback exactly once,
 * and a line that is stopped deletes it unrun.
 */
#include "V7R/IModel.h"
#include "V7R/IRenderDevice.h"
#include "V7R/STInputState.h"
#include "gui/GUIButton.h"
#include "entities/ActionController.h"
#include "entities/CharacterEntity.h"
#include "shared/Functor.h"
#include "shared/KvoList.h"
#include "shared/Timer.h"
#include "shared/maths/MathHelpers.h"
#include "story/GameStateManager.h"
#include "story/TimeLineManager.h"
#include "world/GameWorld.h"

#include <algorithm>

namespace
{
// Seconds per byte of text by the text-speed option (slow, normal, fast).
constexpr float SECONDS_PER_BYTE_SLOW = 0.12f;
constexpr float SECONDS_PER_BYTE_NORMAL = 0.08f;
constexpr float SECONDS_PER_BYTE_FAST = 0.06f;
constexpr float MIN_LINE_SECONDS = 1.0f;

// Holding A speeds a line up by 1 + SPEED_UP_GAIN x the seconds it has been held.
constexpr float SPEED_UP_GAIN = 3.0f;
constexpr const char* SPEED_UP_HINT = "Hold  |A|  to |speed up| conversations.";
constexpr float SPEED_UP_HINT_SECONDS = 5.0f;

// Face and nod timing, seconds; nod pitch in radians.
constexpr float FIRST_FACE_MIN = 0.1f;
constexpr float FIRST_FACE_MAX = 0.25f;
constexpr float EYEBROWS_MIN = 0.1f;
constexpr float EYEBROWS_MAX = 0.5f;
constexpr float FACE_MIN = 0.08f;
constexpr float FACE_MAX = 0.12f;
constexpr float NOD_MIN = 0.25f;
constexpr float NOD_MAX = 0.5f;
constexpr float NOD_PITCH = 0.08f;
// The head holds still over the last half second of a line.
constexpr float NOD_STILL_SECONDS = 0.5f;
constexpr float SPINE_RETURN_RATE = 4.0f;
constexpr float NOD_RATE = 10.0f;

// The bubble, in screen fractions unless pixels are said.
constexpr float BUBBLE_HEIGHT_ABOVE_MODEL = 40.0f; // world units
constexpr float CHARACTER_WIDTH = 0.04f;           // per byte, at 256 pixels of screen width
constexpr float CHARACTER_WIDTH_SCREEN = 256.0f;
constexpr float MARGIN_PIXELS = 16.0f;
constexpr float BUBBLE_ALPHA = 0.6f;
constexpr float TEXT_ALPHA = 0.9f;
constexpr float TEXT_GREY = 0.1f;
constexpr float OUTLINE_ALPHA = 0.1f;
constexpr int BUBBLE_FONT = 0;
// While the player watches the surveillance cameras his lines sit near the top of the screen.
constexpr float CAMERA_VIEW_ANCHOR_X = 0.5f;
constexpr float CAMERA_VIEW_ANCHOR_Y = 0.2f;

// The adaptable text size picks by screen width.
constexpr float SMALL_SCREEN_WIDTH = 1000.0f;
constexpr float MEDIUM_SCREEN_WIDTH = 1300.0f;

struct STTextSize
{
    float scale;
    float lineHeightPixels;
};
// Text-size modes 1 (small), 2 (normal) and 3 (big); other values are small.
constexpr STTextSize TEXT_SIZES[] = {{0.95f, 15.0f}, {1.05f, 17.5f}, {1.15f, 19.0f}};
constexpr int TEXT_SIZE_ADAPTABLE = 0;
constexpr int TEXT_SIZE_SMALL = 1;
constexpr int TEXT_SIZE_NORMAL = 2;
constexpr int TEXT_SIZE_BIG = 3;

float SecondsPerByte(int textSpeed)
{
    switch (textSpeed)
    {
    case 0:
        return SECONDS_PER_BYTE_SLOW;
    case 2:
        return SECONDS_PER_BYTE_FAST;
    default:
        return SECONDS_PER_BYTE_NORMAL;
    }
}

int ResolveTextSize(int option, float screenWidth)
{
    if (option != TEXT_SIZE_ADAPTABLE)
        return option;
    if (screenWidth < SMALL_SCREEN_WIDTH)
        return TEXT_SIZE_SMALL;
    return screenWidth < MEDIUM_SCREEN_WIDTH ? TEXT_SIZE_NORMAL : TEXT_SIZE_BIG;
}

// Counts a timer down to 0; a negative timer is off.
void CountDown(float& timer, float dt)
{
    if (timer >= 0.0f)
        timer = std::max(0.0f, timer - dt);
}

// Runs and deletes a taken-out callback.
void RunOnce(IFunctor* pCallback)
{
    if (!pCallback)
        return;
    pCallback->Call();
    delete pCallback;
}

void PlaceButton(CGUIButton* pButton, float x, float y, float width, float height)
{
    const CVector3D position(x, 0.0f, y);
    pButton->SetPosition(&position);
    pButton->m_vSize = CVector3D(width, 0.0f, height);
    pButton->m_fAlpha = BUBBLE_ALPHA;
    pButton->m_fAlphaTarget = BUBBLE_ALPHA;
    pButton->Render();
}
} // namespace

STSpeech::~STSpeech()
{
    delete onEnd;
}

void STSpeech::Reset()
{
    text = "";
    speedUpTime = 0.0f;
    timeLeft = 0.0f;
    eyebrowTime = 0.0f;
    faceTime = 0.0f;
    nodTime = 0.0f;
    nodPitch = 0.0f;
    nodTarget = 0.0f;
    bubbleOffsetX = 0.0f;
    bubbleOffsetY = 0.0f;
    hideBubble = false;
    listener = "";
    onEnd = nullptr;
}

void CCharacterEntity::Say(const CKvoString& text, const CKvoString& listener, IFunctor* pOnEnd,
                           bool bHideBubble, float fOffsetX, float fOffsetY)
{
    // An unfinished line's callback still runs, before the new line is stored.
    IFunctor* pPrevious = speech.onEnd;
    speech.onEnd = nullptr;
    RunOnce(pPrevious);
    // That callback may have started a line of its own on this speaker; this line replaces
    // it, and its callback goes unrun rather than leaked.
    delete speech.onEnd;
    speech.onEnd = nullptr;

    speech.text = text;
    const int nBytes = text.GetLength();
    speech.timeLeft =
        std::max(MIN_LINE_SECONDS,
                 float(nBytes) * SecondsPerByte(CGameWorld::GetInstance()->options.textSpeed));
    speech.eyebrowTime = RandomFloat(FIRST_FACE_MIN, FIRST_FACE_MAX);
    speech.faceTime = RandomFloat(FIRST_FACE_MIN, FIRST_FACE_MAX);
    speech.onEnd = pOnEnd;
    speech.hideBubble = bHideBubble;
    speech.listener = listener;
    speech.bubbleOffsetX = fOffsetX;
    speech.bubbleOffsetY = fOffsetY;
}

void CCharacterEntity::StopTalking()
{
    IFunctor* pOnEnd = speech.onEnd;
    speech.Reset();
    delete pOnEnd;
    if (model)
    {
        const CVector3D vNeck(0.0f, neckYaw, 0.0f);
        model->SetBoneRotation("neck", &vNeck);
    }
}

void CCharacterEntity::EndLine()
{
    // The record is silent before the callback runs, so the callback may start the next line.
    IFunctor* pOnEnd = speech.onEnd;
    speech.Reset();
    RunOnce(pOnEnd);
    if (model)
    {
        const CVector3D vNeck(0.0f, neckYaw, 0.0f);
        model->SetBoneRotation("neck", &vNeck);
    }
}

float CCharacterEntity::ReadSpeedUp(float dt)
{
    CTimeLineManager* pTimeLines = CTimeLineManager::GetInstance();
    if (!pTimeLines->GetCurrent() || !device)
        return 1.0f;
    const STPlayerInput& pad = device->GetInputState()->players[0];
    CGameWorld* pWorld = CGameWorld::GetInstance();
    CGameStateManager* pState = CGameStateManager::GetInstance();
    if (pad.pressed[PAD_BUTTON_A] && !pWorld->IsHintVisible() && !pState->m_speedUpHintShown &&
        pWorld->GetPlayerEntity())
    {
        // The repair mini-game takes A for itself.
        CActionController* pActions = pWorld->GetPlayerEntity()->actions;
        if (!pActions || !pActions->IsPlayingLike("repair"))
        {
            pWorld->ShowHint(SPEED_UP_HINT, SPEED_UP_HINT_SECONDS);
            pState->m_speedUpHintShown = true;
        }
    }
    if (!pad.held[PAD_BUTTON_A])
        return 1.0f;
    speech.speedUpTime += dt;
    return 1.0f + SPEED_UP_GAIN * speech.speedUpTime;
}

void CCharacterEntity::UpdateDialogue()
{
    if (speech.timeLeft == 0.0f || speech.text.GetLength() == 0)
    {
        speech.timeLeft = 0.0f;
        // A line without text ends at once; its callback must still run, or a sequence
        // chained through it would wait for ever.
        if (speech.onEnd)
            EndLine();
        return;
    }

    const float dt = CTimer::GetInstance().GetDelta();
    const float fSpeed = ReadSpeedUp(dt);
    if (speech.timeLeft >= 0.0f)
        speech.timeLeft = std::max(0.0f, speech.timeLeft - fSpeed * dt);
    if (speech.timeLeft == 0.0f)
    {
        EndLine();
        return;
    }

    CountDown(speech.eyebrowTime, dt);
    CountDown(speech.faceTime, dt);
    CountDown(speech.nodTime, dt);
    if (speech.eyebrowTime == 0.0f)
    {
        speech.eyebrowTime = RandomFloat(EYEBROWS_MIN, EYEBROWS_MAX);
        PickRandomEyebrows();
    }
    if (speech.faceTime == 0.0f)
    {
        speech.faceTime = RandomFloat(FACE_MIN, FACE_MAX);
        PickRandomFace();
    }
    if (speech.nodTime == 0.0f)
    {
        speech.nodTarget =
            speech.timeLeft < NOD_STILL_SECONDS ? 0.0f : RandomFloat(-NOD_PITCH, NOD_PITCH);
        speech.nodTime = RandomFloat(NOD_MIN, NOD_MAX);
    }

    spineYawTarget = 0.0f;
    spineYaw = Lerp(spineYaw, 0.0f, SPINE_RETURN_RATE * dt);
    speech.nodPitch = Lerp(speech.nodPitch, speech.nodTarget, NOD_RATE * dt);
    if (model)
    {
        const CVector3D vSpine(0.0f, spineYaw, 0.0f);
        model->SetBoneRotation("spine", &vSpine);
        const CVector3D vNeck(speech.nodPitch, neckYaw, 0.0f);
        model->SetBoneRotation("neck", &vNeck);
    }

    if (!speech.hideBubble)
        DrawSpeechBubble();
}

bool CCharacterEntity::GetScreenSize(float& W, float& H) const
{
    W = H = 0.0f;
    if (!device)
        return false;
    device->GetScreenSizeF(&W, &H);
    return W > 0.0f && H > 0.0f;
}

void CCharacterEntity::DrawSpeechBubble()
{
    float W = 0.0f, H = 0.0f;
    if (!GetScreenSize(W, H))
        return;

    const int nMode = ResolveTextSize(CGameWorld::GetInstance()->options.textSize, W);
    const STTextSize& size =
        nMode >= TEXT_SIZE_SMALL && nMode <= TEXT_SIZE_BIG ? TEXT_SIZES[nMode - 1] : TEXT_SIZES[0];
    const float scale = size.scale;
    const float lineHeight = size.lineHeightPixels / H;
    const float byteWidth = CHARACTER_WIDTH * (CHARACTER_WIDTH_SCREEN / W) * scale;

    CKvoList<CKvoString> lines;
    CKvoString::Split(speech.text.GetText(), "|", lines);
    int nLongest = 0;
    for (auto* p = lines.GetHead(); p; p = p->next)
        nLongest = std::max(nLongest, p->value.GetLength());

    float ax = 0.0f, ay = 0.0f;
    const bool bCentred = CentresSpeechBubble();
    if (bCentred)
    {
        ax = CAMERA_VIEW_ANCHOR_X;
        ay = CAMERA_VIEW_ANCHOR_Y;
    }
    else
    {
        const CVector3D head = renderedPosition + CVector3D(0.0f, BUBBLE_HEIGHT_ABOVE_MODEL, 0.0f);
        int pixel[2] = {0, 0};
        device->WorldToScreen(&head, pixel);
        ax = float(pixel[0]) / W + speech.bubbleOffsetX;
        ay = float(pixel[1]) / H + speech.bubbleOffsetY;
    }

    // The text box, kept 16 pixels inside the screen.
    const float w = float(nLongest) * byteWidth;
    const float h = float(lines.GetCount()) * lineHeight;
    const float left = ax - w / 2.0f;
    float top = ay - h;
    const float mx = MARGIN_PIXELS / W;
    const float my = MARGIN_PIXELS / H;
    float sx = 0.0f, sy = 0.0f;
    if (left < mx)
        sx = mx - left;
    else if (left + w > 1.0f - mx)
        sx = (1.0f - mx) - (left + w);
    if (top < my)
        sy = my - top;
    else if (top + h > 1.0f - my)
        top = (1.0f - my) - h;

    if (bubbleBackground)
        PlaceButton(bubbleBackground, left + sx - mx / 2.0f, top + sy - my / 2.0f, w + mx, h + my);
    // The arrow points at the speaker: it stays under the anchor and is left out near the
    // screen's edges rather than following the box's shift.
    if (bubbleArrow && !bCentred && model && model->IsInFrustum())
    {
        const float x = ax - 2.0f * mx;
        if (x > 2.0f * mx && x < 1.0f - 2.0f * mx)
            PlaceButton(bubbleArrow, x, top + sy + h + my / 2.0f, mx, my);
    }

    const bool bOutlined = nMode == TEXT_SIZE_NORMAL || nMode == TEXT_SIZE_BIG;
    int i = 0;
    for (auto* p = lines.GetHead(); p; p = p->next, ++i)
    {
        const char* pszLine = p->value.GetText() ? p->value.GetText() : "";
        const float lw = float(p->value.GetLength()) * byteWidth;
        const float x = ax - lw / 2.0f + sx;
        const float y = top + sy + float(i) * lineHeight;
        if (bOutlined)
        {
            const float outline[4][2] = {
                {x + 1.0f / W, y}, {x - 1.0f / W, y}, {x, y + 1.0f / H}, {x, y - 1.0f / H}};
            for (const auto& at : outline)
                device->PrintTextScaled(BUBBLE_FONT, at[0], at[1], 0.0f, 0.0f, 0.0f, OUTLINE_ALPHA,
                                        scale, "%s", pszLine);
        }
        device->PrintTextScaled(BUBBLE_FONT, x, y, TEXT_GREY, TEXT_GREY, TEXT_GREY, TEXT_ALPHA,
                                scale, "%s", pszLine);
    }
}
