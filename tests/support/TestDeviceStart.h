/*
 * The start-up a GL test suite gives the device: the save folder in a fresh temporary folder,
 * the working folder at the run folder (the device reads its archives from there), then the
 * device's Init. Stop puts the working folder back and removes the temporary one.
 */
#pragma once

#include "device/V7REngineOGL.h"

#include <cstdlib>
#include <filesystem>
#include <string>
#include <unistd.h>

class CTestDeviceStart
{
  public:
    // The device's Init result (0 when it started); the device is the engine's one instance.
    int Start(const char* pszName)
    {
        m_Documents = std::filesystem::temp_directory_path() /
                      ("mrvn_" + std::string(pszName) + "_" + std::to_string(::getpid()));
        std::filesystem::create_directories(m_Documents);
        setenv("XDG_DOCUMENTS_DIR", m_Documents.c_str(), 1);
        m_Previous = std::filesystem::current_path();
        std::filesystem::current_path(MRVN_RUN_DIR);
        return CV7REngineOGL::GetInstance()->Init(16, nullptr);
    }

    void Stop()
    {
        CV7REngineOGL::DestroyInstance();
        std::filesystem::current_path(m_Previous);
        std::filesystem::remove_all(m_Documents);
    }

  private:
    std::filesystem::path m_Documents;
    std::filesystem::path m_Previous;
};
