/*
 * CKvoString. Every copy goes through a length-bounded copy, so a length that does not match
 * its text can never overrun a buffer. Appending builds the new buffer before freeing the old
 * one, which makes appending a string to itself safe and needs no shared staging buffer (so
 * any thread may append to its own strings).
 */
#include "shared/KvoString.h"

#include <cstring>

namespace
{
// Length of the text bounded by nLength; 0 for a null text or a length of 0 or less.
size_t BoundedLength(const char* pszText, int nLength)
{
    if (!pszText || nLength <= 0)
        return 0;
    // strnlen stops at the terminator or at the limit, whichever comes first: "abc" with limit 10
    // gives 3, with limit 2 gives 2.
    return strnlen(pszText, static_cast<size_t>(nLength));
}

// The text may be null only when nLength is 0; otherwise nLength bytes must be readable. The
// caller owns the result and frees it with delete[].
char* CopyText(const char* pszText, size_t nLength)
{
    char* pBuffer = new char[nLength + 1];
    if (nLength)
        std::memcpy(pBuffer, pszText, nLength);
    pBuffer[nLength] = '\0';
    return pBuffer;
}
} // namespace

int KvoCompareNoCase(const char* pszA, const char* pszB)
{
    for (;; ++pszA, ++pszB)
    {
        // Going through unsigned char makes bytes above 127 sort after ASCII whether or not plain
        // char is signed. The shorter text meets its terminator first, so "ab" against "abc" gives
        // 0 - 99 = -99.
        const int a = static_cast<unsigned char>(KvoToLower(*pszA));
        const int b = static_cast<unsigned char>(KvoToLower(*pszB));
        if (a != b || a == 0)
            return a - b;
    }
}

CKvoString::CKvoString(const char* pszText) : m_pText(nullptr)
{
    // Set frees the previous buffer, so m_pText has to be null before this call.
    Set(pszText, pszText ? static_cast<int>(std::strlen(pszText)) : 0);
}

CKvoString::CKvoString(const CKvoString& other) : m_pText(nullptr)
{
    Set(other.m_pText, other.GetLength());
}

CKvoString::CKvoString(const char* pszText1, int nLength1, const char* pszText2, int nLength2)
    : m_pText(nullptr)
{
    // The lengths as given decide between null and empty, not the bounded ones: ("", 5, null, 0)
    // gets past this test and becomes "", while two lengths of 0 leave the string null.
    if ((nLength1 > 0 ? nLength1 : 0) + (nLength2 > 0 ? nLength2 : 0) == 0)
        return;
    const size_t n1 = BoundedLength(pszText1, nLength1);
    const size_t n2 = BoundedLength(pszText2, nLength2);
    m_pText = new char[n1 + n2 + 1];
    if (n1)
        std::memcpy(m_pText, pszText1, n1);
    if (n2)
        std::memcpy(m_pText + n1, pszText2, n2);
    m_pText[n1 + n2] = '\0';
}

CKvoString::~CKvoString()
{
    delete[] m_pText;
    m_pText = nullptr;
}

void CKvoString::Set(const char* pszText, int nLength)
{
    if (m_pText && pszText == m_pText)
        return;
    // Copy before freeing: the text may lie inside the current buffer.
    char* pNew = nullptr;
    // Only a null text with length 0 makes the string null. A non-null text of length 0 gives a
    // one-byte buffer holding "", so copies keep null and empty apart.
    if (pszText || nLength != 0)
        pNew = CopyText(pszText, BoundedLength(pszText, nLength));
    delete[] m_pText;
    m_pText = pNew;
}

CKvoString& CKvoString::operator=(const char* pszText)
{
    Set(pszText, pszText ? static_cast<int>(std::strlen(pszText)) : 0);
    return *this;
}

CKvoString& CKvoString::operator=(const CKvoString& other)
{
    Set(other.m_pText, other.GetLength());
    return *this;
}

bool CKvoString::operator==(const char* pszText) const
{
    // Covers null against null and a string compared with its own buffer. After this, a single
    // null side means unequal, which keeps null different from "" and keeps null out of
    // KvoCompareNoCase.
    if (m_pText == pszText)
        return true;
    if (!m_pText || !pszText)
        return false;
    return KvoCompareNoCase(m_pText, pszText) == 0;
}

void CKvoString::Append(const char* pszText, int nLength)
{
    // With nothing to add the buffer is left as it is, so appending "" to a null string leaves it
    // null.
    const size_t nAdd = BoundedLength(pszText, nLength);
    if (nAdd == 0)
        return;
    const size_t nOld = m_pText ? std::strlen(m_pText) : 0;
    char* pNew = new char[nOld + nAdd + 1];
    if (nOld)
        std::memcpy(pNew, m_pText, nOld);
    std::memcpy(pNew + nOld, pszText, nAdd);
    pNew[nOld + nAdd] = '\0';
    delete[] m_pText;
    m_pText = pNew;
}

CKvoString& CKvoString::operator+=(const CKvoString& other)
{
    Append(other.m_pText, other.GetLength());
    return *this;
}

CKvoString& CKvoString::operator+=(const char* pszText)
{
    Append(pszText, pszText ? static_cast<int>(std::strlen(pszText)) : 0);
    return *this;
}

CKvoString& CKvoString::operator+=(char c)
{
    // A '\0' character has bounded length 0, so adding it changes nothing.
    const char text[2] = {c, '\0'};
    Append(text, 1);
    return *this;
}

int CKvoString::GetLength() const
{
    // The length is not stored but counted on each call, so it follows direct changes to the
    // buffer and costs time proportional to the text.
    return m_pText ? static_cast<int>(std::strlen(m_pText)) : 0;
}

void CKvoString::Split(const char* pszText, const char* pszDelimiter, CKvoList<CKvoString>& out)
{
    if (!pszText || !*pszText)
        return;
    if (!pszDelimiter || !*pszDelimiter)
    {
        out.PushBack(CKvoString(pszText));
        return;
    }
    const size_t nTotal = std::strlen(pszText);
    const size_t nDelimiter = std::strlen(pszDelimiter);
    size_t nConsumed = 0;
    const char* pCursor = pszText;
    while (nConsumed < nTotal)
    {
        const char* pFound = std::strstr(pCursor, pszDelimiter);
        if (!pFound && !*pCursor)
            break;
        const char* pEnd = pFound ? pFound : pCursor + std::strlen(pCursor);
        const size_t nPiece = static_cast<size_t>(pEnd - pCursor);
        CKvoString piece;
        piece.Set(pCursor, static_cast<int>(nPiece)); // an empty piece is "", not null
        out.PushBack(piece);
        // The delimiter is counted even after a last piece that has none, which only pushes the
        // count past nTotal and ends the loop. For "a,,b," split at "," the count goes 2, 3, 5 and
        // stops at the total of 5, giving "a", "" and "b" with no empty last piece.
        nConsumed += nPiece + nDelimiter;
        pCursor = pFound ? pFound + nDelimiter : pEnd;
    }
}

CKvoString operator+(const CKvoString& a, const CKvoString& b)
{
    // A null operand adds nothing, but two operands of length 0 give a null string, even when both
    // are "".
    return CKvoString(a.m_pText, a.GetLength(), b.m_pText, b.GetLength());
}

CKvoString operator+(const CKvoString& a, const char* b)
{
    return CKvoString(a.m_pText, a.GetLength(), b, b ? static_cast<int>(std::strlen(b)) : 0);
}

CKvoString operator+(const char* a, const CKvoString& b)
{
    return CKvoString(a, a ? static_cast<int>(std::strlen(a)) : 0, b.m_pText, b.GetLength());
}
