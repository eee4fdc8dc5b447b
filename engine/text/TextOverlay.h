/*
 * CTextOverlay: the texts printed during a frame, queued and drawn together at its end over
 * everything else.
 */
#pragma once

class CV7REngineOGL;

class CTextOverlay
{
public:
    explicit CTextOverlay(CV7REngineOGL* device);
    ~CTextOverlay();

    // Draws and empties the queued texts.
    void Draw();

private:
    CV7REngineOGL* m_pDevice;
};
