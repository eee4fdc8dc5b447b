/*
 * Reading an engine resource whole into memory: from the archives the device opened
 * ("Resources.cvk", then "Resources_ext.cvk"), or from a loose file on disk. The data is the
 * caller's (STMemoryFile::Release). Also whether a loose file is there.
 */
#pragma once

struct STMemoryFile;

// From "Resources.cvk", else from "Resources_ext.cvk", through the device's readers; false when
// neither is open or holds the entry. Asks the device instance for its archives.
bool ReadResourceFromArchives(const char* path, STMemoryFile* out);

// The whole loose file in a malloc'd memory file; false when it cannot be opened or read.
bool ReadLooseResourceFile(const char* path, STMemoryFile* out);

// Whether a loose file opens for reading.
bool LooseResourceFileExists(const char* path);
