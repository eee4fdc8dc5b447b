// The little-endian byte cursor and writer (see ByteCursor.h).
#include "shared/ByteCursor.h"

#include <cstring>

// Turns packed little-endian bytes into values and back, one byte at a time, so the host's byte
// order does not matter for integers. The cursor's reads go through one bounds check, Take, which
// alone moves the position forward; Seek sets it directly. The first failure sticks, so later
// reads and seeks return false. The writer only appends to a growing vector. Neither side copies
// or stores type information, so a reader must ask for fields in the order they were written.
CByteCursor::CByteCursor(const void* pData, size_t nSize)
    : m_pData(static_cast<const unsigned char*>(pData)), m_nSize(pData ? nSize : 0)
{
}

// Keeps only the first reason, since later failures merely follow from it. The position is the one
// at the time of the call, so callers must not advance before failing.
void CByteCursor::Fail(const std::string& what)
{
    if (m_bFailed)
        return;
    m_bFailed = true;
    m_error = "at byte " + std::to_string(m_nAt) + ": " + what;
}

bool CByteCursor::Take(size_t nBytes, const char* pszWhat, const unsigned char** ppBytes)
{
    if (m_bFailed)
        return false;
    // Compares with what is left rather than adding to the position, so a huge nBytes cannot wrap
    // around and pass.
    if (Remaining() < nBytes)
    {
        Fail(std::string(pszWhat) + " needs " + std::to_string(nBytes) + " bytes, " +
             std::to_string(Remaining()) + " left");
        return false;
    }
    *ppBytes = m_pData + m_nAt;
    m_nAt += nBytes;
    return true;
}

bool CByteCursor::ReadU32(uint32_t* pValue)
{
    const unsigned char* p = nullptr;
    if (!Take(4, "a uint32", &p))
        return false;
    *pValue = uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24;
    return true;
}

// Goes through the unsigned read and reinterprets the bits: FF FF FF FF becomes -1.
bool CByteCursor::ReadI32(int32_t* pValue)
{
    uint32_t bits = 0;
    if (!ReadU32(&bits))
        return false;
    *pValue = static_cast<int32_t>(bits);
    return true;
}

bool CByteCursor::ReadU16(uint16_t* pValue)
{
    const unsigned char* p = nullptr;
    if (!Take(2, "a uint16", &p))
        return false;
    *pValue = uint16_t(p[0] | p[1] << 8);
    return true;
}

bool CByteCursor::ReadU8(uint8_t* pValue)
{
    const unsigned char* p = nullptr;
    if (!Take(1, "a byte", &p))
        return false;
    *pValue = p[0];
    return true;
}

bool CByteCursor::ReadFloat(float* pValue)
{
    uint32_t bits = 0;
    if (!ReadU32(&bits))
        return false;
    // Copies the bit pattern; a cast would convert the number instead.
    std::memcpy(pValue, &bits, sizeof(bits));
    return true;
}

bool CByteCursor::ReadBytes(void* pOut, size_t nBytes)
{
    const unsigned char* p = nullptr;
    if (!Take(nBytes, "a block", &p))
        return false;
    // A zero-length block succeeds without touching pOut.
    if (nBytes)
        std::memcpy(pOut, p, nBytes);
    return true;
}

bool CByteCursor::Skip(size_t nBytes)
{
    const unsigned char* p = nullptr;
    return Take(nBytes, "a block", &p);
}

bool CByteCursor::View(size_t nBytes, const unsigned char** ppBytes)
{
    return Take(nBytes, "a block", ppBytes);
}

bool CByteCursor::Seek(size_t nPosition)
{
    if (m_bFailed)
        return false;
    // The end itself is allowed and leaves nothing to read: with 10 bytes, 10 passes and 11 fails.
    if (nPosition > m_nSize)
    {
        Fail("byte " + std::to_string(nPosition) + " lies past the end of " +
             std::to_string(m_nSize) + " bytes");
        return false;
    }
    m_nAt = nPosition;
    return true;
}

