// An archive entry read into memory. The archive reader fills it; the loaders then read it
// line by line or block by block. The data is allocated with malloc and owned by the caller,
// which frees it with free.
#pragma once

struct STMemoryFile
{
    // Read position, 0 when filled.
    int position = 0;
    char* data = nullptr;
    // Number of bytes in data.
    int size = 0;
};
