// What the texture decoders say of a file they refuse, for the loader's message.
#pragma once

#include "shared/ByteCursor.h"

#include <string>

// Names the byte the file went wrong at and what was found there; returns `result`.
inline int Refuse(std::string* why, size_t at, const std::string& what, int result)
{
    if (why)
        *why = "at byte " + std::to_string(at) + ": " + what;
    return result;
}

// The cursor ran out of bytes: its own error names the place, after `what` when given.
inline int RefuseCut(std::string* why, const CByteCursor& cursor, int result,
                     const char* what = nullptr)
{
    if (why)
        *why = what ? std::string(what) + " " + cursor.Error() : cursor.Error();
    return result;
}
