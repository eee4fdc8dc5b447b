// The loading screen's frames between loading steps (see LoadingScreen.h).
#include "world/LoadingScreen.h"

#include "app/GameModeNames.h"
#include "app/IntroTitle.h"
#include "world/GameWorld.h"

namespace
{
constexpr const char* LOADING_MODE = GameModeName::INTRO_TITLE;
} // namespace

CIntroTitle* GetLoadingScreen()
{
    // Asked first, so that a call made before the world exists ends here.
    if (!CGameWorld::HasInstance())
        return nullptr;
    CGameWorld* pWorld = CGameWorld::GetInstance();
    if (!pWorld->currentMode || pWorld->GetModeName() != LOADING_MODE)
        return nullptr;
    // Null as well if the mode has the right name but is not a CIntroTitle.
    return dynamic_cast<CIntroTitle*>(pWorld->currentMode);
}

void DrawLoadingFrame(CIntroTitle* pScreen)
{
    // Loading loops can therefore pass on the result of GetLoadingScreen unchecked.
    if (pScreen)
        pScreen->RenderLoadingFrame();
}
