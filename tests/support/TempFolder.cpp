// Temporary folders for tests (see TempFolder.h).
#include "TempFolder.h"

#include <atomic>
#include <cstdlib>
#include <random>
#include <unistd.h>

// Makes a uniquely named folder per object and deletes its tree at the end; the save-folder class
// restores the environment before its base removes the folder the variables name.
CTempFolder::CTempFolder()
{
    static std::atomic<int> s_nCounter{0};
    std::random_device random;
    m_Path = std::filesystem::temp_directory_path() /
             ("mrvn-test-" + std::to_string(getpid()) + "-" + std::to_string(s_nCounter++) + "-" +
              std::to_string(random()));
    std::filesystem::create_directories(m_Path);
}

CTempFolder::~CTempFolder()
{
    // With an error_code the removal reports failure there instead of throwing out of a
    // destructor.
    std::error_code error;
    std::filesystem::remove_all(m_Path, error);
}

namespace
{
void Restore(const char* pszName, bool bHad, const std::string& strOld)
{
    if (bHad)
        setenv(pszName, strOld.c_str(), 1);
    else
        unsetenv(pszName);
}
} // namespace

CTempSaveFolder::CTempSaveFolder()
{
    const char* pszHome = std::getenv("HOME");
    const char* pszDocuments = std::getenv("XDG_DOCUMENTS_DIR");
    // Unset and empty both save as an empty string, so the flags tell Restore whether to unset the
    // variable or set it again.
    m_bHadHome = pszHome != nullptr;
    m_bHadDocuments = pszDocuments != nullptr;
    m_strOldHome = pszHome ? pszHome : "";
    m_strOldDocuments = pszDocuments ? pszDocuments : "";
    setenv("HOME", Path().c_str(), 1);
    setenv("XDG_DOCUMENTS_DIR", Path().c_str(), 1);
}

CTempSaveFolder::~CTempSaveFolder()
{
    Restore("HOME", m_bHadHome, m_strOldHome);
    Restore("XDG_DOCUMENTS_DIR", m_bHadDocuments, m_strOldDocuments);
}
