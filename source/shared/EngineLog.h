// The engine library's log sink. Every warning and error line of the engine is written here
// and discarded: the engine keeps no log file.
#pragma once

class CEngineLog
{
  public:
    // The file name is kept for the record only; nothing is ever opened.
    explicit CEngineLog(const char* fileName);

    void Write(const char* format, ...) __attribute__((format(printf, 2, 3)));
};

// The one log object of the engine, built at start-up with "EngineLog.txt".
extern CEngineLog g_EngineLog;
