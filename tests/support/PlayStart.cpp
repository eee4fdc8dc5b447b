// Straight into play from the intro's first frame (see PlayStart.h).
#include "PlayStart.h"

#include "V7R/IRenderDevice.h"
#include "app/ArchiveSet.h"
#include "app/GameModeNames.h"
#include "app/IntroTitle.h"
#include "app/SteamManager.h"
#include "gui/GUIButton.h"
#include "story/GameStateManager.h"
#include "world/GameWorld.h"

namespace
{
// Where the intro's zoom leaves the title's opacity: 18 s of zoom at 0.05 a second. Play then
// fades it out with the black screen behind it, as after the whole intro.
constexpr float TITLE_ALPHA_AT_PLAY = 0.9f;

// The title card as the end of the intro's zoom leaves it: shown, at its resting size.
void ShowTitleAtRest(CGameWorld* world)
{
    CGUIButton* title = world->titleCard;
    if (!title || !world->renderDevice)
        return;
    float w = 0.0f, h = 0.0f;
    world->renderDevice->GetScreenSizeF(&w, &h);
    float restWidth = 0.0f, restHeight = 0.0f;
    CIntroTitle::GetTitleRestSize(h > 0.0f ? w / h : 1.0f, &restWidth, &restHeight);
    title->m_vSize.x = restWidth;
    title->m_vSize.z = restHeight;
    const CVector3D centred(0.5f - restWidth / 2.0f, 0.0f, 0.5f - restHeight / 2.0f);
    title->SetPosition(&centred);
    title->m_fAlpha = title->m_fAlphaTarget = TITLE_ALPHA_AT_PLAY;
    title->SetVisible(true);
}
} // namespace

bool StartPlayWithoutIntro()
{
    CGameWorld* world = CGameWorld::GetInstance();
    if (!(world->GetModeName() == GameModeName::INTRO_TITLE))
        return false;
    auto* intro = static_cast<CIntroTitle*>(world->currentMode);
    CArchiveSet* archives = CArchiveSet::GetInstance();
    intro->Preload(archives->GetResources(), archives->GetSounds());
    world->LoadFloors();
    // What the intro's last state does before play.
    CSteamManager::GetInstance()->RequestStats();
    world->renderDevice->Set2DOnly(false);
    ShowTitleAtRest(world);
    // The intro ends faded in: the fade it began on entering is finished at once, as play
    // (and the level editor, which waits for no fade) expects.
    world->StartFade(1.0f, 0.0f, true);
    world->UpdateFade(0.0f);
    CGameStateManager::GetInstance()->ContinueFromCheckpoint();
    return true;
}
