/*
 * CGUICombo: a button that shows one option of a list as "label  < option >" and steps
 * through the list with left and right (the window calls SelectPrevious and SelectNext when
 * the combo has no left or right link). The owner fills the options, sets the index directly
 * and, when it wants the new value applied, invokes the change callback itself.
 */
#pragma once

#include "gui/GUIButton.h"
#include "shared/KvoDList.h"

class CGUICombo : public CGUIButton
{
  public:
    CGUICombo(IRenderDevice* pRenderDevice, const CKvoString& strLabel, float x, float y,
              float width, float height);
    // Deletes the three callbacks.
    ~CGUICombo() override;

    // Builds the text from the label and the current option, then draws as a button.
    void Render() override;

    // The next or previous callback, then (while the combo cycles) the index moves with
    // wrap-around and the change callback runs.
    void SelectPrevious();
    void SelectNext();
    // The selected option's text; "" when the index lies outside the list.
    CKvoString GetCurrentOption() const;

    int m_nIndex;
    CKvoString m_strLabel;
    bool m_bCycles; // while set, left and right change the index
    CKvoDList<CKvoString> m_Options;
    IParamFunctor<CGUICombo*>* m_pOnChange;
    IParamFunctor<CGUICombo*>* m_pOnNext;
    IParamFunctor<CGUICombo*>* m_pOnPrevious;
};
