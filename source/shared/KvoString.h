/*
 * CKvoString: the one string type of both deliverables, the owner of one zero-terminated buffer
 * of exactly length + 1 bytes. Two rules the rest of the system relies on:
 *   - every equality test ignores letter case (ASCII A-Z), and
 *   - a string that holds nothing (null text) differs from one that holds the empty text:
 *     null == null, null != "", "" == "".
 * Users read m_pText directly (it may be null) wherever a plain text is needed.
 */
#pragma once

#include "shared/KvoList.h"

// Case-blind comparison of two texts as the strings compare them (ASCII letters only, so the
// result does not depend on the locale). Both must be non-null.
int KvoCompareNoCase(const char* pszA, const char* pszB);

inline char KvoToLower(char c)
{
    return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
}

class CKvoString
{
  public:
    CKvoString() : m_pText(nullptr) {}
    CKvoString(const char* pszText);
    CKvoString(const CKvoString& other);
    // The concatenation of two texts; null when both lengths are 0.
    CKvoString(const char* pszText1, int nLength1, const char* pszText2, int nLength2);
    ~CKvoString();

    // Replaces the text with the first nLength characters of pszText. A null text with length
    // 0 makes the string null; pszText may be the string's own buffer or lie inside it.
    void Set(const char* pszText, int nLength);

    CKvoString& operator=(const char* pszText);
    CKvoString& operator=(const CKvoString& other);

    bool operator==(const CKvoString& other) const { return *this == other.m_pText; }
    bool operator==(const char* pszText) const;
    bool operator!=(const CKvoString& other) const { return !(*this == other); }
    bool operator!=(const char* pszText) const { return !(*this == pszText); }

    // Appends the first nLength characters of pszText; nothing when nLength <= 0. The text may
    // be the string's own.
    void Append(const char* pszText, int nLength);
    CKvoString& operator+=(const CKvoString& other);
    CKvoString& operator+=(const char* pszText);
    CKvoString& operator+=(char c);

    int GetLength() const;
    const char* GetText() const { return m_pText; }

    // Appends to the tail of out the pieces of pszText between occurrences of the delimiter.
    // Empty pieces are kept as empty texts, except that a delimiter at the very end gives no
    // empty last piece. A null or empty text gives nothing; a null or empty delimiter gives
    // the whole text as one piece.
    static void Split(const char* pszText, const char* pszDelimiter, CKvoList<CKvoString>& out);

    char* m_pText;
};

CKvoString operator+(const CKvoString& a, const CKvoString& b);
CKvoString operator+(const CKvoString& a, const char* b);
CKvoString operator+(const char* a, const CKvoString& b);
