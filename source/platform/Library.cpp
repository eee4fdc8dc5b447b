// Shared-library loading on dlopen/dlsym, and the program's own folder.
#include "platform/Platform.h"

#include <dlfcn.h>
#include <limits.h>
#include <string>
#include <unistd.h>

namespace
{
// Kept per thread, so a failed load on one thread never replaces the text another is about to
// read.
thread_local std::string t_strLibraryError;
}

const char* Sys_GetProgramFolder()
{
    // Computed once, on the first call; later calls return the same pointer.
    static const std::string s_strFolder = []
    {
        char szPath[PATH_MAX];
        // readlink adds no terminating zero, so the string below is built from the returned
        // length.
        const ssize_t n = readlink("/proc/self/exe", szPath, sizeof(szPath) - 1);
        if (n <= 0)
            return std::string("./");
        std::string strPath(szPath, static_cast<size_t>(n));
        const size_t nSlash = strPath.rfind('/');
        // The + 1 keeps the slash: "/opt/game/run" gives "/opt/game/".
        return nSlash == std::string::npos ? std::string("./") : strPath.substr(0, nSlash + 1);
    }();
    return s_strFolder.c_str();
}

void* Sys_LoadLibrary(const char* pszPath)
{
    // Clearing first leaves "" after a success, and also after a null path, which fails without a
    // text.
    t_strLibraryError.clear();
    if (!pszPath)
        return nullptr;
    void* pLibrary = dlopen(pszPath, RTLD_NOW | RTLD_LOCAL);
    if (!pLibrary)
    {
        // dlerror forgets its message once read, so it is called once and the text copied.
        const char* pszError = dlerror();
        t_strLibraryError = pszError ? pszError : "unknown error";
    }
    return pLibrary;
}

void* Sys_GetLibrarySymbol(void* pLibrary, const char* pszName)
{
    // dlsym(NULL, ...) would search the whole process: a missing library has no symbols.
    if (!pLibrary || !pszName)
        return nullptr;
    return dlsym(pLibrary, pszName);
}

const char* Sys_GetLibraryError()
{
    return t_strLibraryError.c_str();
}
