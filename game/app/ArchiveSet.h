/*
 * CArchiveSet: the game program's three resource archives, opened at start-up and read by the
 * sound loader, the music stream, the preload and the collision-mesh loader. A missing archive
 * still leaves an (empty) reader in place, on which every look-up fails.
 */
#pragma once

#include "shared/Singleton.h"

class CFilePacker;

class CArchiveSet : public ISingleton<CArchiveSet>
{
  public:
    CArchiveSet();
    ~CArchiveSet();

    // Each (re)opens its archive, relative to the working directory.
    void OpenSounds();
    void OpenMusic();
    void OpenResources();
    void CloseAll();

    CFilePacker* GetSounds() const { return m_pSounds; }
    CFilePacker* GetMusic() const { return m_pMusic; }
    CFilePacker* GetResources() const { return m_pResources; }

  private:
    static void Open(CFilePacker*& field, const char* file);

    CFilePacker* m_pSounds;
    CFilePacker* m_pMusic;
    CFilePacker* m_pResources;
};
