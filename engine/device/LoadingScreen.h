/*
 * CLoadingScreen: shows one texture over the whole screen for one complete frame. A member of
 * the device; it holds its sprite only while it shows it.
 */
#pragma once

class CV7REngineOGL;
class ISprite;

class CLoadingScreen
{
  public:
    CLoadingScreen() = default;
    ~CLoadingScreen();

    void Show(CV7REngineOGL* device, const char* texture);

  private:
    ISprite* m_pSprite = nullptr;
};
