// Fuzz target: ".cvk" archives through CFilePacker, as the game opens and reads them: the index
// of an opened archive, every entry it names, and the scan of an archive that was never opened
// (how the "_ext" archives are read).
#include "FuzzSupport.h"

#include "shared/FilePacker.h"

#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string path = FuzzWriteFile("fuzz.cvk", data, size);
    CFilePacker opened;
    CFilePacker unopened;
    if (opened.Open(path.c_str()))
    {
        int scanned = 0;
        for (CKvoListNode<CKvoString>* p = opened.m_FileNames.GetHead(); p; p = p->next)
        {
            const char* name = p->value.GetText();
            char* entry = nullptr;
            int entrySize = 0;
            if (opened.ReadFile(path.c_str(), name, &entry, &entrySize))
                std::free(entry);
            STMemoryFile file;
            if (opened.ReadMemoryFile(path.c_str(), name, &file))
                file.Release();
            // Every scan reads the whole index again: a few are enough.
            if (scanned++ < 4 && unopened.Exists(path.c_str(), name))
            {
                entry = nullptr;
                if (unopened.ReadFile(path.c_str(), name, &entry, &entrySize))
                    std::free(entry);
            }
        }
    }
    unopened.Exists(path.c_str(), "no such entry");
    return 0;
}
