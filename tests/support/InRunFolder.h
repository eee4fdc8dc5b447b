/*
 * CInRunFolder: while it lives the working folder is the run folder of the build (MRVN_RUN_DIR,
 * which every test binary is given), so the built floors and archives are read as the game
 * reads them.
 */
#pragma once

#include <filesystem>

class CInRunFolder
{
  public:
    CInRunFolder() : m_Previous(std::filesystem::current_path())
    {
        std::filesystem::current_path(MRVN_RUN_DIR);
    }
    ~CInRunFolder() { std::filesystem::current_path(m_Previous); }
    CInRunFolder(const CInRunFolder&) = delete;
    CInRunFolder& operator=(const CInRunFolder&) = delete;

  private:
    std::filesystem::path m_Previous;
};
