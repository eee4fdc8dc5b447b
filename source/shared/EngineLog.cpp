// The discarding log sink and its one instance.
#include "shared/EngineLog.h"

CEngineLog g_EngineLog("EngineLog.txt");

CEngineLog::CEngineLog(const char* fileName) {}

void CEngineLog::Write(const char* format, ...) {}
