// Case-blind file access: resources are named as on a file system that ignores letter case and
// separates folders with '\', so a name that does not exist as written is looked up component
// by component ignoring ASCII case.
#include "platform/Platform.h"

#include "platform/FolderListing.h"

#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <sys/stat.h>
#include <sys/types.h>
#include <unistd.h>

namespace
{

bool PathExists(const std::string& path)
{
    struct stat info;
    return stat(path.empty() ? "." : path.c_str(), &info) == 0;
}

} // namespace

std::string WithForwardSlashes(const char* path)
{
    std::string result = path;
    for (char& c : result)
    {
        if (c == '\\')
        {
            c = '/';
        }
    }
    return result;
}

bool Sys_ResolvePath(const char* path, std::string& resolved)
{
    resolved.clear();
    if (path == nullptr)
    {
        return false;
    }
    const std::string wanted = WithForwardSlashes(path);
    resolved = wanted;
    if (wanted.empty())
    {
        return false;
    }
    if (PathExists(wanted))
    {
        return true;
    }
    return ResolveMissingPath(wanted, resolved);
}

bool ResolveMissingPath(const std::string& wanted, std::string& resolved)
{
    resolved = wanted;
    if (wanted.empty())
    {
        return false;
    }
    // Mostly only the file name is missing or spelled otherwise: when its folder exists as
    // written, the walk below would keep every folder component as it is.
    const size_t lastSlash = wanted.rfind('/');
    const bool bare = lastSlash == std::string::npos;
    if ((bare || (lastSlash > 0 && lastSlash + 1 < wanted.size())) &&
        wanted.find("//") == std::string::npos)
    {
        const std::string parent = bare ? std::string() : wanted.substr(0, lastSlash);
        const std::string name = bare ? wanted : wanted.substr(lastSlash + 1);
        bool isFolder = false;
        const std::string match =
            name != "." && name != ".." ? FindInFolderIgnoringCase(parent, name, &isFolder) : "";
        if (isFolder)
        {
            if (!match.empty())
            {
                resolved = bare ? match : parent + "/" + match;
            }
            return !match.empty();
        }
    }

    // Walk the components; `prefix` is the resolved folder so far ("" for the working folder).
    std::string prefix;
    size_t pos = 0;
    if (wanted[0] == '/')
    {
        prefix = "/";
        pos = 1;
    }
    bool exists = true;
    while (pos <= wanted.size())
    {
        size_t slash = wanted.find('/', pos);
        if (slash == std::string::npos)
        {
            slash = wanted.size();
        }
        std::string component = wanted.substr(pos, slash - pos);
        pos = slash + 1;
        if (component.empty())
        {
            continue; // "a//b" and a trailing '/'
        }
        std::string folder = prefix;
        if (!folder.empty() && folder.back() != '/')
        {
            folder += '/';
        }
        if (exists && !PathExists(folder + component) && component != "." && component != "..")
        {
            std::string match = FindInFolderIgnoringCase(prefix, component);
            if (match.empty())
            {
                exists = false;
            }
            else
            {
                component = match;
            }
        }
        prefix = folder + component;
    }
    if (!wanted.empty() && wanted.back() == '/')
    {
        prefix += '/';
    }
    resolved = prefix;
    return exists;
}

FILE* Sys_OpenFile(const char* path, const char* mode)
{
    if (path == nullptr || mode == nullptr)
    {
        return nullptr;
    }
    std::string resolved;
    // A file to read that no spelling of the name finds cannot be opened: no fopen to fail.
    if (!Sys_ResolvePath(path, resolved) && mode[0] == 'r')
    {
        return nullptr;
    }
    return std::fopen(resolved.c_str(), mode);
}

namespace
{
// The test hook's byte budget per write; negative: writes are not cut short.
std::atomic<int64_t> g_WriteFailureAfter{-1};

// fwrite, cut short with ENOSPC when the test hook says so.
bool WriteAll(const void* data, size_t size, FILE* file)
{
    const int64_t budget = g_WriteFailureAfter.load();
    if (budget >= 0 && uint64_t(budget) < size)
    {
        std::fwrite(data, 1, size_t(budget), file);
        errno = ENOSPC;
        return false;
    }
    return size == 0 || std::fwrite(data, 1, size, file) == size;
}
} // namespace

void Sys_FailWritesAfter(int64_t bytes)
{
    g_WriteFailureAfter.store(bytes < 0 ? -1 : bytes);
}

bool Sys_WriteFileReplacing(const char* path, const void* data, size_t size, std::string* reason)
{
    std::string why;
    if (path == nullptr || (data == nullptr && size > 0))
    {
        why = "no file or no data";
    }
    std::string resolved;
    Sys_ResolvePath(path ? path : "", resolved);
    const std::string temporary = resolved + ".tmp";
    FILE* file = why.empty() ? std::fopen(temporary.c_str(), "wb") : nullptr;
    if (why.empty() && file == nullptr)
    {
        why = temporary + " cannot be created: " + std::strerror(errno);
    }
    if (file != nullptr)
    {
        const bool written = WriteAll(data, size, file);
        const bool flushed = written && std::fflush(file) == 0 && fsync(fileno(file)) == 0;
        if (!flushed)
        {
            why = temporary + " cannot be written: " + std::strerror(errno);
        }
        if (std::fclose(file) != 0 && why.empty())
        {
            why = temporary + " cannot be closed: " + std::strerror(errno);
        }
        if (why.empty() && std::rename(temporary.c_str(), resolved.c_str()) != 0)
        {
            why = temporary + " cannot be renamed to " + resolved + ": " + std::strerror(errno);
        }
        if (!why.empty())
        {
            std::remove(temporary.c_str());
        }
    }
    if (reason != nullptr)
    {
        *reason = why;
    }
    return why.empty();
}

bool Sys_CreateFolders(const char* path)
{
    if (path == nullptr || *path == '\0')
    {
        return false;
    }
    std::string folder = path;
    for (size_t pos = 1; pos <= folder.size(); ++pos)
    {
        if (pos == folder.size() || folder[pos] == '/')
        {
            std::string part = folder.substr(0, pos);
            if (mkdir(part.c_str(), 0755) != 0 && errno != EEXIST)
            {
                return false;
            }
        }
    }
    struct stat info;
    return stat(folder.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}
