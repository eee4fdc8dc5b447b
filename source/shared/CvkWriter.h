// Writes .cvk resource archives (the reader is CFilePacker). Entries are kept in the order
// they are added, which is the order of the index; the content builder packs every archive
// of the default data set with it.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

class CCvkWriter
{
  public:
    // Copies the data. False (with the reason in `error`) when the name is empty or longer
    // than the 127 characters an index key holds, or the archive would outgrow the 32-bit
    // offsets. The format allows repeated names; the first one wins when read.
    bool AddEntry(const std::string& name, const void* data, size_t size, std::string* error);

    size_t GetCount() const { return m_Entries.size(); }
    const std::string& GetName(size_t index) const { return m_Entries[index].name; }

    // Writes the archive to a temporary file beside `path` and then puts it in place, so an
    // existing archive is replaced whole or not at all. A file of another letter case
    // ("resources.cvk" for "Resources.cvk") is the one replaced. False with the reason.
    bool Write(const std::string& path, std::string* error) const;

  private:
    struct STEntry
    {
        std::string name;
        std::vector<char> data;
    };
    std::vector<STEntry> m_Entries;
    size_t m_DataBytes = 0;
};
