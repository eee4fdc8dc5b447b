// Case-blind file access: resources are named as on a file system that ignores letter case and
// separates folders with '\', so a name that does not exist as written is looked up component
// by component ignoring ASCII case.
#include "platform/Platform.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <dirent.h>
#include <strings.h>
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

// The entry of `folder` that equals `name` ignoring ASCII case, the first in byte order when
// several do; empty when there is none.
std::string FindCaseBlind(const std::string& folder, const std::string& name)
{
    std::string best;
    DIR* dir = opendir(folder.empty() ? "." : folder.c_str());
    if (dir == nullptr)
    {
        return best;
    }
    while (dirent* entry = readdir(dir))
    {
        if (strcasecmp(entry->d_name, name.c_str()) == 0 && (best.empty() || best > entry->d_name))
        {
            best = entry->d_name;
        }
    }
    closedir(dir);
    return best;
}

} // namespace

bool Sys_ResolvePath(const char* path, std::string& resolved)
{
    resolved.clear();
    if (path == nullptr)
    {
        return false;
    }
    std::string wanted = path;
    for (char& c : wanted)
    {
        if (c == '\\')
        {
            c = '/';
        }
    }
    resolved = wanted;
    if (wanted.empty())
    {
        return false;
    }
    if (PathExists(wanted))
    {
        return true;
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
            std::string match = FindCaseBlind(prefix, component);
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
    Sys_ResolvePath(path, resolved);
    return std::fopen(resolved.c_str(), mode);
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
        const bool written = size == 0 || std::fwrite(data, 1, size, file) == size;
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
