// Private to the platform layer: the case-blind lookup of one name in one folder.
#pragma once

#include <string>

// The entry of `folder` ("" is the working folder) that equals `name` ignoring ASCII case, the
// first in byte order when several do; empty when there is none, or when `folder` is not a
// folder that can be read (*isFolder, when given, is then false). Thread-safe.
std::string FindInFolderIgnoringCase(const std::string& folder, const std::string& name,
                                     bool* isFolder = nullptr);

// The path with every '\\' turned into '/', as the resolving starts.
std::string WithForwardSlashes(const char* path);

// Sys_ResolvePath for a path (with '/' separators, not empty) known not to exist as written.
bool ResolveMissingPath(const std::string& wanted, std::string& resolved);
