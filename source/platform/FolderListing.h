// Private to the platform layer: the case-blind lookup of one name in one folder.
#pragma once

#include <string>

// The entry of `folder` ("" is the working folder) that equals `name` ignoring ASCII case, the
// first in byte order when several do; empty when there is none. Thread-safe.
std::string FindInFolderIgnoringCase(const std::string& folder, const std::string& name);
