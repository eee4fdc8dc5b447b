/*
 * The intro: studio logo, pad advice, pad check and the loading of every resource and floor.
 * So far only its name.
 */
#pragma once

#include "app/GameModeBase.h"

class CIntroTitle : public CGameModeBase
{
public:
    explicit CIntroTitle(IRenderDevice* pRenderDevice) : CGameModeBase(pRenderDevice)
    {
        m_strName = "INTROTITLE";
    }
};
