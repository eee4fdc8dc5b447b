// CLoadingScreen: one texture over the whole screen for one complete frame.
#include "device/LoadingScreen.h"

#include "V7R/ISprite.h"
#include "device/V7REngineOGL.h"
#include "frame/FramePasses.h"
#include "skins/SkinManager.h"

CLoadingScreen::~CLoadingScreen()
{
    delete m_pSprite;
    m_pSprite = nullptr;
}

void CLoadingScreen::Show(CV7REngineOGL* device, const char* texture)
{
    if (!m_pSprite)
    {
        m_pSprite = CFramePasses::CreateLoadingScreenSprite(texture);
        CSkinManager::GetInstance()->RequestBlendMode(6);
    }
    device->BeginScene(true, true, true);
    // The sprite's quad joins the frame's geometry batches and is drawn with the frame.
    if (m_pSprite)
        m_pSprite->Render();
    device->EndScene();
    delete m_pSprite;
    m_pSprite = nullptr;
}
