/*
 * The pad configuration screen. So far only its name.
 */
#pragma once

#include "app/GameModeBase.h"

class CConfigPadMode : public CGameModeBase
{
public:
    explicit CConfigPadMode(IRenderDevice* pRenderDevice) : CGameModeBase(pRenderDevice)
    {
        m_strName = "CONFIGPAD";
    }
};