bool CByteCursor::ReadFixedString(size_t nBytes, std::string* pValue)
{
    const unsigned char* p = nullptr;
    if (!Take(nBytes, "a string", &p))
        return false;
    // A field filled to its last byte has no terminator, so the whole field is then the string.
    // Either way the cursor has already passed all nBytes.
    const void* pZero = nBytes ? std::memchr(p, 0, nBytes) : nullptr;
    const size_t nLength = pZero ? size_t(static_cast<const unsigned char*>(pZero) - p) : nBytes;
    pValue->assign(reinterpret_cast<const char*>(p), nLength);
    return true;
}

bool CByteCursor::ReadCountedString(std::string* pValue, size_t nMaxLength)
{
    const size_t nStart = m_nAt;
    uint16_t nLength = 0;
    if (!ReadU16(&nLength))
        return false;
    if (nLength > nMaxLength)
    {
        // Steps back over the length so that the error names the byte where the bad length starts,
        // not the one after it.
        m_nAt = nStart;
        Fail("a string length of " + std::to_string(nLength) + " is above " +
             std::to_string(nMaxLength));
        return false;
    }
    const unsigned char* p = nullptr;
    if (!Take(nLength, "a string", &p))
        return false;
    pValue->assign(reinterpret_cast<const char*>(p), nLength);
    return true;
}

void CByteWriter::WriteU32(uint32_t value)
{
    const unsigned char bytes[4] = {
        static_cast<unsigned char>(value), static_cast<unsigned char>(value >> 8),
        static_cast<unsigned char>(value >> 16), static_cast<unsigned char>(value >> 24)};
    m_bytes.insert(m_bytes.end(), bytes, bytes + 4);
}

void CByteWriter::WriteI32(int32_t value)
{
    WriteU32(static_cast<uint32_t>(value));
}

void CByteWriter::WriteU16(uint16_t value)
{
    m_bytes.push_back(static_cast<unsigned char>(value));
    m_bytes.push_back(static_cast<unsigned char>(value >> 8));
}

void CByteWriter::WriteFloat(float value)
{
    uint32_t bits = 0;
    std::memcpy(&bits, &value, sizeof(bits));
    WriteU32(bits);
}

void CByteWriter::WriteBytes(const void* pData, size_t nBytes)
{
    const unsigned char* p = static_cast<const unsigned char*>(pData);
    if (nBytes)
        m_bytes.insert(m_bytes.end(), p, p + nBytes);
}

// "abc" in 5 bytes becomes 61 62 63 00 00. A string of nBytes or more gets no terminator, which
// ReadFixedString accepts.
void CByteWriter::WriteFixedString(const std::string& value, size_t nBytes)
{
    const size_t nKept = value.size() < nBytes ? value.size() : nBytes;
    WriteBytes(value.data(), nKept);
    m_bytes.insert(m_bytes.end(), nBytes - nKept, 0);
}

bool CByteWriter::WriteCountedString(const std::string& value, size_t nMaxLength)
{
    // The length is stored in 16 bits, so a larger limit would let it wrap.
    if (nMaxLength > 0xffff)
        nMaxLength = 0xffff;
    const size_t nKept = value.size() < nMaxLength ? value.size() : nMaxLength;
    WriteU16(static_cast<uint16_t>(nKept));
    WriteBytes(value.data(), nKept);
    // A cut string is still written as a valid record: "abcdef" with a limit of 4 stores length 4
    // and "abcd", then returns false.
    return nKept == value.size();
}

std::vector<unsigned char> ReadFilePrefix(FILE* pFile, size_t nMaxBytes)
{
    std::vector<unsigned char> bytes(nMaxBytes);
    // Shrinks the full-size buffer to what was really read; a null file gives an empty vector.
    bytes.resize(pFile ? std::fread(bytes.data(), 1, nMaxBytes, pFile) : 0);
    return bytes;
}
