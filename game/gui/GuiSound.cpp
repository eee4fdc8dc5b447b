// The menus' sounds (see GuiSound.h).
#include "gui/GuiSound.h"

#include "sound/SoundManager.h"

namespace
{
void (*g_pfnListener)(const char*) = nullptr;
} // namespace

bool PlayGuiSound(const char* pszName)
{
    // The listener is told before the play is tried, so it also gets names for which the result is
    // false.
    if (g_pfnListener)
        g_pfnListener(pszName);
    return CSoundManager::GetInstance()->Play2D(pszName, 1.0f, false);
}

void SetGuiSoundListener(void (*pfnListener)(const char* pszName))
{
    g_pfnListener = pfnListener;
}
