/*
 * CByteCursor and CByteWriter: the one way binary records are read and written. Values are
 * little-endian and packed. The cursor checks every read against the end of its bytes: the
 * first read that does not fit fails, leaves its output untouched, and records where it
 * happened ("at byte 14: a uint16 needs 2 bytes, 1 left"); every read after it fails too, so
 * a reader may run a whole record and test once.
 */
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

class CByteCursor
{
  public:
    CByteCursor(const void* pData, size_t nSize);

    bool ReadU32(uint32_t* pValue);
    bool ReadI32(int32_t* pValue);
    bool ReadU16(uint16_t* pValue);
    bool ReadU8(uint8_t* pValue);
    bool ReadFloat(float* pValue);
    bool ReadBytes(void* pOut, size_t nBytes);
    bool Skip(size_t nBytes);
    // The next nBytes in place, without a copy (pixel rows, sample data); valid while the
    // bytes the cursor reads are.
    bool View(size_t nBytes, const unsigned char** ppBytes);
    // Moves to an absolute byte position, backwards too; a position past the end fails.
    bool Seek(size_t nPosition);
    // nBytes bytes; the string ends at the first zero byte among them.
    bool ReadFixedString(size_t nBytes, std::string* pValue);
    // A uint16 length, then that many bytes without terminator. A length above nMaxLength
    // fails without reading the bytes.
    bool ReadCountedString(std::string* pValue, size_t nMaxLength);

    // Marks the cursor failed with a reason of the caller's (a count the bytes cannot hold);
    // the byte position is put in front of it.
    void Fail(const std::string& what);

    size_t Position() const { return m_nAt; }
    size_t Remaining() const { return m_nSize - m_nAt; }
    bool Failed() const { return m_bFailed; }
    // "" while nothing failed; else the first failure and its byte position.
    const std::string& Error() const { return m_error; }

  private:
    bool Take(size_t nBytes, const char* pszWhat, const unsigned char** ppBytes);

    const unsigned char* m_pData;
    size_t m_nSize;
    size_t m_nAt = 0;
    bool m_bFailed = false;
    std::string m_error;
};

class CByteWriter
{
  public:
    void WriteU32(uint32_t value);
    void WriteI32(int32_t value);
    void WriteU16(uint16_t value);
    void WriteFloat(float value);
    void WriteBytes(const void* pData, size_t nBytes);
    // Exactly nBytes bytes: the string cut to fit, zero bytes after it.
    void WriteFixedString(const std::string& value, size_t nBytes);
    // A uint16 length and the bytes, at most nMaxLength of them (nMaxLength itself at most
    // 65535); false when the string had to be cut.
    bool WriteCountedString(const std::string& value, size_t nMaxLength);

    const std::vector<unsigned char>& Bytes() const { return m_bytes; }
    std::vector<unsigned char> TakeBytes() { return std::move(m_bytes); }

  private:
    std::vector<unsigned char> m_bytes;
};

// Up to nMaxBytes from where an open file stands: fewer when the file ends first or a read fails.
std::vector<unsigned char> ReadFilePrefix(FILE* pFile, size_t nMaxBytes);
