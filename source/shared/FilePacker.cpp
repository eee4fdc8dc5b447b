// The .cvk archive reader. Archives come from disk and are checked before anything in them is
// trusted: every read is checked, the entry count is bounded by what the file can hold, names
// must be terminated and fit an index key, and entries must lie inside the file.
#include "shared/FilePacker.h"

#include "platform/Platform.h"
#include "shared/CvkFormat.h"

#include <algorithm>
#include <cstdio>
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

// Index records are read this many at a time: a few hundred KiB of buffer at most, and few
// reads for the archives the game ships.
constexpr int32_t INDEX_RECORDS_PER_READ = 256;

// Reads and checks the whole index of an open archive of fileSize bytes. False (with the
// reason) when the archive is damaged; `records` is then incomplete and must not be used.
bool ReadIndex(SysReadFile file, int64_t fileSize, std::vector<STIndexRecord>& records,
               const char** reason)
{
    records.clear();
    unsigned char countBytes[4];
    if (fileSize < 4 || !Sys_ReadAt(file, 0, countBytes, 4))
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
    std::vector<unsigned char> block(static_cast<size_t>(std::min(count, INDEX_RECORDS_PER_READ)) *
                                     CVK_RECORD_SIZE);
    for (int32_t first = 0; first < count; first += INDEX_RECORDS_PER_READ)
    {
        const int32_t inBlock = std::min(count - first, INDEX_RECORDS_PER_READ);
        if (!Sys_ReadAt(file, 4 + static_cast<int64_t>(first) * CVK_RECORD_SIZE, block.data(),
                        static_cast<size_t>(inBlock) * CVK_RECORD_SIZE))
        {
            *reason = "the index is cut short";
            return false;
        }
        for (int32_t i = 0; i < inBlock; ++i)
        {
            const unsigned char* record = block.data() + static_cast<size_t>(i) * CVK_RECORD_SIZE;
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

CFilePacker::~CFilePacker()
{
    ReleaseHeldFile();
}

// No archive file stays open between calls: each call opens, reads and closes it.
struct CFilePacker::CloseAtReturn
{
    CFilePacker& packer;
    ~CloseAtReturn() { packer.ReleaseHeldFile(); }
};

void CFilePacker::ReleaseHeldFile()
{
    Sys_CloseForReading(m_HeldFile);
    m_HeldFile = -1;
}

SysReadFile CFilePacker::ArchiveFile(const char* archivePath, int64_t* fileSize)
{
    ReleaseHeldFile();
    if (archivePath == nullptr)
    {
        return -1;
    }
    STSysFileIdentity opened;
    m_HeldFile = Sys_OpenForReading(archivePath, &opened);
    if (m_HeldFile >= 0)
    {
        *fileSize = opened.size;
    }
    return m_HeldFile;
}

bool CFilePacker::Open(const char* archivePath)
{
    const std::lock_guard<std::mutex> lock(m_HeldLock);
    m_Index.Clear();
    m_bIndexIsWhole = false;
    STSysFileIdentity identity;
    const SysReadFile file = Sys_OpenForReading(archivePath, &identity);
    if (file < 0)
    {
        return false;
    }
    std::vector<STIndexRecord> records;
    const char* reason = "";
    const bool ok = ReadIndex(file, identity.size, records, &reason);
    Sys_CloseForReading(file);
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
    m_OpenedPath = archivePath;
    m_OpenedIdentity = identity;
    m_bIndexIsWhole = true;
    return true;
}

bool CFilePacker::IndexAnswersFor(const char* archivePath) const
{
    if (!m_bIndexIsWhole || m_OpenedPath != archivePath)
    {
        return false;
    }
    STSysFileIdentity now;
    return Sys_GetFileIdentity(archivePath, &now) && now == m_OpenedIdentity;
}

bool CFilePacker::Locate(const char* archivePath, const char* name, fileinfo* where,
                         SysReadFile* file, int64_t* fileSize)
{
    *file = -1;
    if (name == nullptr)
    {
        return false;
    }
    if (const CKvoHash<fileinfo>::Entry* entry = m_Index.Find(name))
    {
        *where = entry->value;
        return true;
    }
    if (archivePath == nullptr)
    {
        return false;
    }
    // The index holds every name of the archive it was read from, under a lookup that ignores
    // case, so when that same file is asked again, unchanged, its scan cannot find the name
    // either. Misses are common (a model without a skeleton asks for one), and a scan reads
    // the whole index from disk.
    if (IndexAnswersFor(archivePath))
    {
        return false;
    }
    int64_t size = -1;
    const SysReadFile archive = ArchiveFile(archivePath, &size);
    if (archive < 0)
    {
        return false;
    }
    std::vector<STIndexRecord> records;
    const char* reason = "";
    if (!ReadIndex(archive, size, records, &reason))
    {
        ReportDamaged(archivePath, reason);
        return false;
    }
    for (const STIndexRecord& record : records)
    {
        if (std::strcmp(record.name, name) == 0)
        {
            *where = record.where;
            *file = archive;
            *fileSize = size;
            return true;
        }
    }
    return false;
}

bool CFilePacker::ReadEntry(SysReadFile file, int64_t fileSize, const fileinfo& where, char** data,
                            int* size, bool* allocationFailed)
{
    *allocationFailed = false;
    // The file read now may not be the one indexed (or may have changed): check again.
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
    if (!Sys_ReadAt(file, where.start, buffer, static_cast<size_t>(length)))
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
    const std::lock_guard<std::mutex> lock(m_HeldLock);
    const CloseAtReturn closeAtReturn{*this};
    fileinfo where;
    SysReadFile file = -1;
    int64_t fileSize = -1;
    return Locate(archivePath, name, &where, &file, &fileSize);
}

bool CFilePacker::ReadFile(const char* archivePath, const char* name, char** data, int* size)
{
    const std::lock_guard<std::mutex> lock(m_HeldLock);
    const CloseAtReturn closeAtReturn{*this};
    fileinfo where;
    SysReadFile file = -1;
    int64_t fileSize = -1;
    if (!Locate(archivePath, name, &where, &file, &fileSize))
    {
        return false;
    }
    if (file < 0)
    {
        file = ArchiveFile(archivePath, &fileSize);
        if (file < 0)
        {
            return false;
        }
    }
    char* buffer = nullptr;
    int length = 0;
    bool allocationFailed = false;
    const bool ok = ReadEntry(file, fileSize, where, &buffer, &length, &allocationFailed);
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
