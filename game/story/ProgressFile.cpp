// The save folder (see ProgressFile.h).
#include "story/ProgressFile.h"

#include "platform/Platform.h"

CKvoString GetSaveFolder()
{
    const std::string strFolder = Sys_GetSaveFolder();
    return CKvoString(strFolder.c_str());
}
