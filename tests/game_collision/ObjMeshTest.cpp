// Collision-mesh files: the format subset line by line, both sources (archive entry and loose
// file), the memory line reader, lines outside the format, and the writer read back.
#include "floor/ObjMeshLoader.h"
#include "floor/ObjMeshWriter.h"

#include "TempFolder.h"
#include "app/ArchiveSet.h"
#include "shared/CvkWriter.h"
#include "shared/maths/Polygon.h"

#include <gtest/gtest.h>

#include <cstring>
#include <limits>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace
{

// The triangles of a mesh, freed with the list.
struct STMesh
{
    CKvoDList<CPolygon*> polygons;
    // The loader only appends raw pointers, so the mesh has to free them. Reading n->next after
    // the delete is fine, because the delete frees the polygon and not the list node.
    ~STMesh()
    {
        for (auto* n = polygons.GetHead(); n; n = n->next)
            delete n->value;
    }
    // Corners come out flat in list order: with triangles only, corner i of triangle k is element
    // 3 * k + i. They are copies.
    std::vector<CVector3D> Points() const
    {
        std::vector<CVector3D> out;
        for (auto* n = polygons.GetHead(); n; n = n->next)
            for (int i = 0; i < n->value->GetNumPoints(); ++i)
                out.push_back(n->value->GetPoints()[i]);
        return out;
    }
};

// Parses the text as an archive entry (the memory path).
int LoadText(const std::string& text, STMesh& mesh)
{
    STMemoryFile file;
    // The extra byte keeps the request above zero for an empty text. It is never set, so the
    // loader has to stop at file.size and cannot count on a terminator.
    file.data = static_cast<char*>(malloc(text.size() + 1));
    memcpy(file.data, text.data(), text.size());
    file.size = int(text.size());
    CObjMeshLoader loader;
    loader.LoadMemory("test.obj", file, &mesh.polygons);
    // The tests look at the points after this release, so the polygons must not refer to the text
    // buffer.
    file.Release();
    return loader.GetSkippedLines();
}

void ExpectPoint(const CVector3D& p, float x, float y, float z)
{
    EXPECT_FLOAT_EQ(p.x, x);
    EXPECT_FLOAT_EQ(p.y, y);
    EXPECT_FLOAT_EQ(p.z, z);
}

// Vertices only, numbered 1 to 3 in face lines. A test adds "f 1 2 3" to get the triangle, whose
// second point is then (1, 0, 0).
const char* kTriangle = "v 0 0 0\nv 1 0 0\nv 0 0 1\n";

} // namespace

