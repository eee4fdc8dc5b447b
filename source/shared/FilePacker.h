// The reader of .cvk resource archives (layout in CvkFormat.h). Open loads the archive's
// index into memory; every read names the archive file again, opens it, reads the entry and
// closes it, so no file is held open between calls. A name missing from the index is looked
// for by scanning the index of the named file, comparing exactly: that is how the "_ext"
// archives, which no reader opens, are read.
//
// A damaged archive (a short file, an entry count the file cannot hold, a name without its
// terminator or longer than the 127 characters of an index key, offsets outside the file or
// in the wrong order) is refused whole: nothing of it is indexed or read.
#pragma once

#include "shared/KvoHash.h"
#include "shared/KvoList.h"
#include "shared/KvoString.h"
#include "shared/MemoryFile.h"

#include <cstdint>
#include <cstdio>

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

    // Finds the entry through the index, else by scanning the archive; on a scan the archive
    // stays open in *file for the read that follows.
    bool Locate(const char* archivePath, const char* name, fileinfo* where, FILE** file);
    // Reads [start, end) of the open archive into a new buffer; false when the bytes are not
    // all there. *allocationFailed tells the one failure that changes the caller's outputs.
    static bool ReadEntry(FILE* file, const fileinfo& where, char** data, int* size,
                          bool* allocationFailed);
};
