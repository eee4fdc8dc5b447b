/*
 * The credits screen. So far only its name.
 */
#pragma once

#include "app/GameModeBase.h"

class CCreditsMode : public CGameModeBase
{
public:
    explicit CCreditsMode(IRenderDevice* pRenderDevice) : CGameModeBase(pRenderDevice)
    {
        m_strName = "CREDITS";
    }
};
