// The save folder: the user's documents folder as the XDG user-dirs settings name it, with
// the game's own "MRVN" folder inside.
#include "platform/Platform.h"

#include <cstdlib>
#include <cstring>

namespace
{

const char* NonEmptyEnv(const char* name)
{
    const char* value = std::getenv(name);
    return (value != nullptr && *value != '\0') ? value : nullptr;
}

// The XDG_DOCUMENTS_DIR line of user-dirs.dirs: XDG_DOCUMENTS_DIR="$HOME/..." or an absolute
// path in double quotes. Empty when the file or the line is missing or malformed.
std::string ReadUserDirsDocuments(const std::string& home)
{
    std::string result;
    FILE* file = std::fopen((home + "/.config/user-dirs.dirs").c_str(), "r");
    if (file == nullptr)
    {
        return result;
    }
    char line[4096];
    while (std::fgets(line, sizeof(line), file) != nullptr)
    {
        const char* p = line;
        while (*p == ' ' || *p == '\t')
        {
            ++p;
        }
        static const char key[] = "XDG_DOCUMENTS_DIR=\"";
        if (std::strncmp(p, key, sizeof(key) - 1) != 0)
        {
            continue;
        }
        p += sizeof(key) - 1;
        const char* end = std::strchr(p, '"');
        if (end == nullptr)
        {
            continue;
        }
        std::string value(p, end);
        if (value.compare(0, 5, "$HOME") == 0 && (value.size() == 5 || value[5] == '/'))
        {
            result = home + value.substr(5);
        }
        else if (!value.empty() && value[0] == '/')
        {
            result = value;
        }
    }
    std::fclose(file);
    return result;
}

} // namespace

std::string Sys_GetSaveFolder()
{
    const char* home = NonEmptyEnv("HOME");
    std::string documents;
    if (const char* xdg = NonEmptyEnv("XDG_DOCUMENTS_DIR"))
    {
        documents = xdg;
    }
    else if (home != nullptr)
    {
        documents = ReadUserDirsDocuments(home);
        if (documents.empty())
        {
            documents = std::string(home) + "/Documents";
        }
    }
    if (documents.empty())
    {
        return "./";
    }
    while (documents.size() > 1 && documents.back() == '/')
    {
        documents.pop_back();
    }
    std::string folder = documents + "/MRVN/";
    if (!Sys_CreateFolders(folder.substr(0, folder.size() - 1).c_str()))
    {
        std::fprintf(stderr, "MRVN: cannot create the save folder %s\n", folder.c_str());
    }
    return folder;
}
