/*
 * CCreditsMode ("CREDITS"): the screen after the story's end. Over a black screen with the
 * title picture it shows a timed list of cards, each a role caption with the credited name
 * beneath it, plays the credits music from the first captioned card on, and after the last
 * card fades the music and the screen out and continues from the last checkpoint in gameplay.
 * No input is read: the cards advance by time only.
 */
#pragma once

#include "app/GameModeBase.h"
#include "shared/KvoList.h"
#include "shared/KvoString.h"

class CGUIButton;
class CGUIWindow;

// One credit card; an empty caption makes a blank pause.
struct STCreditNameTime
{
    CKvoString caption;
    CKvoString name;
    float seconds;
};

class CCreditsMode : public CGameModeBase
{
  public:
    static constexpr const char* CREDITS_MUSIC = "music/04.ogg";

    explicit CCreditsMode(IRenderDevice* pRenderDevice);
    ~CCreditsMode() override;

    void OnEnter() override;
    void Update(float dt) override;
    void Render() override;
    void OnLeave() override;

    // The card shown now; null once the list is done.
    const STCreditNameTime* GetCurrentCard() const
    {
        return m_pCurrentCard ? &m_pCurrentCard->value : nullptr;
    }

    CKvoList<STCreditNameTime> m_Cards;
    CKvoListNode<STCreditNameTime>* m_pCurrentCard = nullptr;
    float m_fCardTimer = 0.0f; // seconds the current card has been shown
    CGUIWindow* m_pWindow = nullptr;
    CGUIButton* m_pBackground = nullptr; // owned by the window
    CGUIButton* m_pTitle = nullptr;

  private:
    void FillCards();
    // A centred line with its one-pixel black outline.
    void PrintCentred(const CKvoString& text, float y, float fAlpha, float fOutlineAlpha,
                      float fScale);

    bool m_bEnded = false; // the return to gameplay was asked for in this visit
};
