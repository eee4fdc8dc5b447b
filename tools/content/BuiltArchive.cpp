// A built content archive read back by name (see BuiltArchive.h).
#include "BuiltArchive.h"

#include "shared/FilePacker.h"

#include <cstdlib>

// Keeps one packer and the path it was opened with, which later reads pass on again; Read returns
// false until Open has been called.
CBuiltArchive::CBuiltArchive() = default;
// Defined here, where CFilePacker is complete, because unique_ptr needs the full type to delete
// it.
CBuiltArchive::~CBuiltArchive() = default;

bool CBuiltArchive::Open(const std::string& archivePath, std::string* why)
{
    m_pArchive = std::make_unique<CFilePacker>();
    m_Path = archivePath;
    if (!m_pArchive->Open(archivePath.c_str()))
    {
        *why = "cannot open the archive " + archivePath;
        return false;
    }
    return true;
}

bool CBuiltArchive::Read(const std::string& name, std::vector<char>* data) const
{
    char* bytes = nullptr;
    int size = 0;
    if (!m_pArchive || !m_pArchive->Exists(m_Path.c_str(), name.c_str()) ||
        !m_pArchive->ReadFile(m_Path.c_str(), name.c_str(), &bytes, &size))
        return false;
    // Copied before the packer's buffer is released.
    data->assign(bytes, bytes + size);
    free(bytes);
    return true;
}
