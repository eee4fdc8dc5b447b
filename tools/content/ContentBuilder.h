// The content builder's core. Each content family (textures, fonts, shaders, sounds, music,
// models...) is a source file of its own in this folder that registers a generator with
// MRVN_CONTENT_GENERATOR. A generator writes loose files into the run folder and/or adds
// entries to named archives; the builder packs the archives once every generator has run.
// A family looks like this (a family that needs a library links it to mrvn_content_objects
// in this folder's CMakeLists.txt):
//
//     static bool GenerateFonts(CContentBuilder& builder)
//     {
//         const std::vector<char> tga = MakeFontTexture();
//         return builder.WriteFile("Textures/fontx2.tga", tga.data(), tga.size()) &&
//                builder.AddArchiveEntry("Resources.cvk", "textures/x.dds", dds, ddsSize);
//     }
//     MRVN_CONTENT_GENERATOR(fonts, GenerateFonts);
//
// Families run in the order of their names; entries keep the order in which they are added,
// which is the order of the archive's index (the order the game preloads them in).
#pragma once

#include <cstddef>
#include <map>
#include <string>
#include <vector>

class CContentBuilder;

// Returns false after reporting what went wrong with CContentBuilder::Fail.
using ContentGeneratorFunction = bool (*)(CContentBuilder& builder);

struct STContentGenerator
{
    const char* name;
    ContentGeneratorFunction generate;
};

// Every registered generator, ordered by name so that builds are reproducible.
std::vector<STContentGenerator> GetContentGenerators();

class CContentGeneratorRegistrar
{
  public:
    CContentGeneratorRegistrar(const char* name, ContentGeneratorFunction generate);
};

// Registers `function` under `name` (a plain identifier, unique among the families).
#define MRVN_CONTENT_GENERATOR(name, function)                                                     \
    static CContentGeneratorRegistrar s_ContentGenerator_##name(#name, function)

class CContentBuilder
{
  public:
    // `runDir` is the folder the game runs in; `sourceDir` holds the committed text sources
    // of the content (tables, layouts).
    CContentBuilder(std::string runDir, std::string sourceDir);
    ~CContentBuilder();
    CContentBuilder(const CContentBuilder&) = delete;
    CContentBuilder& operator=(const CContentBuilder&) = delete;

    const std::string& GetRunDir() const { return m_RunDir; }
    const std::string& GetSourceDir() const { return m_SourceDir; }

    // Writes a loose file at a path relative to the run folder ('/' separators), creating its
    // folders; an existing file (of any letter case) is replaced whole.
    bool WriteFile(const std::string& path, const void* data, size_t size);
    bool WriteFile(const std::string& path, const std::string& text);

    // Adds an entry to the named archive of the run folder, written by Finish in the order
    // the entries were added. Archive names ignore letter case: "Resources.cvk" and
    // "resources.cvk" are one file, as the game opens them. A name given twice is an error.
    bool AddArchiveEntry(const std::string& archive, const std::string& name, const void* data,
                         size_t size);

    // Records an error of the running generator (printf format); always returns false.
    bool Fail(const char* format, ...) __attribute__((format(printf, 2, 3)));

    // Runs the generators in order; stops at the first that fails. Then packs the archives.
    bool Run(const std::vector<STContentGenerator>& generators);
    // Writes every archive that received entries.
    bool Finish();

    const std::vector<std::string>& GetErrors() const { return m_Errors; }
    size_t GetLooseFileCount() const { return m_LooseFiles; }

  private:
    struct STArchive;

    std::string m_RunDir;
    std::string m_SourceDir;
    std::string m_CurrentGenerator;
    std::vector<std::string> m_Errors;
    size_t m_LooseFiles = 0;
    // Keyed by the lower-cased archive name.
    std::map<std::string, STArchive*> m_Archives;
    std::vector<STArchive*> m_ArchiveOrder;
};
