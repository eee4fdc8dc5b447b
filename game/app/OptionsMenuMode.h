/*
 * The options menu and its gameplay, graphics and sound screens. So far only their
 * names.
 */
#pragma once

#include "app/GameModeBase.h"

class COptionsMenuMode : public CGameModeBase
{
public:
    explicit COptionsMenuMode(IRenderDevice* pRenderDevice) : CGameModeBase(pRenderDevice)
    {
        m_strName = "OPTIONSMENU";
    }
};

class CGamePlayOptionsMode : public CGameModeBase
{
public:
    explicit CGamePlayOptionsMode(IRenderDevice* pRenderDevice) : CGameModeBase(pRenderDevice)
    {
        m_strName = "GAMEPLAYOPTIONSMENU";
    }
};

class CGraphicsOptionsMode : public CGameModeBase
{
public:
    explicit CGraphicsOptionsMode(IRenderDevice* pRenderDevice) : CGameModeBase(pRenderDevice)
    {
        m_strName = "GRAPHICSOPTIONSMENU";
    }
};

class CSoundOptionsMode : public CGameModeBase
{
public:
    explicit CSoundOptionsMode(IRenderDevice* pRenderDevice) : CGameModeBase(pRenderDevice)
    {
        m_strName = "SOUNDOPTIONSMENU";
    }
};
