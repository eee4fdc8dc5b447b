// The content builder's commands.
#include "ContentCommands.h"

#include "ContentBuilder.h"
#include "shared/CvkWriter.h"
#include "shared/CvkFormat.h"
#include "shared/FilePacker.h"

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>

namespace fs = std::filesystem;

namespace
{

// Goes to err, never to the listing or summary on out. A caller that prints it then returns 2, the
// status for a malformed command line, while 1 means that the work itself failed.
void Usage(FILE* err)
{
    std::fprintf(err, "usage: mrvn_content build <run dir>\n"
                      "       mrvn_content pack <archive.cvk> <folder> [entry...]\n"
                      "       mrvn_content list <archive.cvk>\n"
                      "       mrvn_content options <file> <nine integers>\n");
}

// Replaces what data held before. A file of zero bytes succeeds with empty data; a file that
// cannot be opened returns false and leaves data as it was.
bool ReadWholeFile(const fs::path& path, std::vector<char>& data)
{
    std::ifstream in(path, std::ios::binary);
    if (!in)
    {
        return false;
    }
    data.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    return !in.bad();
}

int Build(const std::vector<std::string>& args, FILE* out, FILE* err)
{
    // The count includes the command word itself, so build takes exactly one argument after it.
    if (args.size() != 2)
    {
        Usage(err);
        return 2;
    }
    CContentBuilder builder(args[1], MRVN_CONTENT_SOURCE_DIR);
    const std::vector<STContentGenerator> generators = GetContentGenerators();
    const bool ok = builder.Run(generators);
    for (const std::string& error : builder.GetErrors())
    {
        std::fprintf(err, "mrvn_content: %s\n", error.c_str());
    }
    if (!ok)
    {
        std::fprintf(err, "mrvn_content: building the content into %s failed\n", args[1].c_str());
        return 1;
    }
    std::fprintf(out, "mrvn_content: %zu generators, %zu loose files written to %s\n",
                 generators.size(), builder.GetLooseFileCount(), args[1].c_str());
    return 0;
}

int Pack(const std::vector<std::string>& args, FILE* out, FILE* err)
{
    if (args.size() < 3)
    {
        Usage(err);
        return 2;
    }
    const std::string& archive = args[1];
    const fs::path folder = args[2];
    // With an error code passed in, a missing or unreadable path makes is_directory return false
    // instead of throwing.
    std::error_code ec;
    if (!fs::is_directory(folder, ec))
    {
        std::fprintf(err, "mrvn_content: %s is not a folder\n", folder.c_str());
        return 1;
    }

    // With just three arguments this range is empty, which selects the whole folder below. Names
    // given by the user keep their order and are not sorted.
    std::vector<std::string> names(args.begin() + 3, args.end());
    if (names.empty())
    {
        // A failed increment turns the iterator into the end iterator, so the loop stops either
        // way; ec, tested after it, tells a broken walk from a finished one.
        for (fs::recursive_directory_iterator it(folder, ec), end; !ec && it != end;
             it.increment(ec))
        {
            if (it->is_regular_file(ec))
            {
                // Names are stored relative to the folder with '/' separators on every platform,
                // so a/b.tga below the folder becomes the entry a/b.tga.
                names.push_back(fs::relative(it->path(), folder, ec).generic_string());
            }
        }
        if (ec)
        {
            std::fprintf(err, "mrvn_content: cannot read the folder %s: %s\n", folder.c_str(),
                         ec.message().c_str());
            return 1;
        }
        // Directory iteration has no specified order; sorting gives the same entry order on each
        // run. The comparison is by character code, so "Z" comes before "a".
        std::sort(names.begin(), names.end());
    }

    // The archive path is not passed to the writer until Write, after every file has been read and
    // added, so a bad entry stops the command before that.
    CCvkWriter writer;
    for (const std::string& name : names)
    {
        std::vector<char> data;
        const fs::path file = folder / name;
        if (!ReadWholeFile(file, data))
        {
            std::fprintf(err, "mrvn_content: cannot read %s\n", file.c_str());
            return 1;
        }
        std::string error;
        if (!writer.AddEntry(name, data.data(), data.size(), &error))
        {
            std::fprintf(err, "mrvn_content: %s: %s\n", archive.c_str(), error.c_str());
            return 1;
        }
    }
    std::string error;
    if (!writer.Write(archive, &error))
    {
        std::fprintf(err, "mrvn_content: %s\n", error.c_str());
        return 1;
    }
    std::fprintf(out, "mrvn_content: %zu entries packed into %s\n", names.size(), archive.c_str());
    return 0;
}

int List(const std::vector<std::string>& args, FILE* out, FILE* err)
{
    if (args.size() != 2)
    {
        Usage(err);
        return 2;
    }
    CFilePacker packer;
    if (!packer.Open(args[1].c_str()))
    {
        std::fprintf(err, "mrvn_content: %s cannot be opened or is not a valid archive\n",
                     args[1].c_str());
        return 1;
    }
    // The list supplies the names, the index the positions. A size is end minus start: 100 to 350
    // prints 250. A name absent from the index prints 0.
    for (const auto* node = packer.m_FileNames.GetHead(); node != nullptr; node = node->next)
    {
        const char* name = node->value.m_pText;
        int size = 0;
        if (const auto* entry = packer.m_Index.Find(name))
        {
            size = entry->value.end - entry->value.start;
        }
        std::fprintf(out, "%s\t%d\n", name, size);
    }
    return 0;
}

// Leaves *value unset on failure, so callers must test the result first.
bool ParseInt32(const std::string& text, int32_t* value)
{
    // strtoll would turn an empty text into 0 and stop at its terminator, which the test below
    // would accept.
    if (text.empty())
    {
        return false;
    }
    // strtoll sets errno on overflow but never clears it, so an older error would otherwise reject
    // a good number.
    errno = 0;
    char* end = nullptr;
    const long long parsed = std::strtoll(text.c_str(), &end, 10);
    // "12x" fails because end stops at the x; 2147483648 fits a long long but exceeds INT32_MAX.
    if (errno != 0 || *end != '\0' || parsed < INT32_MIN || parsed > INT32_MAX)
    {
        return false;
    }
    *value = static_cast<int32_t>(parsed);
    return true;
}

int Options(const std::vector<std::string>& args, FILE* out, FILE* err)
{
    if (args.size() != 11)
    {
        Usage(err);
        return 2;
    }
    // Nine little-endian 32-bit values, no header.
    unsigned char bytes[36];
    // Value i fills bytes 4*i to 4*i+3, the last one 32 to 35. All nine are parsed before the file
    // is touched, so a bad value leaves an existing file alone.
    for (int i = 0; i < 9; ++i)
    {
        int32_t value;
        if (!ParseInt32(args[2 + i], &value))
        {
            std::fprintf(err, "mrvn_content: option value %d is not a 32-bit integer: '%s'\n", i,
                         args[2 + i].c_str());
            return 2;
        }
        CvkWriteInt32(bytes + 4 * i, value);
    }
    const fs::path path = args[1];
    // WriteFile takes a path relative to the builder's run folder, so the path is split:
    // save/a.opt writes a.opt in save, and a bare a.opt has no parent and uses ".". No generator
    // runs here, hence the empty source folder.
    const fs::path parent = path.parent_path();
    CContentBuilder builder(parent.empty() ? "." : parent.string(), "");
    if (!builder.WriteFile(path.filename().string(), bytes, sizeof(bytes)))
    {
        for (const std::string& error : builder.GetErrors())
        {
            std::fprintf(err, "mrvn_content: %s\n", error.c_str());
        }
        return 1;
    }
    std::fprintf(out, "mrvn_content: options written to %s\n", path.c_str());
    return 0;
}

} // namespace

// Passes args on whole, so in each command args[1] is the first real argument. Command names match
// by exact letter case.
int RunContentCommand(const std::vector<std::string>& args, FILE* out, FILE* err)
{
    if (args.empty())
    {
        Usage(err);
        return 2;
    }
    const std::string& command = args[0];
    if (command == "build")
    {
        return Build(args, out, err);
    }
    if (command == "pack")
    {
        return Pack(args, out, err);
    }
    if (command == "list")
    {
        return List(args, out, err);
    }
    if (command == "options")
    {
        return Options(args, out, err);
    }
    std::fprintf(err, "mrvn_content: unknown command '%s'\n", command.c_str());
    Usage(err);
    return 2;
}
