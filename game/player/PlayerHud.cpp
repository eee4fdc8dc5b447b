// The player's head-up display: the fades of its pictures, the health bar, the use prompt over
// the object in reach, the lift panel and the layout for a screen size (see Player.h). The
// pictures are queued for the frame's 2D pass while the player updates.
#include "player/Player.h"

#include "V7R/IRenderDevice.h"
#include "gui/GUIButton.h"
#include "entities/ActionController.h"
#include "entities/SyncedAction.h"
#include "shared/maths/MathHelpers.h"
#include "story/GameStateManager.h"
#include "story/TimeLine.h"
#include "story/TimeLineManager.h"

#include <algorithm>
#include <limits>

namespace
{
// The health bar's fill is scaled by this, not by the maximum health.
constexpr float HEALTH_BAR_SCALE = 200.0f;
constexpr float PROMPT_SIZE = 0.03f;
constexpr float NO_POINT = std::numeric_limits<float>::max();

void FadeTo(CGUIButton* pButton, float alpha, float speed)
{
    if (!pButton)
        return;
    pButton->m_fAlphaTarget = alpha;
    pButton->m_fFadeSpeed = speed;
}

void RenderPicture(CGUIButton* pButton)
{
    if (pButton)
        pButton->Render();
}

void Place(CGUIButton* pButton, float x, float y, float w, float h)
{
    if (!pButton)
        return;
    const CVector3D at(x, 0.0f, y);
    pButton->SetPosition(&at);
    pButton->m_vSize = CVector3D(w, 0.0f, h);
}

bool CurrentIs(const CActionController* pActions, const char* name)
{
    return pActions && pActions->current && pActions->current->name == name;
}

bool CurrentContains(const CActionController* pActions, const char* text)
{
    return pActions && pActions->IsPlayingLike(text);
}
} // namespace

void CPlayer::UpdateHud()
{
    if (watchingCameras)
        return;
    UpdateScreenBloodSplats();
    if (!scriptedEngagement && !CGameStateManager::GetInstance()->m_powerOff)
        UpdateCatchPrompt();
    if (!liftPanelOpen && !readingNewspaper)
        UpdateUsePrompt();

    if (selectedFloor >= 1 && selectedFloor <= LIFT_BUTTON_COUNT)
    {
        CGUIButton* pSelected = liftButtons[selectedFloor - 1];
        FadeTo(pSelected, liftPanelOpen ? 0.85f : 0.0f, liftPanelOpen ? 5.0f : 10.0f);
        RenderPicture(pSelected);
    }
    FadeTo(newspaper, readingNewspaper ? 0.9f : 0.0f, readingNewspaper ? 5.0f : 10.0f);

    const CTimeLine* pTimeLine = CTimeLineManager::GetInstance()->GetCurrent();
    const bool hide = (pTimeLine && pTimeLine->m_hideHud) || catchActive != 0 ||
                      (syncedAction && syncedAction->active);
    const CGameStateManager* pStory = CGameStateManager::GetInstance();
    FadeTo(healthBarFrame, hide ? 0.0f : 0.5f, 5.0f);
    FadeTo(healthBarFill, hide ? 0.0f : 0.8f, 5.0f);
    FadeTo(portrait, hide ? 0.0f : 0.9f, 5.0f);
    FadeTo(dynamiteIcon, !hide && pStory->m_dynamitePicked ? 0.8f : 0.0f, 5.0f);
    FadeTo(lighterIcon, !hide && pStory->m_mikeMet ? 0.8f : 0.0f, 5.0f);

    if (healthBarFill && healthBarFrame && device)
    {
        float W = 0.0f, H = 0.0f;
        device->GetScreenSizeF(&W, &H);
        const float pixel = W > 0.0f ? 1.0f / W : 0.0f;
        const float k = std::clamp(frameTime * 5.0f, 0.0f, 1.0f);
        const float target =
            (health / HEALTH_BAR_SCALE) * (healthBarFrame->m_vSize.x - 2.0f * pixel);
        healthBarFill->m_vSize.x = k * target + (1.0f - k) * healthBarFill->m_vSize.x;
    }

    RenderPicture(portrait);
    RenderPicture(healthBarFrame);
    RenderPicture(healthBarFill);
    if (pStory->m_state <= STORY_STATE_BRAD_ZOMBIE)
    {
        RenderPicture(dynamiteIcon);
        RenderPicture(lighterIcon);
    }
    RenderPicture(newspaper);
    DrawFollowerMarkers();
}

