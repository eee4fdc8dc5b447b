// The .cvk archive reader. Archives come from disk and are checked before anything in them is
// trusted: every read is checked, the entry count is bounded by what the file can hold, names
// must be terminated and fit an index key, and entries must lie inside the file.
#include "shared/FilePacker.h"

#include "platform/Platform.h"
#include "shared/CvkFormat.h"

#include <cstdlib>
#include <cstring>
#include <vector>

namespace
{

struct STIndexRecord
{
    char name[CVK_MAX_NAME_LENGTH + 1];
    CFilePacker::fileinfo where;
};

int64_t FileSize(FILE* file)
{
    if (std::fseek(file, 0, SEEK_END) != 0)
    {
        return -1;
    }
    const long size = std::ftell(file);
    if (size < 0 || std::fseek(file, 0, SEEK_SET) != 0)
    {
        return -1;
    }
    return size;
}

// Reads and checks the whole index of an open archive. False (with the reason) when the
// archive is damaged; `records` is then incomplete and must not be used.
bool ReadIndex(FILE* file, std::vector<STIndexRecord>& records, const char** reason)
{
    records.clear();
    const int64_t fileSize = FileSize(file);
    unsigned char countBytes[4];
    if (fileSize < 0 || std::fread(countBytes, 1, 4, file) != 4)
    {
        *reason = "too short for an entry count";
        return false;
    }
    const int32_t count = CvkReadInt32(countBytes);
    if (count <= 0)
    {
        return true;
    }
    if (count > (fileSize - 4) / CVK_RECORD_SIZE)
    {
        *reason = "the entry count exceeds what the file holds";
        return false;
    }
    records.reserve(static_cast<size_t>(count));
    unsigned char record[CVK_RECORD_SIZE];
    for (int32_t i = 0; i < count; ++i)
    {
        if (std::fread(record, 1, CVK_RECORD_SIZE, file) != CVK_RECORD_SIZE)
        {
            *reason = "the index is cut short";
            return false;
        }
        const void* terminator = std::memchr(record, '\0', CVK_MAX_NAME_LENGTH + 1);
        if (terminator == nullptr)
        {
            *reason = std::memchr(record, '\0', CVK_NAME_FIELD) == nullptr
                          ? "an entry name is not terminated"
                          : "an entry name is longer than 127 characters";
            return false;
        }
        STIndexRecord entry;
        std::memcpy(entry.name, record, CVK_MAX_NAME_LENGTH + 1);
        entry.where.start = CvkReadInt32(record + CVK_NAME_FIELD);
        entry.where.end = CvkReadInt32(record + CVK_NAME_FIELD + 4);
        if (entry.where.start < 0 || entry.where.end < entry.where.start ||
            entry.where.end > fileSize)
        {
            *reason = "an entry lies outside the file or ends before it starts";
            return false;
        }
        records.push_back(entry);
    }
    return true;
}

void ReportDamaged(const char* archivePath, const char* reason)
{
    std::fprintf(stderr, "CFilePacker: %s is not a valid archive (%s); nothing is read from it\n",
                 archivePath, reason);
}

} // namespace

CFilePacker::CFilePacker() : m_Index(101)
{
    m_Index.SetCaseSensitive(false);
}

CFilePacker::~CFilePacker() = default;

bool CFilePacker::Open(const char* archivePath)
{
    m_Index.Clear();
    FILE* file = Sys_OpenFile(archivePath, "rb");
    if (file == nullptr)
    {
        return false;
    }
    std::vector<STIndexRecord> records;
    const char* reason = "";
    const bool ok = ReadIndex(file, records, &reason);
    std::fclose(file);
    if (!ok)
    {
        ReportDamaged(archivePath, reason);
        return false;
    }
    for (const STIndexRecord& record : records)
    {
        // A name repeated (ignoring case) keeps its first place, as a lookup would find it.
        if (m_Index.Find(record.name) == nullptr)
        {
            m_Index.Add(record.name, record.where);
        }
        m_FileNames.PushBack(CKvoString(record.name));
    }
    return true;
}

bool CFilePacker::Locate(const char* archivePath, const char* name, fileinfo* where, FILE** file)
{
    *file = nullptr;
    if (name == nullptr)
    {
        return false;
    }
    if (const CKvoHash<fileinfo>::Entry* entry = m_Index.Find(name))
    {
        *where = entry->value;
        return true;
    }
    FILE* archive = Sys_OpenFile(archivePath, "rb");
    if (archive == nullptr)
    {
        return false;
    }
    std::vector<STIndexRecord> records;
    const char* reason = "";
    if (!ReadIndex(archive, records, &reason))
    {
        ReportDamaged(archivePath, reason);
        std::fclose(archive);
        return false;
    }
    for (const STIndexRecord& record : records)
    {
        if (std::strcmp(record.name, name) == 0)
        {
            *where = record.where;
            *file = archive;
            return true;
        }
    }
    std::fclose(archive);
    return false;
}

bool CFilePacker::ReadEntry(FILE* file, const fileinfo& where, char** data, int* size,
                            bool* allocationFailed)
{
    *allocationFailed = false;
    // The file read now may not be the one indexed (or may have changed): check again.
    const int64_t fileSize = FileSize(file);
    if (fileSize < 0 || where.start < 0 || where.end < where.start || where.end > fileSize)
    {
        return false;
    }
    const int length = where.end - where.start;
    // One byte at least, so that an empty entry still gives a pointer the caller can free.
    char* buffer = static_cast<char*>(std::malloc(length > 0 ? static_cast<size_t>(length) : 1));
    if (buffer == nullptr)
    {
        *allocationFailed = true;
        return false;
    }
    if (std::fseek(file, where.start, SEEK_SET) != 0 ||
        std::fread(buffer, 1, static_cast<size_t>(length), file) != static_cast<size_t>(length))
    {
        std::free(buffer);
        return false;
    }
    *data = buffer;
    *size = length;
    return true;
}

bool CFilePacker::Exists(const char* archivePath, const char* name)
{
    fileinfo where;
    FILE* file = nullptr;
    const bool found = Locate(archivePath, name, &where, &file);
    if (file != nullptr)
    {
        std::fclose(file);
    }
    return found;
}

bool CFilePacker::ReadFile(const char* archivePath, const char* name, char** data, int* size)
{
    fileinfo where;
    FILE* file = nullptr;
    if (!Locate(archivePath, name, &where, &file))
    {
        return false;
    }
    if (file == nullptr)
    {
        file = Sys_OpenFile(archivePath, "rb");
        if (file == nullptr)
        {
            return false;
        }
    }
    char* buffer = nullptr;
    int length = 0;
    bool allocationFailed = false;
    const bool ok = ReadEntry(file, where, &buffer, &length, &allocationFailed);
    std::fclose(file);
    if (allocationFailed)
    {
        *data = nullptr;
    }
    if (!ok)
    {
        return false;
    }
    *data = buffer;
    *size = length;
    return true;
}

bool CFilePacker::ReadMemoryFile(const char* archivePath, const char* name, STMemoryFile* file)
{
    if (file == nullptr)
    {
        return false;
    }
    char* data = file->data;
    int size = file->size;
    if (!ReadFile(archivePath, name, &data, &size))
    {
        file->data = data; // null after a failed allocation, untouched otherwise
        return false;
    }
    file->data = data;
    file->size = size;
    file->position = 0;
    return true;
}
