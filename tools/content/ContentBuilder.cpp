// The content builder's core: the generator table, loose files and the archives.
#include "ContentBuilder.h"

#include "platform/Platform.h"
#include "shared/CvkWriter.h"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <set>

namespace
{

// The list is a function-local static, so it is built on first call; a registrar that runs during
// static initialisation can add to it whatever the order in which source files are initialised.
std::vector<STContentGenerator>& Registry()
{
    static std::vector<STContentGenerator> generators;
    return generators;
}

std::string Lower(const std::string& text)
{
    std::string result = text;
    for (char& c : result)
    {
        // The cast to unsigned char is needed because std::tolower is undefined for negative
        // values other than EOF, which a plain char above 127 may be.
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    }
    return result;
}

// Adds a slash only where one is lacking: "run" and "a/b" give "run/a/b", as does "run/". An empty
// folder or "." leaves the path as it is.
std::string JoinPath(const std::string& folder, const std::string& path)
{
    if (folder.empty() || folder == ".")
    {
        return path;
    }
    return folder.back() == '/' ? folder + path : folder + "/" + path;
}

} // namespace

// Created by the first AddArchiveEntry that names the archive, and owned by the builder, whose
// destructor deletes it through m_ArchiveOrder.
struct CContentBuilder::STArchive
{
    std::string fileName;
    CCvkWriter writer;
    std::set<std::string> names; // lower-cased, to refuse repeats
};

// Sorts a copy by name, byte by byte, so the run order does not hang on the order of static
// initialisation.
std::vector<STContentGenerator> GetContentGenerators()
{
    std::vector<STContentGenerator> generators = Registry();
    std::sort(generators.begin(), generators.end(),
              [](const STContentGenerator& a, const STContentGenerator& b)
              { return std::strcmp(a.name, b.name) < 0; });
    return generators;
}

// Only the name's pointer is kept, so the text must outlive the registry; a string literal does.
CContentGeneratorRegistrar::CContentGeneratorRegistrar(const char* name,
                                                       ContentGeneratorFunction generate)
{
    Registry().push_back({name, generate});
}

CContentBuilder::CContentBuilder(std::string runDir, std::string sourceDir)
    : m_RunDir(std::move(runDir)), m_SourceDir(std::move(sourceDir))
{
}

CContentBuilder::~CContentBuilder()
{
    for (STArchive* archive : m_ArchiveOrder)
    {
        delete archive;
    }
}

// Always returns false, so a caller can record the error and fail in one statement. Text beyond
// 2047 characters is cut off.
bool CContentBuilder::Fail(const char* format, ...)
{
    char text[2048];
    va_list args;
    va_start(args, format);
    std::vsnprintf(text, sizeof(text), format, args);
    va_end(args);
    std::string message = m_CurrentGenerator.empty() ? text : m_CurrentGenerator + ": " + text;
    m_Errors.push_back(message);
    return false;
}

bool CContentBuilder::WriteFile(const std::string& path, const void* data, size_t size)
{
    if (path.empty() || path[0] == '/')
    {
        return Fail("loose file path must be relative to the run folder: '%s'", path.c_str());
    }
    std::string target;
    Sys_ResolvePath(JoinPath(m_RunDir, path).c_str(), target);
    const size_t slash = target.rfind('/');
    if (slash != std::string::npos && slash > 0 &&
        !Sys_CreateFolders(target.substr(0, slash).c_str()))
    {
        return Fail("cannot create the folder of %s", target.c_str());
    }
    // The data goes to a sibling file that is renamed over the target only once complete, so a
    // failed write leaves no half-written target.
    const std::string temporary = target + ".tmp";
    FILE* file = std::fopen(temporary.c_str(), "wb");
    if (file == nullptr)
    {
        return Fail("cannot create %s: %s", temporary.c_str(), std::strerror(errno));
    }
    bool ok = size == 0 || std::fwrite(data, 1, size, file) == size;
    // fclose comes first in the expression so that the file is closed even after a short write;
    // its result also counts, since buffered data may fail only at the flush.
    ok = (std::fclose(file) == 0) && ok;
    if (!ok || std::rename(temporary.c_str(), target.c_str()) != 0)
    {
        std::remove(temporary.c_str());
        return Fail("cannot write %s", target.c_str());
    }
    ++m_LooseFiles;
    return true;
}

bool CContentBuilder::WriteFile(const std::string& path, const std::string& text)
{
    return WriteFile(path, text.data(), text.size());
}

bool CContentBuilder::AddArchiveEntry(const std::string& archive, const std::string& name,
                                      const void* data, size_t size)
{
    const std::string key = Lower(archive);
    // A reference into the map: an unknown key inserts a null pointer, which the block below fills
    // in place. Keys are lower-cased, so "Data" and "data" share one archive, named as first
    // spelt.
    STArchive*& slot = m_Archives[key];
    if (slot == nullptr)
    {
        slot = new STArchive;
        slot->fileName = archive;
        m_ArchiveOrder.push_back(slot);
    }
    if (!slot->names.insert(Lower(name)).second)
    {
        return Fail("%s already holds an entry named %s", slot->fileName.c_str(), name.c_str());
    }
    std::string error;
    if (!slot->writer.AddEntry(name, data, size, &error))
    {
        return Fail("%s: %s", slot->fileName.c_str(), error.c_str());
    }
    return true;
}

// Stops at the first generator that fails, before Finish, so no archive is written then, though
// loose files already made stay.
bool CContentBuilder::Run(const std::vector<STContentGenerator>& generators)
{
    if (!Sys_CreateFolders(m_RunDir.c_str()))
    {
        return Fail("cannot create the run folder %s", m_RunDir.c_str());
    }
    for (const STContentGenerator& generator : generators)
    {
        m_CurrentGenerator = generator.name;
        const size_t errorsBefore = m_Errors.size();
        if (!generator.generate(*this))
        {
            // A generator may return false without reporting why; this ensures that the failure
            // still leaves a message under its name.
            if (m_Errors.size() == errorsBefore)
            {
                Fail("failed");
            }
            m_CurrentGenerator.clear();
            return false;
        }
        m_CurrentGenerator.clear();
    }
    return Finish();
}

bool CContentBuilder::Finish()
{
    bool ok = true;
    for (STArchive* archive : m_ArchiveOrder)
    {
        std::string error;
        if (!archive->writer.Write(JoinPath(m_RunDir, archive->fileName), &error))
        {
            // Carries on after a failure so that every archive is tried and each error recorded.
            // The "%s" keeps percent signs in the message from being read as formats.
            ok = Fail("%s", error.c_str());
        }
    }
    return ok;
}
