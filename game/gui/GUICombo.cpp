// Option combos (see GUICombo.h).
#include "gui/GUICombo.h"

namespace
{
// Steps an index through a list of options and shows the result as button text. A step runs the
// next or previous callback first; only a combo that cycles then moves its index and runs the
// change callback.
void Notify(IParamFunctor<CGUICombo*>* pCallback, CGUICombo* pCombo)
{
    if (pCallback)
        pCallback->Invoke(pCombo);
}
} // namespace

CGUICombo::CGUICombo(IRenderDevice* pRenderDevice, const CKvoString& strLabel, float x, float y,
                     float width, float height)
    : CGUIButton(pRenderDevice, x, y, width, height), m_nIndex(0), m_strLabel(strLabel),
      m_bCycles(true), m_pOnChange(nullptr), m_pOnNext(nullptr), m_pOnPrevious(nullptr)
{
    m_fTextScale = 1.0f;
    m_bHasOptions = true;
    m_strTypeName = "COMBO";
}

CGUICombo::~CGUICombo()
{
    delete m_pOnChange;
    delete m_pOnNext;
    delete m_pOnPrevious;
    m_Options.Clear();
}

void CGUICombo::Render()
{
    // Rebuilt on each visible draw, so an owner that sets m_nIndex directly needs no refresh call.
    if (m_bVisible)
        m_strText = m_strLabel + "  < " + GetCurrentOption() + " >";
    CGUIButton::Render();
}

void CGUICombo::SelectPrevious()
{
    Notify(m_pOnPrevious, this);
    if (!m_bCycles)
        return;
    --m_nIndex;
    // With three options, stepping back from 0 selects 2. An empty list gives -1, which
    // GetCurrentOption answers with an empty text.
    if (m_nIndex < 0)
        m_nIndex = m_Options.GetCount() - 1;
    Notify(m_pOnChange, this);
}

void CGUICombo::SelectNext()
{
    Notify(m_pOnNext, this);
    if (!m_bCycles)
        return;
    ++m_nIndex;
    if (m_nIndex >= m_Options.GetCount())
        m_nIndex = 0;
    Notify(m_pOnChange, this);
}

CKvoString CGUICombo::GetCurrentOption() const
{
    if (m_nIndex < 0 || m_nIndex >= m_Options.GetCount())
        return CKvoString("");
    return m_Options.GetNode(static_cast<unsigned int>(m_nIndex))->value;
}
