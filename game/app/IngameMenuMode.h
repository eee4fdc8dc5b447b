/*
 * The pause menu and the three confirmation screens it opens (restart from the
 * checkpoint, start a new game, exit the game). So far only their names.
 */
#pragma once

#include "app/GameModeBase.h"

class CIngameMenuMode : public CGameModeBase
{
public:
    explicit CIngameMenuMode(IRenderDevice* pRenderDevice) : CGameModeBase(pRenderDevice)
    {
        m_strName = "INGAMEMENU";
    }
};

class CConfirmRestartCheckPointMode : public CGameModeBase
{
public:
    explicit CConfirmRestartCheckPointMode(IRenderDevice* pRenderDevice) : CGameModeBase(pRenderDevice)
    {
        m_strName = "CONFIRMRESTARTCHECKPOINT";
    }
};

class CConfirmStartNewGameMode : public CGameModeBase
{
public:
    explicit CConfirmStartNewGameMode(IRenderDevice* pRenderDevice) : CGameModeBase(pRenderDevice)
    {
        m_strName = "CONFIRMSTARTNEWGAME";
    }
};

class CConfirmExitGameMode : public CGameModeBase
{
public:
    explicit CConfirmExitGameMode(IRenderDevice* pRenderDevice) : CGameModeBase(pRenderDevice)
    {
        m_strName = "CONFIRMEXITGAME";
    }
};
