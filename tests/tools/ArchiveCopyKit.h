// What the lint tests share: problems joined into one text, and a copy of the built archive with
// one animation left out and another cut short, written to a file of the test's own.
#pragma once

#include "shared/CvkWriter.h"
#include "shared/FilePacker.h"

#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

inline std::string JoinLines(const std::vector<std::string>& lines)
{
    std::string text;
    for (const std::string& line : lines)
        text += line + "\n";
    return text;
}

struct STArchiveCopy
{
    std::string removed; // left out of the copy
    std::string cut;     // an animation whose end is moved to cutSeconds
    float cutSeconds = 0.0f;
    bool modelsOnly = false; // copy only what lies under "models/"
};

// False with *why when the source cannot be read, the copy cannot be written, or either named
// file is not in the source.
inline bool WriteArchiveCopy(const std::string& source, const STArchiveCopy& change,
                             size_t endOffset, const std::string& path, std::string* why)
{
    CFilePacker archive;
    if (!archive.Open(source.c_str()))
    {
        *why = "cannot open " + source;
        return false;
    }
    CCvkWriter copy;
    bool sawRemoved = false, sawCut = false;
    for (auto* node = archive.m_FileNames.GetHead(); node; node = node->next)
    {
        const std::string name = node->value.GetText();
        if (change.modelsOnly && name.rfind("models/", 0) != 0)
            continue;
        if (name == change.removed)
        {
            sawRemoved = true;
            continue;
        }
        char* data = nullptr;
        int size = 0;
        if (!archive.ReadFile(source.c_str(), name.c_str(), &data, &size))
        {
            *why = "cannot read " + name;
            return false;
        }
        if (name == change.cut)
        {
            sawCut = true;
            std::memcpy(data + endOffset, &change.cutSeconds, 4);
        }
        const bool added = copy.AddEntry(name, data, static_cast<size_t>(size), why);
        std::free(data);
        if (!added)
            return false;
    }
    if (!sawRemoved || !sawCut)
    {
        *why = "the source lacks " + (sawRemoved ? change.cut : change.removed);
        return false;
    }
    return copy.Write(path, why);
}
