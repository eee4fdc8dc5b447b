/*
 * The game program's archives: "sounds.cvk", "music.cvk" and "resources.cvk".
 */
#include "app/ArchiveSet.h"

#include <cstdio>

#include "shared/FilePacker.h"

CArchiveSet::CArchiveSet() : m_pSounds(nullptr), m_pMusic(nullptr), m_pResources(nullptr) {}

CArchiveSet::~CArchiveSet()
{
    CloseAll();
}

void CArchiveSet::Open(CFilePacker*& field, const char* file)
{
    delete field;
    field = new CFilePacker;
    // The game goes on without the archive (its users then find nothing); say so once, as
    // nothing else would tell why sounds or music are missing.
    if (!field->Open(file))
        std::fprintf(stderr, "MRVN: cannot open the archive %s\n", file);
}

void CArchiveSet::OpenSounds()
{
    Open(m_pSounds, "sounds.cvk");
}

void CArchiveSet::OpenMusic()
{
    Open(m_pMusic, "music.cvk");
}

void CArchiveSet::OpenResources()
{
    Open(m_pResources, "resources.cvk");
}

void CArchiveSet::CloseAll()
{
    delete m_pSounds;
    m_pSounds = nullptr;
    delete m_pMusic;
    m_pMusic = nullptr;
    delete m_pResources;
    m_pResources = nullptr;
}
