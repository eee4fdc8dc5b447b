// CXInputPad: the controller reading comes with the pad work; until then no pad is connected.
#include "input/XInputPad.h"

CXInputPad::CXInputPad(int player) : m_nPlayer(player) {}

CXInputPad::~CXInputPad() = default;

bool CXInputPad::IsConnected() const
{
    return false;
}
