// The reader of .cvk resource archives (layout in CvkFormat.h). Open loads the archive's
// index into memory; every read names the archive file again and reads the entry from the file
// that name names at that moment. A name missing from the index is looked for by scanning the
// index of the named file, comparing exactly: that is how the "_ext" archives, which no reader
// opens, are read. The scan is skipped when the named file is the one opened and has not
// changed, since its index then holds every name the scan could find.
//
// No archive file is held open between calls: each read opens, reads and closes the file its
// name names. The reader is safe to use from several threads.
//
// A damaged archive (a short file, an entry count the file cannot hold, a name without its
// terminator or longer than the 127 characters of an index key, offsets outside the file or
// in the wrong order) is refused whole: nothing of it is indexed or read.
#pragma once

#include "platform/Platform.h"
#include "shared/KvoHash.h"
#include "shared/KvoList.h"
#include "shared/KvoString.h"
#include "shared/MemoryFile.h"

#include <cstdint>
#include <mutex>
#include <string>

class CFilePacker
{
  public:
    // Where an entry lies in its archive: the bytes [start, end).
    struct fileinfo
    {
        int32_t start;
        int32_t end;
    };

    // An empty name list; an index of 101 buckets that ignores letter case.
    CFilePacker();
    ~CFilePacker();

    // Clears the index and loads the archive's, appending its names to the name list. False
    // when the file cannot be opened or is damaged; the index then stays empty.
    bool Open(const char* archivePath);

    // True when the name is in the index (whatever archive is named: the callers pass the one
    // that was opened), else when the archive at archivePath holds exactly that name.
    bool Exists(const char* archivePath, const char* name);

    // Reads the whole entry into a new malloc buffer of exactly size bytes (no terminating
    // zero; a zero-length entry gives a valid pointer and size 0), which the caller frees. On
    // failure data and size are left as they were, except that a failed allocation sets the
    // data pointer to null.
    bool ReadFile(const char* archivePath, const char* name, char** data, int* size);

    // The same into a memory file: data, size, position 0. On a failed allocation only the
    // data pointer is changed (to null).
    bool ReadMemoryFile(const char* archivePath, const char* name, STMemoryFile* file);

    // Every name read by Open, in index order, repeats included; walked by the preload.
    CKvoList<CKvoString> m_FileNames;
    // Name to place; keys compare ignoring case. A name repeated in an archive keeps its
    // first place.
    CKvoHash<fileinfo> m_Index;

  private:
    CFilePacker(const CFilePacker&) = delete;
    CFilePacker& operator=(const CFilePacker&) = delete;

    // Finds the entry through the index, else by scanning the archive. *file is the archive
    // to read it from (null when not found, or when found in the index: ReadFile opens then).
    bool Locate(const char* archivePath, const char* name, fileinfo* where, SysReadFile* file,
                int64_t* fileSize);
    // True when archivePath is the archive the index was read from and the file has not
    // changed since: a name the index lacks is then not in the file.
    bool IndexAnswersFor(const char* archivePath) const;
    // Opens the file archivePath names and gives its size; it stays open (the held file) until
    // the public call returns. A call opens at most one: a scan that finds the entry hands its
    // file on to the read. -1 when there is none.
    SysReadFile ArchiveFile(const char* archivePath, int64_t* fileSize);
    void ReleaseHeldFile();
    // Closes the held file when a public call returns.
    struct CloseAtReturn;
    // Reads [start, end) of the open archive of fileSize bytes into a new buffer; false when
    // the bytes are not all there. *allocationFailed tells the one failure that changes the
    // caller's outputs.
    static bool ReadEntry(SysReadFile file, int64_t fileSize, const fileinfo& where, char** data,
                          int* size, bool* allocationFailed);

    // The archive the index was read from, as Open was given it, and what its file was then.
    std::string m_OpenedPath;
    STSysFileIdentity m_OpenedIdentity;
    bool m_bIndexIsWhole = false;

    // The archive file open within a call; the lock makes the calls one at a time.
    std::mutex m_HeldLock;
    SysReadFile m_HeldFile = -1;
};
