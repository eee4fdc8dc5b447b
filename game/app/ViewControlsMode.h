/*
 * The controls screen (pad or keyboard picture with labels). So far only its name.
 */
#pragma once

#include "app/GameModeBase.h"

class CViewControlsMode : public CGameModeBase
{
public:
    explicit CViewControlsMode(IRenderDevice* pRenderDevice) : CGameModeBase(pRenderDevice)
    {
        m_strName = "VIEWCONTROLS";
    }
};
