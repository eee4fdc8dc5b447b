// CKeyboardState: the key-to-button mapping of the keyboard playing the pad.
#include "input/KeyboardState.h"

#include "platform/Platform.h"

namespace
{

// Turns key messages into pad-style flags and copies those flags into a player record. OnKey and
// UpdateLeftAlt set the flags as input arrives, FillPlayerInput reads them without changing them,
// and ResetFrame drops the one-frame edges. ResetFrame therefore has to come after the copy, or a
// press would be lost before a record saw it. Opposite arrows held together cancel to 0 on their
// axis.
float Axis(uint8_t negative, uint8_t positive)
{
    if (negative == positive)
    {
        return 0.0f; // both or neither
    }
    return positive ? 1.0f : -1.0f;
}

// A button that is also held: a key down presses and holds it, a key up lets it go.
void SetHeldButton(bool down, bool up, uint8_t* pressed, uint8_t* held, uint8_t* released)
{
    // Down is tested first, so it wins if both are set; with neither set, the three bytes keep
    // their values.
    if (down)
    {
        *pressed = 1;
        *held = 1;
        *released = 0;
    }
    else if (up)
    {
        *pressed = 0;
        *held = 0;
        *released = 1;
    }
}
} // namespace

void CKeyboardState::UpdateLeftAlt(bool down)
{
    // The remembered state makes the release an edge: the first call with Alt up reports B
    // released, and further calls with Alt up change nothing.
    if (down)
    {
        m_bLeftAltWasDown = 1;
        m_bBPressed = 1;
        m_bBHeld = 1;
        m_bBReleased = 0;
    }
    else if (m_bLeftAltWasDown)
    {
        m_bLeftAltWasDown = 0;
        m_bBPressed = 0;
        m_bBHeld = 0;
        m_bBReleased = 1;
    }
}

void CKeyboardState::OnKey(int key, intptr_t flags, bool down, bool up)
{
    // Both Ctrl keys arrive as the same virtual key; the extended bit marks the right one.
    const bool leftCtrl = key == SYS_VK_CONTROL && (flags & SYS_KEY_EXTENDED) == 0;
    const bool shift = key == SYS_VK_SHIFT;

    // The second button of a pair is X: Shift added to A, or left Ctrl added to Y.
    if ((leftCtrl && m_bYHeld) || (shift && m_bAHeld))
    {
        // Returning here keeps the added key from also pressing its own button. The edges of A and
        // Y are cleared so this frame shows X alone, while their held bytes stay and keep the pair
        // recognisable.
        if (down)
        {
            m_bXPressed = 1;
            m_bAPressed = 0;
            m_bAReleased = 0;
            m_bXReleased = 0;
            m_bYPressed = 0;
            m_bYReleased = 0;
            return;
        }
        if (up)
        {
            m_bXPressed = 0;
            m_bXReleased = 1;
            // The key also lets go of the button it stands for on its own (below).
        }
    }

    if (shift)
    {
        SetHeldButton(down, up, &m_bYPressed, &m_bYHeld, &m_bYReleased);
        return;
    }

    if (key == SYS_VK_RETURN || leftCtrl)
    {
        SetHeldButton(down, up, &m_bAPressed, &m_bAHeld, &m_bAReleased);
        return;
    }

    // Start and Back have no held byte, so they share this two-flag path instead of SetHeldButton.
    uint8_t* pressed = nullptr;
    uint8_t* released = nullptr;
    if (key == SYS_VK_ESCAPE)
    {
        pressed = &m_bStartPressed;
        released = &m_bStartReleased;
    }
    else if (key == SYS_VK_TAB)
    {
        pressed = &m_bBackPressed;
        released = &m_bBackReleased;
    }
    if (pressed != nullptr)
    {
        if (down)
        {
            *pressed = 1;
            *released = 0;
        }
        else if (up)
        {
            *pressed = 0;
            *released = 1;
        }
        return;
    }

    uint8_t* arrow = nullptr;
    switch (key)
    {
    case SYS_VK_LEFT:
        arrow = &m_bLeft;
        break;
    case SYS_VK_RIGHT:
        arrow = &m_bRight;
        break;
    case SYS_VK_UP:
        arrow = &m_bUp;
        break;
    case SYS_VK_DOWN:
        arrow = &m_bDown;
        break;
    default:
        return; // right Ctrl and every other key are not mapped
    }
    if (down)
    {
        *arrow = 1;
    }
    else if (up)
    {
        *arrow = 0;
    }
}

// The held entries of Start and Back are not written, so they keep whatever the record had.
void CKeyboardState::FillPlayerInput(STPlayerInput* record) const
{
    record->pressed[PAD_BUTTON_A] = m_bAPressed;
    record->held[PAD_BUTTON_A] = m_bAHeld;
    record->released[PAD_BUTTON_A] = m_bAReleased;
    record->pressed[PAD_BUTTON_B] = m_bBPressed;
    record->held[PAD_BUTTON_B] = m_bBHeld;
    record->released[PAD_BUTTON_B] = m_bBReleased;
    record->pressed[PAD_BUTTON_X] = m_bXPressed;
    record->held[PAD_BUTTON_X] = m_bXHeld;
    record->released[PAD_BUTTON_X] = m_bXReleased;
    record->pressed[PAD_BUTTON_Y] = m_bYPressed;
    record->held[PAD_BUTTON_Y] = m_bYHeld;
    record->released[PAD_BUTTON_Y] = m_bYReleased;
    record->pressed[PAD_BUTTON_START] = m_bStartPressed;
    record->released[PAD_BUTTON_START] = m_bStartReleased;
    record->pressed[PAD_BUTTON_BACK] = m_bBackPressed;
    record->released[PAD_BUTTON_BACK] = m_bBackReleased;
    record->leftStickX = Axis(m_bLeft, m_bRight);
    // Up is the positive side: Up alone gives +1, Down alone gives -1.
    record->leftStickY = Axis(m_bDown, m_bUp);
    record->filled = 1;
}

void CKeyboardState::ResetFrame(bool clearArrows)
{
    // Held bytes are left out because a key that stays down must still read as held in the next
    // frame.
    m_bAPressed = m_bAReleased = 0;
    m_bBPressed = m_bBReleased = 0;
    m_bXPressed = m_bXReleased = 0;
    m_bYPressed = m_bYReleased = 0;
    m_bStartPressed = m_bStartReleased = 0;
    m_bBackPressed = m_bBackReleased = 0;
    if (clearArrows)
    {
        m_bLeft = m_bRight = m_bUp = m_bDown = 0;
    }
}
