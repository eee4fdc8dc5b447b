// An archive entry read into memory. The archive reader fills it; the loaders then read it
// line by line or block by block. The data is allocated with malloc and owned by the caller,
// which frees it with free.
#pragma once

#include <cstdlib>
#include <cstring>

struct STMemoryFile
{
    // Read position, 0 when filled.
    int position = 0;
    char* data = nullptr;
    // Number of bytes in data.
    int size = 0;

    // Copies size x count bytes from the read position, clipped to what remains, and moves
    // past them; returns the bytes copied (0 without data or at the end).
    int Read(void* dst, int itemSize, int count)
    {
        if (!data || position < 0 || position >= size || itemSize <= 0 || count <= 0)
            return 0;
        const long long wanted = static_cast<long long>(itemSize) * count;
        const int bytes = wanted < size - position ? static_cast<int>(wanted) : size - position;
        memcpy(dst, data + position, static_cast<size_t>(bytes));
        position += bytes;
        return bytes;
    }

    // Moves the read position to the given offset (the size when beyond it); false, with the
    // position unchanged, without data, when already at the end, or for a negative offset.
    bool Seek(int offset)
    {
        if (!data || position >= size || offset < 0)
            return false;
        position = offset > size ? size : offset;
        return true;
    }

    // Reads one line into buffer, which is first filled with max zero bytes: characters up to
    // and including a '\n', up to max - 1 characters (the terminator always fits), or to the
    // end of the data. A '\r' is stored as '\n' and a '\n' right after it is skipped, so
    // "\r\n", "\n" and a lone "\r" all end a line. The position moves past what was consumed;
    // false when nothing was (at the end, or without data or room).
    bool ReadLine(char* buffer, unsigned int max)
    {
        if (!buffer || max == 0)
            return false;
        memset(buffer, 0, max);
        if (!data || position < 0 || position >= size || max < 2)
            return false;
        unsigned int stored = 0;
        while (stored < max - 1 && position < size)
        {
            const char c = data[position++];
            if (c == '\r')
            {
                buffer[stored++] = '\n';
                if (position < size && data[position] == '\n')
                    ++position;
                break;
            }
            buffer[stored++] = c;
            if (c == '\n')
                break;
        }
        return true;
    }

    // Frees the data and forgets it, so a second Release does nothing.
    void Release()
    {
        free(data);
        data = nullptr;
    }
};
