// A built content archive ("Resources.cvk" of a run folder) read back by name, as the lint
// tools check what the content builder wrote.
#pragma once

#include <memory>
#include <string>
#include <vector>

class CFilePacker;

class CBuiltArchive
{
  public:
    CBuiltArchive();
    ~CBuiltArchive();

    // False with *why when the archive cannot be opened.
    bool Open(const std::string& archivePath, std::string* why);
    // False when the archive holds no file of that name or it cannot be read.
    bool Read(const std::string& name, std::vector<char>* data) const;

  private:
    std::string m_Path;
    std::unique_ptr<CFilePacker> m_pArchive;
};
