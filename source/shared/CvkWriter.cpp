// The .cvk archive writer.
#include "shared/CvkWriter.h"

#include "platform/Platform.h"
#include "shared/CvkFormat.h"

#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstring>

namespace
{

// Collects named blocks in memory, then writes them out as one archive. AddEntry rejects whatever
// the format cannot hold, and Write relies on those checks when it fills fixed-size fields and
// narrows offsets to 32 bits. Failures in both leave through this helper, which always returns
// false and accepts a null error.
bool SetError(std::string* error, const std::string& text)
{
    if (error != nullptr)
    {
        *error = text;
    }
    return false;
}

} // namespace

bool CCvkWriter::AddEntry(const std::string& name, const void* data, size_t size,
                          std::string* error)
{
    if (name.empty())
    {
        return SetError(error, "an archive entry needs a name");
    }
    if (name.size() > static_cast<size_t>(CVK_MAX_NAME_LENGTH))
    {
        return SetError(error, "entry name longer than 127 characters: " + name);
    }
    // The name field ends at its first zero byte, so such a name would be read back shortened.
    if (name.find('\0') != std::string::npos)
    {
        return SetError(error, "entry name holds a zero byte: " + name);
    }
    // Counts the index as it will be with this entry, because each one adds a 1032-byte record. A
    // first entry therefore starts from 4 + 1032 = 1036 bytes.
    const uint64_t indexBytes = 4 + static_cast<uint64_t>(m_Entries.size() + 1) * CVK_RECORD_SIZE;
    if (indexBytes + m_DataBytes + size > static_cast<uint64_t>(INT32_MAX))
    {
        return SetError(error, "archive would exceed 2 GB with entry " + name);
    }
    STEntry entry;
    entry.name = name;
    if (size > 0)
    {
        const char* bytes = static_cast<const char*>(data);
        entry.data.assign(bytes, bytes + size);
    }
    m_Entries.push_back(std::move(entry));
    // Changed only once the entry is stored, so a rejected entry leaves the total as it was.
    m_DataBytes += size;
    return true;
}

bool CCvkWriter::Write(const std::string& path, std::string* error) const
{
    std::string target;
    Sys_ResolvePath(path.c_str(), target);
    const std::string temporary = target + ".tmp";
    FILE* file = std::fopen(temporary.c_str(), "wb");
    if (file == nullptr)
    {
        return SetError(error, "cannot create " + temporary + ": " + std::strerror(errno));
    }

    const size_t count = m_Entries.size();
    // Zero-filled, so the unused rest of each name field terminates the name.
    std::vector<unsigned char> index(4 + count * CVK_RECORD_SIZE, 0);
    CvkWriteInt32(index.data(), static_cast<int32_t>(count));
    // Data starts right after the index. Two entries of 10 and 5 bytes have an index of 2068 bytes
    // and get [2068, 2078) and [2078, 2083).
    int64_t offset = static_cast<int64_t>(index.size());
    for (size_t i = 0; i < count; ++i)
    {
        unsigned char* record = index.data() + 4 + i * CVK_RECORD_SIZE;
        std::memcpy(record, m_Entries[i].name.data(), m_Entries[i].name.size());
        const int64_t end = offset + static_cast<int64_t>(m_Entries[i].data.size());
        CvkWriteInt32(record + CVK_NAME_FIELD, static_cast<int32_t>(offset));
        CvkWriteInt32(record + CVK_NAME_FIELD + 4, static_cast<int32_t>(end));
        offset = end;
    }

    bool ok = std::fwrite(index.data(), 1, index.size(), file) == index.size();
    for (size_t i = 0; ok && i < count; ++i)
    {
        const std::vector<char>& data = m_Entries[i].data;
        ok = data.empty() || std::fwrite(data.data(), 1, data.size(), file) == data.size();
    }
    // Buffered bytes may fail to reach the disk only here, so flush and close count too. Each call
    // stands before the && so that the file is closed even after an earlier failure.
    ok = (std::fflush(file) == 0) && ok;
    ok = (std::fclose(file) == 0) && ok;
    if (!ok)
    {
        std::remove(temporary.c_str());
        return SetError(error, "cannot write " + temporary);
    }
    if (std::rename(temporary.c_str(), target.c_str()) != 0)
    {
        // Saved first, because the remove below may change errno.
        const std::string reason = std::strerror(errno);
        std::remove(temporary.c_str());
        return SetError(error, "cannot replace " + target + ": " + reason);
    }
    return true;
}
