/*
 * CXInputPad: the reader of one player's game pad (the first game controller).
 */
#pragma once

class CXInputPad
{
public:
    explicit CXInputPad(int player);
    ~CXInputPad();

    bool IsConnected() const;

private:
    int m_nPlayer;
};