// Each text gives one triangle whose first point is shown, and no skipped line.
TEST(ObjMeshFormat, AcceptedSpellings)
{
    struct Case
    {
        const char* name;
        std::string text;
        CVector3D first;
    };
    // The first vertex carries the spelling under test. In "ignored lines", "v\tx" has a tab where
    // a vertex line needs a space, so it is passed over like a comment: it adds no vertex, which
    // would shift the numbers, and does not count as skipped.
    const Case cases[] = {
        {"one space", "v 1 2 3\nv 0 0 0\nv 0 1 0\nf 1 2 3\n", {1, 2, 3}},
        {"several spaces", "v    1 2 3\nv 0 0 0\nv 0 1 0\nf 1 2 3\n", {1, 2, 3}},
        {"exponent and sign", "v 1.5 -2e1 3\nv 0 0 0\nv 0 1 0\nf 1 2 3\n", {1.5f, -20, 3}},
        {"index/texture/normal", "v 7 0 0\nv 0 0 0\nv 0 1 0\nf 1/1/1 2/2/2 3/3/3\n", {7, 0, 0}},
        {"index//normal", "v 7 0 0\nv 0 0 0\nv 0 1 0\nf 1//4 2//4 3//4\n", {7, 0, 0}},
        {"spaces after f", "v 7 0 0\nv 0 0 0\nv 0 1 0\nf   1 2 3\n", {7, 0, 0}},
        {"CR-LF", "v 4 5 6\r\nv 0 0 0\r\nv 0 1 0\r\nf 1 2 3\r\n", {4, 5, 6}},
        {"no final line end", "v 4 5 6\nv 0 0 0\nv 0 1 0\nf 1 2 3", {4, 5, 6}},
        {"ignored lines",
         "# comment\nvn 0 1 0\nvt 0 1\no box\ng part\ns 1\nusemtl x\n\nv\tx\nv 4 5 6\nv 0 0 0\n"
         "v 0 1 0\nf 1 2 3\n",
         {4, 5, 6}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        STMesh mesh;
        EXPECT_EQ(LoadText(c.text, mesh), 0);
        ASSERT_EQ(mesh.polygons.GetCount(), 1);
        ExpectPoint(mesh.polygons.GetHead()->value->GetPoints()[0], c.first.x, c.first.y,
                    c.first.z);
    }
}

TEST(ObjMeshFormat, CrLfGivesTheSamePolygonsAsLf)
{
    const std::string lf = "v 0 0 0\nv 1 0 0\nv 0 0 1\nv 1 0 1\nf 1 3 2\nf 2 3 4\n";
    std::string crlf;
    for (char c : lf)
        crlf += c == '\n' ? std::string("\r\n") : std::string(1, c);
    STMesh a, b;
    LoadText(lf, a);
    LoadText(crlf, b);
    // Fixing the count first keeps two empty meshes from passing as equal.
    ASSERT_EQ(a.polygons.GetCount(), 2);
    const std::vector<CVector3D> pa = a.Points(), pb = b.Points();
    ASSERT_EQ(pa.size(), pb.size());
    for (size_t i = 0; i < pa.size(); ++i)
        EXPECT_EQ(pa[i], pb[i]);
}

TEST(ObjMeshFormat, BareCarriageReturnSkipsTheNextCharacter)
{
    // "v" of the second line is eaten: " 9 9 9" is no vertex line, so the face names only
    // three vertices that exist when the first line is 1 2 3.
    STMesh mesh;
    // The one skipped line is "f 1 2 4": the vertices are 1 2 3, 0 0 0 and 0 1 0, so number 4
    // names nothing. The leftover " 9 9 9" is ignored without being counted, as it starts with
    // neither v nor f.
    EXPECT_EQ(LoadText("v 1 2 3\rv 9 9 9\nv 0 0 0\nv 0 1 0\nf 1 2 3\nf 1 2 4\n", mesh), 1);
    ASSERT_EQ(mesh.polygons.GetCount(), 1);
    ExpectPoint(mesh.polygons.GetHead()->value->GetPoints()[0], 1, 2, 3);
}

TEST(ObjMeshLineReader, CapsAt255AndCarriesTheRest)
{
    // 300 letters take two reads: 255 fill the buffer, then the other 45 arrive with their line
    // end. "b" is the third line, and the fourth read finds no data.
    const std::string text = std::string(300, 'a') + "\nb";
    STMemoryFile file;
    // The string keeps ownership of these bytes, so this file is never released.
    file.data = const_cast<char*>(text.data());
    file.size = int(text.size());
    char line[CObjMeshLoader::MAX_LINE_LENGTH + 1];
    ASSERT_TRUE(CObjMeshLoader::ReadMemoryLine(file, line));
    EXPECT_EQ(strlen(line), 255u);
    ASSERT_TRUE(CObjMeshLoader::ReadMemoryLine(file, line));
    EXPECT_EQ(std::string(line), std::string(45, 'a') + "\n");
    ASSERT_TRUE(CObjMeshLoader::ReadMemoryLine(file, line));
    EXPECT_STREQ(line, "b");
    EXPECT_FALSE(CObjMeshLoader::ReadMemoryLine(file, line));
    EXPECT_EQ(file.position, file.size);
    // A carriage return as the last byte ends the data without reading past it.
    const char cr[] = "x\r";
    file.data = const_cast<char*>(cr);
    // Two bytes leave out the literal's terminator, making the carriage return the last byte of
    // the data.
    file.size = 2;
    // The reader continues from position, so reusing the struct for other data means setting it
    // back.
    file.position = 0;
    ASSERT_TRUE(CObjMeshLoader::ReadMemoryLine(file, line));
    EXPECT_STREQ(line, "x\n");
    // A carriage return normally takes the character after it along; here there is none, so
    // position stops at 2 and not 3.
    EXPECT_EQ(file.position, 2);
    EXPECT_FALSE(CObjMeshLoader::ReadMemoryLine(file, line));
}

// Lines outside the format are skipped whole; the good lines around them still count.
TEST(ObjMeshFormat, MalformedLinesAreSkipped)
{
    struct Case
    {
        const char* name;
        const char* line;
    };
    // 1e99 is beyond the float range and the huge reference is beyond 64 bits, so both must be
    // refused rather than wrapped or clamped. Four references are not split into two triangles.
    const Case cases[] = {
        {"two numbers", "v 1 2\n"},
        {"four numbers", "v 1 2 3 4\n"},
        {"two spaces between numbers", "v 1  2 3\n"},
        {"trailing two spaces", "v 1 2 3  \n"},
        {"not finite", "v nan 0 0\n"},
        {"overflowing", "v 1e99 0 0\n"},
        {"two references", "f 1 2\n"},
        {"four references", "f 1 2 3 1\n"},
        {"reference zero", "f 0 1 2\n"},
        {"negative reference", "f -1 1 2\n"},
        {"reference past the vertices", "f 1 2 4\n"},
        {"huge reference", "f 1 2 99999999999999999999\n"},
        {"empty reference", "f 1  2 3\n"},
        {"no references", "f \n"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        STMesh mesh;
        // The bad line sits between the vertices and a good face. A bad face taken by mistake
        // would show as a second polygon; a bad vertex would become number 4 and show only in the
        // skipped count.
        const std::string text = std::string(kTriangle) + c.line + "f 1 2 3\n";
        EXPECT_EQ(LoadText(text, mesh), 1);
        EXPECT_EQ(mesh.polygons.GetCount(), 1);
        const std::vector<CVector3D> points = mesh.Points();
        ASSERT_EQ(points.size(), 3u);
        ExpectPoint(points[1], 1, 0, 0);
    }
}

TEST(ObjMeshFormat, AReferenceNamesOnlyVerticesReadSoFar)
{
    STMesh mesh;
    // The same face line appears twice. The first time only two vertices exist, so it is dropped
    // and not kept for later; after the third vertex it gives the polygon.
    EXPECT_EQ(LoadText("v 0 0 0\nv 1 0 0\nf 1 2 3\nv 0 0 1\nf 1 2 3\n", mesh), 1);
    EXPECT_EQ(mesh.polygons.GetCount(), 1);
}

TEST(ObjMeshWriter, ReadsBackToTheSameTrianglesWithTheirWindingsNormals)
{
    // A floor square facing up and a wall facing +z: counter-clockwise seen from the normal.
    const std::vector<CVector3D> vertices = {{-8, 0, -8},  {8, 0, -8},      {8, 0, 8},
                                             {-8, 0, 8},   {0.1f, 0, 0.3f}, {1e-7f, 5, 0.3f},
                                             {-3, 5, 0.3f}};
    // Indices count from 0 here and from 1 in the file, so {0, 2, 1} is written as "f 1 3 2". Its
    // edges from the first corner are (16, 0, 16) and (16, 0, 0), whose cross product (0, 256, 0)
    // points up.
    const std::vector<STObjTriangle> triangles = {{0, 2, 1}, {0, 3, 2}, {4, 5, 6}};
    std::string text;
    ASSERT_TRUE(WriteObjMesh(vertices, triangles, text));
    EXPECT_EQ(text.find('\r'), std::string::npos);
    EXPECT_NE(text.find("f 1 3 2\n"), std::string::npos);

    STMesh mesh;
    EXPECT_EQ(LoadText(text, mesh), 0);
    ASSERT_EQ(mesh.polygons.GetCount(), 3);
    const CKvoDList<CPolygon*>::Node* node = mesh.polygons.GetHead();
    for (const STObjTriangle& t : triangles)
    {
        const CVector3D* p = node->value->GetPoints();
        // Exact comparison, not a float tolerance: values such as 0.1f and 1e-7f must be written
        // with enough digits to read back as the same float.
        EXPECT_EQ(p[0], vertices[t.a]);
        EXPECT_EQ(p[1], vertices[t.b]);
        EXPECT_EQ(p[2], vertices[t.c]);
        node = node->next;
    }
    // Order is kept through the file, so the head is a floor triangle and the tail is the wall.
    const CPolygon* floor = mesh.polygons.GetHead()->value;
    EXPECT_NEAR(floor->GetPlane().normal.y, 1.0f, 1e-6f);
    const CPolygon* wall = mesh.polygons.GetTail()->value;
    EXPECT_NEAR(wall->GetPlane().normal.z, 1.0f, 1e-6f);
}

TEST(ObjMeshWriter, RefusesMissingVerticesAndNonFinitePoints)
{
    std::string text = "kept";
    std::string reason;
    // With one vertex the only valid index is 0, so index 1 is just past the end.
    EXPECT_FALSE(WriteObjMesh({{0, 0, 0}}, {{0, 0, 1}}, text, &reason));
    EXPECT_NE(reason.find("missing vertex"), std::string::npos);
    // No triangle uses this point, yet it is refused: every vertex is checked. The reason argument
    // may be left out.
    EXPECT_FALSE(WriteObjMesh({{0, std::numeric_limits<float>::infinity(), 0}}, {}, text));
    // Neither failure touched the output text.
    EXPECT_EQ(text, "kept");
}

// The two sources: with the resource archive open only its entries count; with none open the
// loose file is read.
class ObjMeshSources : public ::testing::Test
{
  protected:
    void SetUp() override
    {
        m_OldDir = std::filesystem::current_path();
        // The loader and the archive use relative paths, so each test runs inside its own folder.
        std::filesystem::current_path(m_Folder.Path());
        std::filesystem::create_directories("models/box");
        std::ofstream("models/box/box_col.obj") << kTriangle << "f 1 2 3\n";
    }
    void TearDown() override
    {
        // The archive set is shared by the whole process. Without closing it, the next test would
        // start with an archive open and its loose files would not be read.
        CArchiveSet::GetInstance()->CloseAll();
        CArchiveSet::DestroyInstance();
        std::filesystem::current_path(m_OldDir);
    }
    void OpenArchive(const char* entry, const std::string& text)
    {
        CCvkWriter writer;
        std::string error;
        ASSERT_TRUE(writer.AddEntry(entry, text.data(), text.size(), &error)) << error;
        // OpenResources takes no path, so the archive must already be written under this name in
        // the current folder.
        ASSERT_TRUE(writer.Write("resources.cvk", &error)) << error;
        CArchiveSet::GetInstance()->OpenResources();
    }

    CTempFolder m_Folder;
    std::filesystem::path m_OldDir;
};

TEST_F(ObjMeshSources, LooseFileWhenNoArchiveIsOpen)
{
    STMesh mesh;
    CObjMeshLoader loader;
    loader.Load("models/box/box_col.obj", &mesh.polygons);
    EXPECT_EQ(mesh.polygons.GetCount(), 1);
    // A missing file adds nothing and leaves the polygon from the first load in the list, since
    // loading appends.
    loader.Load("models/none/none_col.obj", &mesh.polygons);
    EXPECT_EQ(mesh.polygons.GetCount(), 1);
}

TEST_F(ObjMeshSources, OpenArchiveWithoutTheEntryGivesNothingThoughTheFileIsOnDisk)
{
    OpenArchive("models/other/other_col.obj", std::string(kTriangle) + "f 1 2 3\n");
    STMesh mesh;
    CObjMeshLoader loader;
    loader.Load("models/box/box_col.obj", &mesh.polygons);
    EXPECT_EQ(mesh.polygons.GetCount(), 0);
    // Finding this entry proves the archive was open, so the 0 above comes from the missing entry
    // and not from a failed opening.
    loader.Load("models/other/other_col.obj", &mesh.polygons);
    EXPECT_EQ(mesh.polygons.GetCount(), 1);
}

TEST_F(ObjMeshSources, LooseLinesOver255AreSkippedAndReportedOnceNamingTheFile)
{
    // Cut at 255 characters this would still read as the vertex 1 2 3, so the test can tell a
    // skipped line from a shortened one.
    const std::string longLine = "v 1 2 3" + std::string(300, ' ') + "\n";
    std::ofstream("models/box/long_col.obj")
        << longLine << kTriangle << "f 1 2 3\nf 1 2 9\nv 9 9 9\n";
    STMesh mesh;
    CObjMeshLoader loader;
    testing::internal::CaptureStderr();
    loader.Load("models/box/long_col.obj", &mesh.polygons);
    const std::string err = testing::internal::GetCapturedStderr();
    // The long line counts once, however far it runs over, and "f 1 2 9" is the other. "v 9 9 9"
    // is a good line, but only vertex 4.
    EXPECT_EQ(loader.GetSkippedLines(), 2);
    ASSERT_EQ(mesh.polygons.GetCount(), 1);
    // Had the long line been taken as a vertex, point 1 would be (1, 2, 3).
    ExpectPoint(mesh.Points()[0], 0, 0, 0);
    EXPECT_NE(err.find("models/box/long_col.obj"), std::string::npos);
    EXPECT_EQ(err.find('\n'), err.size() - 1); // one line
}

TEST_F(ObjMeshSources, ALooseLineOfExactly255CharactersIsRead)
{
    std::string line = "v 1 2 3.";
    // "v 1 2 3." has 8 characters, so 247 zeros follow. The line end written later is not part of
    // the 255.
    line += std::string(255 - line.size(), '0'); // "3.000..." is still one number token
    ASSERT_EQ(line.size(), 255u);
    std::ofstream("models/box/edge_col.obj") << line << "\nv 0 0 0\nv 0 1 0\nf 1 2 3\n";
    STMesh mesh;
    CObjMeshLoader loader;
    loader.Load("models/box/edge_col.obj", &mesh.polygons);
    EXPECT_EQ(loader.GetSkippedLines(), 0);
    ASSERT_EQ(mesh.polygons.GetCount(), 1);
    ExpectPoint(mesh.Points()[0], 1, 2, 3);
}
