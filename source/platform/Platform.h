// Non-portable system services, implemented on SDL2 and POSIX. This is the only header of the
// platform layer that other modules include; no SDL or POSIX call is made outside this folder.
// Every function says in one line what it guarantees. Names carry the Sys_ prefix.
#pragma once

#include <cstdint>

// ---- Shared libraries -------------------------------------------------------------------------

// Folder of the running program (from /proc/self/exe), with a trailing '/'; "./" when unknown.
const char* Sys_GetProgramFolder();

// Loads a shared library by path with every symbol bound now and kept local to it; null on
// failure (Sys_GetLibraryError says why). A loaded library is never unloaded.
void* Sys_LoadLibrary(const char* pszPath);

// Address of an exported symbol; null when the library is null or does not export the name.
void* Sys_GetLibrarySymbol(void* pLibrary, const char* pszName);

// Text of the last failed Sys_LoadLibrary on this thread; "" when none failed.
const char* Sys_GetLibraryError();