void CPlayer::UpdateUsePrompt()
{
    if (!device)
        return;
    CGUIButton* pPrompt = device->IsKeyboardInUse() ? useButtonKey : useButtonPad;
    float W = 0.0f, H = 0.0f;
    if (!pPrompt || !GetScreenSize(W, H))
        return;
    const float aspect = W / H;

    CBaseEntity* pTarget = GetTarget();
    if (!pTarget || pTarget->floor != floor || (syncedAction && syncedAction->active))
    {
        // It fades where it was: the stored point is projected again, the size kept.
        FadeTo(pPrompt, 0.0f, 10.0f);
    }
    else
    {
        float sizeTarget = PROMPT_SIZE;
        if (CurrentContains(actions, "interact") || CurrentIs(actions, "usemachine") ||
            CurrentIs(actions, "usedickhead") || CurrentContains(actions, "jumptoarnold"))
        {
            FadeTo(pPrompt, 0.0f, 10.0f);
            sizeTarget = 0.0f;
        }
        else
        {
            FadeTo(pPrompt, 0.8f, 5.0f);
        }
        const float s = Lerp(pPrompt->m_vSize.x, sizeTarget, frameTime * 10.0f);
        pPrompt->m_vSize = CVector3D(s, 0.0f, s * aspect);
        pTarget->LocalToWorld(promptWorldPoint, promptAnchor);
    }
    // A prompt that never had a target has no place yet; it is invisible then.
    if (promptWorldPoint.x == NO_POINT)
        return;
    int pixels[2] = {0, 0};
    device->WorldToScreen(&promptWorldPoint, pixels);
    const CVector3D at(static_cast<float>(pixels[0]) / W - pPrompt->m_vSize.x / 2.0f, 0.0f,
                       static_cast<float>(pixels[1]) / H - pPrompt->m_vSize.z / 2.0f);
    pPrompt->SetPosition(&at);
    pPrompt->Render();
}

void CPlayer::SetLiftPanelVisible(bool visible)
{
    if (liftPanelOpen == visible)
        return;
    liftPanelOpen = visible;
    // The selected floor's picture is faded by the HUD update; the others switch at once so a
    // new selection shows without a fade.
    for (int i = 0; i < LIFT_BUTTON_COUNT; ++i)
        if (liftButtons[i] && i + 1 != selectedFloor)
            liftButtons[i]->m_fAlpha = liftButtons[i]->m_fAlphaTarget = visible ? 0.85f : 0.0f;
}

void CPlayer::PlaceHudPictures(float W, float H)
{
    const float a = W / H, e = 16.0f / W, f = 16.0f / H, c = 0.08f * a;
    Place(portrait, e, f, 0.08f, c);
    Place(dynamiteIcon, 1 - (e + 0.08f), f, 0.08f, c);
    Place(lighterIcon, 1 - 1.6f * (e + 0.08f), f, 0.08f, c);
    Place(healthBarFrame, e, f + c + 2 / H, 0.08f, 0.02f);
    Place(healthBarFill, e + 1 / W, f + c + 2 / H + 1 / H, 0.0f, 0.02f - 2 / H);
    for (CGUIButton* pButton : liftButtons)
        Place(pButton, 0.42f, 0.5f - 0.08f * a, 0.16f, 0.16f * a);
    Place(newspaper, 0.5f - 0.45f / a, 0.05f, 0.9f / a, 0.9f);
}

void CPlayer::LayoutHud()
{
    float W = 0.0f, H = 0.0f;
    if (!portrait || !GetScreenSize(W, H))
        return;
    PlaceHudPictures(W, H);
    // The newspaper gets its picture again; it is already in hudButtons, once.
    if (newspaper)
    {
        newspaper->SetImage("Textures/common/newspaper.bmp");
        newspaper->m_fAlpha = newspaper->m_fAlphaTarget = 0.0f;
    }
}
