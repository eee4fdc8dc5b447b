// CResolutionManager: display modes and the display switch, on the platform's mode list.
#include "settings/ResolutionManager.h"

#include "settings/EngineSettings.h"

#include <cstdio>
#include <cstdlib>

CResolutionManager::CResolutionManager() : m_CurrentMode{0, 0, 0, 0}, m_Modes(), m_ModeNames() {}

void CResolutionManager::EnumerateModes()
{
    m_ModeNames.Clear();
    // A fresh list each time, so that a repeated enumeration does not pile up copies.
    m_Modes.SetSize(0);
    STSysDisplayMode mode;
    for (int i = 0; Sys_GetDisplayMode(i, &mode); ++i)
    {
        m_Modes.At(m_Modes.GetCount()) = mode;
        char name[32];
        std::snprintf(name, sizeof(name), "%i x %i", mode.width, mode.height);
        const CKvoString text(name);
        if (mode.bitsPerPixel == 32 && !m_ModeNames.Contains(text))
            m_ModeNames.PushBack(text);
    }
}

void CResolutionManager::SetMode(int width, int height, int bitsPerPixel)
{
    STSysDisplayMode* entry = nullptr;
    for (unsigned int i = 0; i < m_Modes.GetCount(); ++i)
    {
        STSysDisplayMode& m = m_Modes.At(i);
        if (m.bitsPerPixel == 32 && m.width == width && m.height == height)
        {
            entry = &m;
            break;
        }
    }
    if (!entry)
        return;

    STSysDisplayMode applied = *entry;
    if (!Sys_ChangeDisplayMode(&applied))
    {
        // Once more from the display's first mode with only the size and depth asked for.
        STSysDisplayMode first{width, height, 32, 0};
        if (Sys_GetDisplayMode(0, &first))
        {
            first.width = width;
            first.height = height;
            first.bitsPerPixel = 32;
        }
        applied = first;
        if (!Sys_ChangeDisplayMode(&applied))
        {
            Sys_ChangeDisplayMode(nullptr);
            return;
        }
    }
    m_CurrentMode = applied;
    CEngineSettings* settings = CEngineSettings::GetInstance();
    settings->m_nWidth = applied.width;
    settings->m_nHeight = applied.height;
}

void CResolutionManager::SetModeByName(const char* name)
{
    int width = 0;
    int height = 0;
    if (ParseModeName(name, &width, &height))
        SetMode(width, height, 32);
}

bool CResolutionManager::ParseModeName(const char* name, int* width, int* height)
{
    CKvoList<CKvoString> parts;
    CKvoString::Split(name, " x ", parts);
    if (parts.GetCount() != 2)
        return false;
    // An empty part holds no text at all.
    const char* w = parts.GetHead()->value.GetText();
    const char* h = parts.GetTail()->value.GetText();
    *width = w ? std::atoi(w) : 0;
    *height = h ? std::atoi(h) : 0;
    return true;
}
