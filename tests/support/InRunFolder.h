/*
 * The built run folder as the working directory while the object lives, as the game runs: the
 * floors, models and archives are read from there.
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
