/*
 * CGameModeBase: the base of every game mode (the intro, the gameplay, the menus and option
 * screens, the confirmation screens, the credits, the controls screen, the pad set-up). The
 * game world owns the modes, keeps one current and switches between them by name once per
 * frame, after the frame was drawn: code asks for a mode by writing its name into the world's
 * modeRequest. Names compare without regard to case. Every hook is empty here.
 */
#pragma once

#include "shared/KvoString.h"

class IRenderDevice;

class CGameModeBase
{
  public:
    explicit CGameModeBase(IRenderDevice* pRenderDevice) : m_pRenderDevice(pRenderDevice) {}
    virtual ~CGameModeBase() = default;

    CGameModeBase(const CGameModeBase&) = delete;
    CGameModeBase& operator=(const CGameModeBase&) = delete;

    // Between the device's frame begin and end, on the current mode.
    virtual void Render() {}
    // Drawn on top of the gameplay mode's frame, on the current mode.
    virtual void RenderOverlay() {}
    // Once per world update, on the current mode; dt in seconds.
    virtual void Update(float dt) {}
    // The mode switch: OnLeave on the old mode, then OnEnter on the new one.
    virtual void OnEnter() {}
    virtual void OnLeave() {}

    const CKvoString& GetName() const { return m_strName; }

  protected:
    IRenderDevice* m_pRenderDevice;
    CKvoString m_strName; // set by the derived constructor; unique among the modes
};
