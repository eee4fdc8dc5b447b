// Engine resources read whole: from the device's archives or from loose files.
#include "device/ResourceFiles.h"

#include "device/V7REngineOGL.h"
#include "platform/Platform.h"
#include "shared/FilePacker.h"
#include "shared/MemoryFile.h"

#include <climits>
#include <cstdio>
#include <cstdlib>

bool ReadResourceFromArchives(const char* path, STMemoryFile* out)
{
    CV7REngineOGL* device = CV7REngineOGL::GetInstance();
    // An archive that did not open is null and is passed over. An entry held by both archives
    // comes from this one, since a hit returns at once.
    if (CFilePacker* resources = device->GetResourcesArchive())
    {
        if (resources->ReadMemoryFile("Resources.cvk", path, out))
            return true;
    }
    if (CFilePacker* extension = device->GetResourcesExtArchive())
    {
        if (extension->ReadMemoryFile("Resources_ext.cvk", path, out))
            return true;
    }
    return false;
}

bool ReadLooseResourceFile(const char* path, STMemoryFile* out)
{
    FILE* file = Sys_OpenFile(path, "rb");
    if (!file)
        return false;
    bool ok = false;
    if (fseek(file, 0, SEEK_END) == 0)
    {
        const long size = ftell(file);
        // ftell gives -1 on failure, and the size must fit the int in STMemoryFile. The seek back
        // to the start is needed because measuring left the position at the end.
        if (size >= 0 && size < INT_MAX && fseek(file, 0, SEEK_SET) == 0)
        {
            // An empty file still gets one byte, so data is non-null; fread then returns 0, equal
            // to size, and the read succeeds with size 0.
            char* data = static_cast<char*>(malloc(size > 0 ? static_cast<size_t>(size) : 1));
            if (data &&
                fread(data, 1, static_cast<size_t>(size), file) == static_cast<size_t>(size))
            {
                // Only a complete read touches out, which from here owns the buffer.
                out->data = data;
                out->size = static_cast<int>(size);
                out->position = 0;
                ok = true;
            }
            else
            {
                free(data);
            }
        }
    }
    fclose(file);
    return ok;
}

bool LooseResourceFileExists(const char* path)
{
    FILE* file = Sys_OpenFile(path, "rb");
    if (file == nullptr)
        return false;
    fclose(file);
    return true;
}
