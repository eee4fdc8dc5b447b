// CLoadingScreen: the one-frame screen comes with sprites; until then nothing is shown.
#include "device/LoadingScreen.h"

#include "V7R/ISprite.h"

CLoadingScreen::~CLoadingScreen()
{
    delete m_pSprite;
    m_pSprite = nullptr;
}

void CLoadingScreen::Show(CV7REngineOGL* device, const char* texture) {}
