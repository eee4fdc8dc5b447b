/*
 * Collision-mesh reader: the archive entry or the loose file, line by line, into triangles.
 */
#include "floor/ObjMeshLoader.h"

#include "app/ArchiveSet.h"
#include "platform/Platform.h"
#include "shared/FilePacker.h"
#include "shared/maths/Polygon.h"

#include <cerrno>
#include <cfloat>
#include <cmath>
#include <cstdlib>
#include <cstring>

namespace
{
// Points per face and numbers per vertex: the meshes are triangles in three dimensions.
constexpr int kTokensPerLine = 3;

// Splits the rest of a "v" or "f" line into tokens the way the format spells them: spaces
// after the letter, then tokens each ended by one space (or the line's end). False when the
// line does not hold exactly three non-empty tokens. The tokens point into `copy`.
bool SplitTokens(const char* line, char* copy, size_t copySize, const char* tokens[3])
{
    size_t length = strlen(line);
    // The line end (LF from the archive reader, CR-LF left by a loose file) is not a token.
    while (length > 0 && (line[length - 1] == '\n' || line[length - 1] == '\r'))
        --length;
    if (length >= copySize)
        return false;
    memcpy(copy, line, length);
    copy[length] = '\0';

    size_t i = 1;
    while (i < length && copy[i] == ' ')
        ++i;
    int count = 0;
    while (i < length)
    {
        const size_t start = i;
        while (i < length && copy[i] != ' ')
            ++i;
        if (i == start || count == kTokensPerLine)
            return false; // an empty token (two spaces) or a fourth one
        tokens[count++] = copy + start;
        copy[i] = '\0';
        ++i; // the one separating character
    }
    return count == kTokensPerLine;
}
} // namespace

CObjMeshLoader::CObjMeshLoader() : m_Offset(0.0f, 0.0f, 0.0f) {}

CObjMeshLoader::~CObjMeshLoader()
{
    if (m_pFile)
        fclose(m_pFile);
}

void CObjMeshLoader::Load(const char* path, CKvoDList<CPolygon*>* output)
{
    m_pOutput = output;
    m_nSkipped = 0;
    if (!path || !output)
        return;

    CFilePacker* archive = CArchiveSet::GetInstance()->GetResources();
    if (archive)
    {
        // An open archive is the only source: a mesh it lacks is not looked for on disk.
        if (!archive->Exists(RESOURCE_ARCHIVE, path))
            return;
        STMemoryFile file;
        if (!archive->ReadMemoryFile(RESOURCE_ARCHIVE, path, &file))
            return;
        LoadMemory(path, file, output);
        file.Release();
        return;
    }
    LoadLooseFile(path);
}

void CObjMeshLoader::LoadMemory(const char* path, STMemoryFile& file, CKvoDList<CPolygon*>* output)
{
    m_pOutput = output;
    m_nSkipped = 0;
    if (!output)
        return;
    char line[MAX_LINE_LENGTH + 1];
    while (ReadMemoryLine(file, line))
        ParseLine(line); // up to the first zero byte
    ReportSkipped(path);
}

bool CObjMeshLoader::ReadMemoryLine(STMemoryFile& file, char (&line)[MAX_LINE_LENGTH + 1])
{
    memset(line, 0, MAX_LINE_LENGTH);
    line[MAX_LINE_LENGTH] = '\0';
    if (!file.data || file.position < 0 || file.position >= file.size)
        return false;
    int copied = 0;
    while (copied < MAX_LINE_LENGTH && file.position < file.size)
    {
        const char c = file.data[file.position++];
        if (c == '\r')
        {
            line[copied++] = '\n';
            // The byte after a carriage return is dropped, whatever it is.
            if (file.position < file.size)
                ++file.position;
            break;
        }
        line[copied++] = c;
        if (c == '\n')
            break;
    }
    return true;
}

void CObjMeshLoader::LoadLooseFile(const char* path)
{
    m_pFile = Sys_OpenFile(path, "r");
    if (!m_pFile)
        return;
    char line[MAX_LINE_LENGTH + 2];
    while (fgets(line, sizeof(line) - 1, m_pFile))
    {
        // fgets stops after 255 characters: the line is longer when its end is not next.
        if (!strchr(line, '\n'))
        {
            const int next = fgetc(m_pFile);
            if (next != EOF && next != '\n')
            {
                int c = next;
                while (c != EOF && c != '\n')
                    c = fgetc(m_pFile);
                if ((line[0] == 'v' || line[0] == 'f') && line[1] == ' ')
                    ++m_nSkipped;
                continue;
            }
        }
        ParseLine(line);
    }
    fclose(m_pFile);
    m_pFile = nullptr;
    ReportSkipped(path);
}

void CObjMeshLoader::ParseLine(const char* line)
{
    if (line[0] == 'v' && line[1] == ' ')
    {
        if (!ParseVertex(line))
            ++m_nSkipped;
    }
    else if (line[0] == 'f' && line[1] == ' ')
    {
        if (!ParseFace(line))
            ++m_nSkipped;
    }
}

bool CObjMeshLoader::ParseVertex(const char* line)
{
    char copy[MAX_LINE_LENGTH + 2];
    const char* tokens[kTokensPerLine];
    if (!SplitTokens(line, copy, sizeof(copy), tokens))
        return false;
    float c[kTokensPerLine];
    for (int i = 0; i < kTokensPerLine; ++i)
    {
        const double value = atof(tokens[i]);
        if (!(std::fabs(value) <= FLT_MAX))
            return false; // NaN, infinite, or no float
        c[i] = static_cast<float>(value);
    }
    m_Vertices.PushBack(CVector3D(c[0], c[1], c[2]) * m_fScale + m_Offset);
    return true;
}

bool CObjMeshLoader::ParseFace(const char* line)
{
    char copy[MAX_LINE_LENGTH + 2];
    const char* tokens[kTokensPerLine];
    if (!SplitTokens(line, copy, sizeof(copy), tokens))
        return false;
    CVector3D points[kTokensPerLine];
    for (int i = 0; i < kTokensPerLine; ++i)
    {
        // The digits before the first other character count, as atoi reads them; strtol
        // also keeps a reference too large for an int defined.
        errno = 0;
        const long reference = strtol(tokens[i], nullptr, 10);
        if (errno != 0 || reference < 1 || reference > m_Vertices.GetCount())
            return false;
        const CKvoDList<CVector3D>::Node* node = m_Vertices.GetHead();
        for (long k = 1; k < reference; ++k)
            node = node->next;
        points[i] = node->value;
    }
    CPolygon* polygon = new CPolygon;
    polygon->Set(points, kTokensPerLine);
    m_pOutput->PushBack(polygon);
    return true;
}

void CObjMeshLoader::ReportSkipped(const char* path) const
{
    if (m_nSkipped > 0)
        fprintf(stderr, "MRVN: %s: %d line%s outside the mesh format skipped\n", path, m_nSkipped,
                m_nSkipped == 1 ? "" : "s");
}
