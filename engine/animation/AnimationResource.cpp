// Skeleton and animation files from the engine's archives or from disk.
#include "animation/AnimationResource.h"

#include "device/ResourceFiles.h"
#include "device/V7REngineOGL.h"
#include "shared/MemoryFile.h"

bool ReadAnimationResource(const char* path, STMemoryFile* out)
{
    *out = STMemoryFile();
    if (!path)
        return false;
    // Only a device that exists has archives open; the lookup must not create one.
    if (CV7REngineOGL::HasInstance() && ReadResourceFromArchives(path, out))
        return true;
    return ReadLooseResourceFile(path, out);
}
