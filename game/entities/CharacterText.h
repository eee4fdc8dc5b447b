/*
 * Small text tests the character code makes on action and item names. Empty strings may hold
 * no text at all, so every test here treats a null text as "".
 */
#pragma once

#include "shared/KvoString.h"

#include <cstring>

inline const char* TextOf(const CKvoString& s)
{
    return s.GetText() ? s.GetText() : "";
}

inline const char* TextOf(const char* psz)
{
    return psz ? psz : "";
}

// Case-sensitive substring test.
inline bool Contains(const char* pszText, const char* pszPart)
{
    return std::strstr(TextOf(pszText), TextOf(pszPart)) != nullptr;
}

inline bool SameText(const char* pszA, const char* pszB)
{
    return std::strcmp(TextOf(pszA), TextOf(pszB)) == 0;
}
