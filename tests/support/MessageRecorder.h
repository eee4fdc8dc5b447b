/*
 * Records every message box shown while it lives ("caption: text"), answering each with its
 * default, instead of printing it.
 */
#pragma once

#include "platform/Platform.h"

#include <string>
#include <vector>

/* Only one may live at a time: the dialog hook is a plain function that finds its recorder through
   a static pointer, so a second would take over the messages and unhook both when destroyed. */
class CMessageRecorder
{
  public:
    CMessageRecorder()
    {
        s_pActive = this;
        Sys_SetUnattended(0);
        Sys_SetMessageBoxDialog(&CMessageRecorder::Record);
    }
    ~CMessageRecorder()
    {
        Sys_SetMessageBoxDialog(nullptr);
        Sys_SetUnattended(-1);
        s_pActive = nullptr;
    }
    CMessageRecorder(const CMessageRecorder&) = delete;
    CMessageRecorder& operator=(const CMessageRecorder&) = delete;

    /* The reference is valid only while the recorder lives. */
    const std::vector<std::string>& Texts() const { return m_Texts; }

  private:
    static ESysMessageBoxAnswer Record(const char* caption, const char* text,
                                       ESysMessageBoxButtons buttons,
                                       ESysMessageBoxAnswer defaultAnswer)
    {
        /* Caption "Save" with text "Disk full" is kept as "Save: Disk full"; the buttons offered
           are not recorded. */
        if (s_pActive)
            s_pActive->m_Texts.push_back(std::string(caption) + ": " + text);
        return defaultAnswer;
    }

    static inline CMessageRecorder* s_pActive = nullptr;
    std::vector<std::string> m_Texts;
};
