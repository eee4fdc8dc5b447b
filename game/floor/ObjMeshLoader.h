/*
 * CObjMeshLoader: reads one collision mesh ("models/<name>/<name>_col.obj" and the like) into
 * triangles that the caller owns. The files are a small subset of the OBJ text format (the
 * writer beside it, ObjMeshWriter.h, writes exactly that subset):
 *
 *   "v x y z"   a vertex: any number of spaces after the "v", then three numbers separated
 *               by one space each;
 *   "f a b c"   a triangle: any number of spaces after the "f", then three 1-based references
 *               to the vertices read so far ("a", "a/t", "a/t/n" and "a//n" name vertex a);
 *   anything else is ignored (comments, normals, texture coordinates, groups, materials).
 *
 * With the resource archive open, the mesh comes from there and only from there; otherwise it
 * is read as a loose file. Lines are at most 255 characters. A "v " or "f " line outside the
 * format (another count of numbers or references, a reference to a vertex not read yet, an
 * empty token from two spaces, a number that is not finite, a loose line over 255 characters)
 * is skipped whole, and a mesh with skipped lines says so once on stderr, naming the file.
 */
#pragma once

#include "shared/KvoDList.h"
#include "shared/MemoryFile.h"
#include "shared/maths/Vector3D.h"

#include <cstdio>

class CPolygon;

class CObjMeshLoader
{
  public:
    // Longest line of a mesh file, without its line end.
    static constexpr int MAX_LINE_LENGTH = 255;
    // The archive the meshes live in when it is open.
    static constexpr const char* RESOURCE_ARCHIVE = "resources.cvk";

    CObjMeshLoader();
    ~CObjMeshLoader();
    CObjMeshLoader(const CObjMeshLoader&) = delete;
    CObjMeshLoader& operator=(const CObjMeshLoader&) = delete;

    // Appends the triangles of the mesh at `path` to `output`, in file order. A mesh that is
    // not there (in the open archive, or on disk when none is open) adds nothing.
    void Load(const char* path, CKvoDList<CPolygon*>* output);

    // The archive half of Load on an entry already in memory (`path` names it in the
    // report). The data stays the caller's.
    void LoadMemory(const char* path, STMemoryFile& file, CKvoDList<CPolygon*>* output);

    // Reads one line out of an archive entry: zeroes the first 255 bytes of `line`, then
    // copies bytes until the end of the data (not copied), a line feed (copied, ends the
    // line), a carriage return (stored as a line feed, ends the line, and the byte after it
    // is skipped) or 255 bytes (the rest of the physical line is the next line). True when a
    // byte was consumed.
    static bool ReadMemoryLine(STMemoryFile& file, char (&line)[MAX_LINE_LENGTH + 1]);

    // "v " and "f " lines skipped as outside the format by the last Load.
    int GetSkippedLines() const { return m_nSkipped; }

  private:
    void LoadLooseFile(const char* path);
    void ParseLine(const char* line);
    bool ParseVertex(const char* line);
    bool ParseFace(const char* line);
    void ReportSkipped(const char* path) const;

    CKvoDList<CPolygon*>* m_pOutput = nullptr;
    FILE* m_pFile = nullptr; // the loose file while it is read
    CKvoDList<CVector3D> m_Vertices;
    CVector3D m_Offset;
    float m_fScale = 1.0f;
    int m_nSkipped = 0;
};
