// Message boxes. A run that nobody watches (CI, tests, no display) must never wait for an
// answer, so the box then becomes two lines on stderr and the caller's default answer.
#include "platform/Platform.h"

#include <atomic>
#include <cstdlib>
#include <cstring>

namespace
{

// Sends a box to the installed dialog when there is one and somebody can answer, and otherwise
// prints it. The default answer is first made to fit the buttons, so both routes receive a valid
// one.
SysMessageBoxDialog g_Dialog = nullptr;
// -1 leaves the decision to the environment; 0 forces attended and 1 unattended.
std::atomic<int> g_Unattended{-1};

// Empty and "0" count as not set, so CI=0 does not make a run unattended.
bool EnvSet(const char* name)
{
    const char* value = std::getenv(name);
    return value != nullptr && *value != '\0' && std::strcmp(value, "0") != 0;
}

const char* AnswerName(ESysMessageBoxAnswer answer)
{
    switch (answer)
    {
    case SYS_ANSWER_YES:
        return "Yes";
    case SYS_ANSWER_NO:
        return "No";
    default:
        return "OK";
    }
}

} // namespace

bool Sys_IsUnattended()
{
    int forced = g_Unattended.load();
    if (forced >= 0)
    {
        return forced != 0;
    }
    // Checked before the displays, so a CI run with a display is still unattended.
    if (EnvSet("CI") || EnvSet("MRVN_UNATTENDED"))
    {
        return true;
    }
    return !EnvSet("DISPLAY") && !EnvSet("WAYLAND_DISPLAY");
}

void Sys_SetUnattended(int unattended)
{
    g_Unattended.store(unattended < 0 ? -1 : (unattended != 0 ? 1 : 0));
}

void Sys_SetMessageBoxDialog(SysMessageBoxDialog dialog)
{
    g_Dialog = dialog;
}

ESysMessageBoxAnswer Sys_MessageBox(const char* caption, const char* text,
                                    ESysMessageBoxButtons buttons,
                                    ESysMessageBoxAnswer defaultAnswer)
{
    if (buttons == SYS_MESSAGEBOX_OK)
    {
        defaultAnswer = SYS_ANSWER_OK;
    }
    else if (defaultAnswer == SYS_ANSWER_OK)
    {
        // OK is no answer to a yes/no question, so it is replaced by Yes.
        defaultAnswer = SYS_ANSWER_YES;
    }
    if (g_Dialog != nullptr && !Sys_IsUnattended())
    {
        return g_Dialog(caption, text, buttons, defaultAnswer);
    }
    std::fprintf(stderr, "MRVN message box: %s\n%s\n", caption != nullptr ? caption : "",
                 text != nullptr ? text : "");
    if (buttons == SYS_MESSAGEBOX_YESNO)
    {
        std::fprintf(stderr, "(answered %s)\n", AnswerName(defaultAnswer));
    }
    std::fflush(stderr);
    return defaultAnswer;
}
