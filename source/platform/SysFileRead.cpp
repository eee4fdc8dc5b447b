// Files read at offsets with POSIX calls, for the archive reader: it reads many entries of one
// file, and stdio's buffer, its seeks and the case-blind lookup's extra stat cost as much as a
// small entry's bytes. Names are tried as written first; the case-blind walk only when that
// finds nothing.
#include "platform/Platform.h"

#include "platform/FolderListing.h"

#include <cerrno>
#include <fcntl.h>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

namespace
{

void FillIdentity(const struct stat& info, STSysFileIdentity* identity)
{
    identity->device = static_cast<uint64_t>(info.st_dev);
    identity->inode = static_cast<uint64_t>(info.st_ino);
    identity->size = static_cast<int64_t>(info.st_size);
    identity->modifiedNanoseconds =
        static_cast<int64_t>(info.st_mtim.tv_sec) * 1000000000 + info.st_mtim.tv_nsec;
}

int OpenReadOnly(const std::string& path)
{
    int fd;
    do
    {
        fd = open(path.c_str(), O_RDONLY | O_CLOEXEC);
    } while (fd < 0 && errno == EINTR);
    return fd;
}

} // namespace

SysReadFile Sys_OpenForReading(const char* path, STSysFileIdentity* identity)
{
    if (path == nullptr || *path == '\0')
    {
        return -1;
    }
    // The name as written exists in nearly every call; the case-blind walk only when it does
    // not (it would find the same file when it does).
    const std::string slashed = WithForwardSlashes(path);
    int fd = OpenReadOnly(slashed);
    if (fd < 0 && errno == ENOENT)
    {
        std::string resolved;
        if (ResolveMissingPath(slashed, resolved))
        {
            fd = OpenReadOnly(resolved);
        }
    }
    if (fd < 0)
    {
        return -1;
    }
    struct stat info;
    if (fstat(fd, &info) != 0 || !S_ISREG(info.st_mode))
    {
        close(fd);
        return -1;
    }
    if (identity != nullptr)
    {
        FillIdentity(info, identity);
    }
    return fd;
}

bool Sys_ReadAt(SysReadFile file, int64_t offset, void* buffer, size_t size)
{
    if (file < 0 || offset < 0 || (buffer == nullptr && size > 0))
    {
        return false;
    }
    char* out = static_cast<char*>(buffer);
    while (size > 0)
    {
        const ssize_t got = pread(file, out, size, static_cast<off_t>(offset));
        if (got < 0 && errno == EINTR)
        {
            continue;
        }
        if (got <= 0)
        {
            return false; // an error, or the end of the file before the bytes asked for
        }
        out += got;
        offset += got;
        size -= static_cast<size_t>(got);
    }
    return true;
}

void Sys_CloseForReading(SysReadFile file)
{
    if (file >= 0)
    {
        close(file);
    }
}

bool Sys_GetFileIdentity(const char* path, STSysFileIdentity* identity)
{
    if (path == nullptr || *path == '\0' || identity == nullptr)
    {
        return false;
    }
    struct stat info;
    const std::string slashed = WithForwardSlashes(path);
    bool found = stat(slashed.c_str(), &info) == 0;
    if (!found && errno == ENOENT)
    {
        std::string resolved;
        found = ResolveMissingPath(slashed, resolved) && stat(resolved.c_str(), &info) == 0;
    }
    if (!found || !S_ISREG(info.st_mode))
    {
        return false;
    }
    FillIdentity(info, identity);
    return true;
}
