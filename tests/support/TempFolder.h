/*
 * A fresh folder under the system's temporary folder, removed with everything in it when the
 * object goes. Tests point HOME (and the save folder) at one so they never touch a real home.
 */
#pragma once

#include <filesystem>
#include <string>

class CTempFolder
{
  public:
    CTempFolder();
    ~CTempFolder();
    CTempFolder(const CTempFolder&) = delete;
    CTempFolder& operator=(const CTempFolder&) = delete;

    const std::filesystem::path& Path() const { return m_Path; }
    std::string File(const char* pszName) const { return (m_Path / pszName).string(); }

  private:
    std::filesystem::path m_Path;
};

// Points HOME and XDG_DOCUMENTS_DIR at a temporary folder while it lives, so the save folder
// is <folder>/MRVN/.
class CTempSaveFolder : public CTempFolder
{
  public:
    CTempSaveFolder();
    ~CTempSaveFolder();
    std::string SaveFile(const char* pszName) const { return (Path() / "MRVN" / pszName).string(); }

  private:
    std::string m_strOldHome, m_strOldDocuments;
    bool m_bHadHome, m_bHadDocuments;
};
