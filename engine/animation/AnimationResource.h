/*
 * Reading a skeleton or animation file whole into memory: from "Resources.cvk", then
 * "Resources_ext.cvk", else from disk, as the model files are read.
 */
#pragma once

struct STMemoryFile;

// False when the file is found nowhere (or a loose file cannot be read); the memory file then
// holds nothing. The data is the caller's (STMemoryFile::Release).
bool ReadAnimationResource(const char* path, STMemoryFile* out);
