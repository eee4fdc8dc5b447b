// Content family "models": the model folders described in data/models/models.txt. Each
// folder gets its model file, and its "model.ini" and textures when the description gives
// them; every file goes into "Resources.cvk" (read first) and is also written loose (read when
// the archive is missing).
#include "ContentBuilder.h"

#include "materials/MaterialFile.h"
#include "models/ModelFile.h"
#include "textures/TextureWriter.h"

#include <cmath>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace
{

constexpr float PI = 3.14159265358979f;
// Both material lines and mtl sections are held to this limit. The count excludes the terminating
// zero.
constexpr size_t MATERIAL_NAME_MAX = 31;

// One "model" line and everything listed under it. CModelSourceReader fills it line by line and
// GenerateModels turns it into files, so the vectors keep the order of the description.
struct STModelSource
{
    std::string name;
    int line = 0;
    // Set by an "ini" line. Without one the defaults in ini are not written out and the folder
    // gets no "model.ini".
    bool hasIni = false;
    STModelIni ini;
    std::vector<STModelFileMaterial> materials;
    std::vector<STModelFileMesh> meshes;
    // File name within the model's folder, paired with the TGA bytes already encoded while the
    // line was read.
    std::vector<std::pair<std::string, std::vector<unsigned char>>> textures;
    // The sections of "material.mtl", in the order they were first named.
    std::vector<STMaterialBlock> mtl;
};

struct STVertex
{
    float p[3];
    float n[3];
    float uv[2];
};

// The three arrays grow together, so one index addresses position, normal and uv alike. A caller
// that wants the index of the next vertex takes positions.size() / 3 before calling.
void AddVertex(STModelFileMesh* mesh, const STVertex& v)
{
    mesh->positions.insert(mesh->positions.end(), v.p, v.p + 3);
    mesh->normals.insert(mesh->normals.end(), v.n, v.n + 3);
    mesh->uvs.insert(mesh->uvs.end(), v.uv, v.uv + 2);
}

// Adds the triangle so that it faces `outward`: the engine draws counter-clockwise faces as
// front faces in its left-handed space, where (b - a) x (c - a) then points inward.
void AddTriangle(STModelFileMesh* mesh, uint32_t a, uint32_t b, uint32_t c, const float* outward)
{
    // The vertices must already be in the mesh, because the winding is worked out from their
    // positions. The pointer stays valid to the end since only indices grows here.
    const float* p = mesh->positions.data();
    float e1[3], e2[3];
    for (int i = 0; i < 3; ++i)
    {
        e1[i] = p[3 * b + i] - p[3 * a + i];
        e2[i] = p[3 * c + i] - p[3 * a + i];
    }
    const float cross[3] = {e1[1] * e2[2] - e1[2] * e2[1], e1[2] * e2[0] - e1[0] * e2[2],
                            e1[0] * e2[1] - e1[1] * e2[0]};
    // The sign of this dot product tells which way the cross product points; the length of outward
    // does not matter. For the +z face of a box, corners 0, 1, 3 give a cross product along +z, so
    // facing is positive and the triangle is stored as 0, 3, 1. A zero result keeps the order
    // given.
    const float facing = cross[0] * outward[0] + cross[1] * outward[1] + cross[2] * outward[2];
    if (facing > 0.0f)
        std::swap(b, c);
    mesh->indices.insert(mesh->indices.end(), {a, b, c});
}

// A box standing on y = 0, centred on the y axis; each face carries the whole texture.
void MakeBox(STModelFileMesh* mesh, float width, float height, float depth)
{
    const float hx = width / 2, hz = depth / 2;
    struct Face
    {
        float normal[3];
        float u[3]; // the face's u direction
        float v[3]; // the face's v direction
    };
    // In each row u x v equals the normal, which keeps the texture from being mirrored on some
    // faces and not on others. The two directions also span the face, so a changed row must keep
    // all three vectors perpendicular.
    const Face faces[6] = {
        {{1, 0, 0}, {0, 0, -1}, {0, 1, 0}}, {{-1, 0, 0}, {0, 0, 1}, {0, 1, 0}},
        {{0, 1, 0}, {1, 0, 0}, {0, 0, -1}}, {{0, -1, 0}, {1, 0, 0}, {0, 0, 1}},
        {{0, 0, 1}, {1, 0, 0}, {0, 1, 0}},  {{0, 0, -1}, {-1, 0, 0}, {0, 1, 0}},
    };
    const float half[3] = {hx, height / 2, hz};
    for (const Face& face : faces)
    {
        // Faces share no vertices, because a corner needs a different normal and uv on each of its
        // three faces. A box therefore has 24 vertices and 36 indices.
        const uint32_t first = static_cast<uint32_t>(mesh->positions.size() / 3);
        for (int corner = 0; corner < 4; ++corner)
        {
            // Bit 0 of the corner picks the side along u and bit 1 the side along v: 0 is (-,-), 1
            // is (+,-), 2 is (-,+) and 3 is (+,+).
            const float su = (corner & 1) ? 1.0f : -1.0f;
            const float sv = (corner & 2) ? 1.0f : -1.0f;
            STVertex v = {};
            for (int i = 0; i < 3; ++i)
            {
                // On each axis just one of the three vectors is non-zero, so the sum is +1 or -1
                // and half scales it to the box. With a 2 x 4 x 6 box, corner 1 of the +x face is
                // (1, -1, -1) * (1, 2, 3) = (1, -2, -3), and the lift below makes it (1, 0, -3).
                v.p[i] = (face.normal[i] + su * face.u[i] + sv * face.v[i]) * half[i];
                v.n[i] = face.normal[i];
            }
            v.p[1] += height / 2;
            v.uv[0] = (su + 1) / 2;
            v.uv[1] = (sv + 1) / 2;
            AddVertex(mesh, v);
        }
        // Both triangles share the diagonal from corner 0 to corner 3. Their order here need not
        // be the final winding, as AddTriangle settles that from the normal.
        AddTriangle(mesh, first, first + 1, first + 3, face.normal);
        AddTriangle(mesh, first, first + 3, first + 2, face.normal);
    }
}

// A sphere of rings from the top pole (+y) to the bottom one; the texture wraps once around.
void MakeSphere(STModelFileMesh* mesh, float radius, int segments, int rings)
{
    // Both loops run to their end value inclusive, giving (rings + 1) * (segments + 1) vertices.
    // Unlike the box, the sphere is centred on the origin, so its lower half lies below y = 0.
    for (int i = 0; i <= rings; ++i)
    {
        const float theta = PI * static_cast<float>(i) / static_cast<float>(rings);
        // The last column repeats the positions of the first, up to rounding, but has u = 1
        // instead of 0. Sharing the vertices would squeeze the whole texture backwards into the
        // last segment.
        for (int j = 0; j <= segments; ++j)
        {
            const float phi = 2 * PI * static_cast<float>(j) / static_cast<float>(segments);
            STVertex v = {};
            // The unit direction from the centre serves as the normal and, scaled by the radius,
            // as the position.
            v.n[0] = std::sin(theta) * std::cos(phi);
            v.n[1] = std::cos(theta);
            v.n[2] = std::sin(theta) * std::sin(phi);
            for (int k = 0; k < 3; ++k)
                v.p[k] = radius * v.n[k];
            v.uv[0] = static_cast<float>(j) / static_cast<float>(segments);
            v.uv[1] = 1.0f - static_cast<float>(i) / static_cast<float>(rings);
            AddVertex(mesh, v);
        }
    }
    // Vertices per ring, counting the repeated seam column. The index arithmetic below breaks if
    // this differs from the inner loop above.
    const uint32_t row = static_cast<uint32_t>(segments + 1);
    for (int i = 0; i < rings; ++i)
    {
        for (int j = 0; j < segments; ++j)
        {
            // a and b lie on ring i, c and d directly below them on ring i + 1. With 8 segments
            // row is 9, so the quad at i = 1, j = 2 uses 11, 12, 20 and 21.
            const uint32_t a = i * row + j, b = a + 1, c = a + row, d = c + 1;
            // Outward is the direction from the centre through the quad's middle.
            float outward[3];
            const float* p = mesh->positions.data();
            for (int k = 0; k < 3; ++k)
                outward[k] = p[3 * a + k] + p[3 * b + k] + p[3 * c + k] + p[3 * d + k];
            // In the first ring a and b are both the top pole, so this triangle would have no
            // area.
            if (i > 0)
                AddTriangle(mesh, a, b, d, outward);
            // In the last ring c and d meet at the bottom pole, so this half is left out there. A
            // sphere of 8 segments and 4 rings ends up with 2 * 8 * 3 = 48 triangles.
            if (i < rings - 1)
                AddTriangle(mesh, a, d, c, outward);
        }
    }
}

// Leaves rgb untouched unless the whole text is valid.
bool ParseColour(const std::string& text, unsigned char rgb[3])
{
    int r, g, b;
    char end;
    // The trailing %c catches leftovers: "255,0,0" converts three values and passes, while
    // "255,0,0x" converts four and is refused.
    if (sscanf(text.c_str(), "%d,%d,%d%c", &r, &g, &b, &end) != 3 || r < 0 || r > 255 || g < 0 ||
        g > 255 || b < 0 || b > 255)
        return false;
    rgb[0] = static_cast<unsigned char>(r);
    rgb[1] = static_cast<unsigned char>(g);
    rgb[2] = static_cast<unsigned char>(b);
    return true;
}

// cell must be at least 1, which the caller's Count check ensures, or the division below fails. A
// cell as large as the image gives a single colour, and a size that is not a multiple of cell cuts
// the last row and column of cells short.
bool MakeChecker(int size, int cell, const unsigned char a[3], const unsigned char b[3],
                 std::vector<unsigned char>* file)
{
    std::vector<unsigned char> pixels(static_cast<size_t>(size) * size * 3);
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x)
        {
            // Cells whose column and row add up to an even number take a. With cell 16, pixel (20,
            // 5) is in column 1, row 0, and takes b.
            const unsigned char* c = ((x / cell) + (y / cell)) % 2 == 0 ? a : b;
            memcpy(&pixels[(static_cast<size_t>(y) * size + x) * 3], c, 3);
        }
    return EncodeTGA(size, size, 24, pixels.data(), false, file);
}

// Reads the description in one pass, one statement per line. Each failure is reported through the
// builder with the path and line number, and ends the reading; models read so far stay in the
// output vector, so the caller must check the result.
class CModelSourceReader
{
  public:
    CModelSourceReader(CContentBuilder& builder, std::string path)
        : m_Builder(builder), m_Path(std::move(path))
    {
    }

    bool Read(std::vector<STModelSource>* models)
    {
        std::ifstream in(m_Path);
        if (!in)
            return m_Builder.Fail("cannot read %s", m_Path.c_str());
        std::string text;
        while (std::getline(in, text))
        {
            // Counted before blank and comment lines are skipped, so that messages give the line
            // as an editor shows it.
            ++m_nLine;
            // A '#' starts a comment even in the middle of a word, so no name in the file can
            // contain one.
            const size_t hash = text.find('#');
            if (hash != std::string::npos)
                text.erase(hash);
            std::istringstream words(text);
            std::vector<std::string> w;
            for (std::string word; words >> word;)
                w.push_back(word);
            if (w.empty())
                continue;
            if (w[0] == "model")
            {
                if (w.size() != 2)
                    return Error("model takes one name");
                // Later lines go to the newest entry until the next "model" line. A repeated name
                // starts another entry and does not reopen the earlier one.
                models->push_back(STModelSource());
                models->back().name = w[1];
                models->back().line = m_nLine;
                continue;
            }
            if (models->empty())
                return Error("a model line must come first");
            // ReadLine has already reported the error, so nothing is added here.
            if (!ReadLine(w, &models->back()))
                return false;
        }
        return true;
    }

  private:
    bool Error(const char* what)
    {
        return m_Builder.Fail("%s:%d: %s", m_Path.c_str(), m_nLine, what);
    }

    static bool Number(const std::string& text, float* value)
    {
        char* end = nullptr;
        *value = std::strtof(text.c_str(), &end);
        // The whole word must be a finite number: "1.5x", "nan" and "inf" are refused. The value
        // is written even when the result is false, so callers must not use it then.
        return end && *end == '\0' && end != text.c_str() && std::isfinite(*value);
    }

    static bool Count(const std::string& text, int lo, int hi, int* value)
    {
        // Goes through float, so "64.0" and "1e2" count as whole numbers while "2.5" does not. The
        // limits in use, up to 4096, are small enough for a float to hold exactly.
        float f;
        if (!Number(text, &f) || f != std::floor(f) || f < lo || f > hi)
            return false;
        *value = static_cast<int>(f);
        return true;
    }

    // Handles every line but "model". The word count is tested before words are indexed, and this
    // order must stay when a branch is changed.
    bool ReadLine(const std::vector<std::string>& w, STModelSource* model)
    {
        const std::string& what = w[0];
        if (what == "ini")
        {
            if (w.size() < 3 || w.size() > 4)
                return Error("ini takes a scale x,y,z, an offset and an optional shader name");
            float x, y, z;
            char end;
            if (sscanf(w[1].c_str(), "%f,%f,%f%c", &x, &y, &z, &end) != 3)
                return Error("the ini scale must read x,y,z");
            model->hasIni = true;
            model->ini.scale[0] = x;
            model->ini.scale[1] = y;
            model->ini.scale[2] = z;
            if (!Number(w[2], &model->ini.offset))
                return Error("the ini offset must be a number");
            if (w.size() == 4)
            {
                // The length is checked before the copy. A name of MODEL_NAME_FIELD - 1 characters
                // is the longest accepted, leaving room for the terminating zero.
                if (w[3].size() >= MODEL_NAME_FIELD)
                    return Error("the shader name is too long");
                strcpy(model->ini.shader, w[3].c_str());
            }
            return true;
        }
        if (what == "texture")
        {
            int size, cell;
            unsigned char a[3], b[3];
            if (w.size() != 7 || w[2] != "checker" || !Count(w[3], 1, 4096, &size) ||
                !Count(w[4], 1, 4096, &cell) || !ParseColour(w[5], a) || !ParseColour(w[6], b))
                return Error("texture takes <file> checker <size> <cell> <r,g,b> <r,g,b>");
            std::vector<unsigned char> file;
            if (!MakeChecker(size, cell, a, b, &file))
                return Error("the texture could not be encoded");
            model->textures.emplace_back(w[1], std::move(file));
            return true;
        }
        if (what == "material")
        {
            if (w.size() < 2 || w.size() > 3)
                return Error("material takes a name and an optional texture file");
            // Material names are one registry across all models: the model's name keeps them
            // apart, and the registry holds 31 characters.
            if (w[1].rfind(model->name + "_", 0) != 0 || w[1].size() > MATERIAL_NAME_MAX)
                return Error("a material name is <model>_<name>, at most 31 characters");
            STModelFileMaterial material;
            material.name = w[1];
            // Ambient, diffuse, specular and emission as an exporter would write them.
            const float colours[12] = {0.3f, 0.3f, 0.3f, 0.7f, 0.7f, 0.7f, 0, 0, 0, 0, 0, 0};
            memcpy(material.colours, colours, sizeof colours);
            if (w.size() == 3)
                material.texture = w[2];
            model->materials.push_back(material);
            return true;
        }
        if (what == "mesh")
        {
            if (w.size() < 4)
                return Error("mesh takes a name, a material and a shape");
            // Built apart from the model and moved in only once its shape has been accepted.
            STModelFileMesh mesh;
            mesh.name = w[1];
            // Kept as a name and not looked up here, so the reader accepts a mesh line ahead of
            // its material line.
            mesh.material = w[2];
            float a, b, c;
            int segments, rings;
            // Both shapes come to seven words. The && chain makes sure a, b and c are set before
            // they are compared, and a size of zero or less falls through to the error. A sphere
            // needs at least 3 segments and 2 rings.
            if (w[3] == "box" && w.size() == 7 && Number(w[4], &a) && Number(w[5], &b) &&
                Number(w[6], &c) && a > 0 && b > 0 && c > 0)
                MakeBox(&mesh, a, b, c);
            else if (w[3] == "sphere" && w.size() == 7 && Number(w[4], &a) && a > 0 &&
                     Count(w[5], 3, 256, &segments) && Count(w[6], 2, 256, &rings))
                MakeSphere(&mesh, a, segments, rings);
            else
                return Error("the shape is box <w> <h> <d> or sphere <radius> <segments> <rings>");
            model->meshes.push_back(std::move(mesh));
            return true;
        }
        if (what == "mtl")
            return ReadMtlLine(w, model);
        return Error("unknown line");
    }

    // The word is the name the readers give the value (a null name: the value has none).
    static bool Named(const char* name, const std::string& word) { return name && word == name; }

    // size is that of the whole array, terminator included, and out is unchanged when the word
    // does not fit.
    static bool Copy(const std::string& word, char* out, size_t size)
    {
        if (word.size() >= size)
            return false;
        strcpy(out, word.c_str());
        return true;
    }

    // Fills only the first three components. The fourth is left alone because Tr may already have
    // stored the alpha there.
    bool Colour(const std::vector<std::string>& w, bool* has, float* rgba)
    {
        if (w.size() != 6 || !Number(w[3], &rgba[0]) || !Number(w[4], &rgba[1]) ||
            !Number(w[5], &rgba[2]))
            return Error("a colour key takes three numbers");
        *has = true;
        return true;
    }

    bool ReadMtlLine(const std::vector<std::string>& w, STModelSource* model)
    {
        if (w.size() < 4)
            return Error("mtl takes a section, a key and its values");
        // Lines naming the same section add to one block wherever they stand within the model. A
        // new block is made only when no name matches, so names stay unique and at most one block
        // can match.
        STMaterialBlock* block = nullptr;
        for (STMaterialBlock& existing : model->mtl)
            if (w[1] == existing.name)
                block = &existing;
        if (!block)
        {
            // Growing the vector may move the blocks, so the pointer is taken afterwards and is
            // not kept beyond this call.
            model->mtl.emplace_back();
            block = &model->mtl.back();
            block->hasName = true;
            // The section names the material "<model>_<section>".
            if (!Copy(w[1], block->name, sizeof block->name) ||
                model->name.size() + 1 + w[1].size() > MATERIAL_NAME_MAX)
                return Error("the section's material name would be longer than 31 characters");
        }
        const std::string& key = w[2];
        // The colour keys come before the one-value check below because their lines have six
        // words, as in "mtl body Kd 0.5 0.5 0.5".
        if (key == "Kd")
            return Colour(w, &block->hasDiffuse, block->diffuse);
        if (key == "Ka")
            return Colour(w, &block->hasAmbient, block->ambient);
        if (key == "Ks")
            return Colour(w, &block->hasSpecular, block->specular);
        if (key == "Ke")
            return Colour(w, &block->hasEmission, block->emission);
        if (w.size() != 4)
            return Error("this mtl key takes one value");
        // The assignment in brackets both sets the flag and supplies the true result, so the flag
        // is set only if the number was read. map_Kd works the same way.
        if (key == "Ns")
            return Number(w[3], &block->shininess) ? (block->hasShininess = true)
                                                   : Error("Ns takes a number");
        if (key == "Tr")
        {
            if (!Number(w[3], &block->transparency))
                return Error("Tr takes a number");
            block->hasTransparency = true;
            // The diffuse alpha follows the transparency. Since Colour never writes this
            // component, Kd and Tr can come in either order.
            block->diffuse[3] = block->transparency;
            return true;
        }
        if (key == "map_Kd")
            return Copy(w[3], block->texture, sizeof block->texture) ? (block->hasTexture = true)
                                                                     : Error("map_Kd too long");
        if (key == "ALPHA_SRC" || key == "ALPHA_DEST")
        {
            const int factor = MaterialBlendFactorFromName(w[3].c_str());
            // MATERIAL_BLEND_OFF stands for an unknown name here, so it cannot be chosen through
            // these keys.
            if (factor == MATERIAL_BLEND_OFF)
                return Error("not a blend factor name");
            (key == "ALPHA_SRC" ? block->blendSource : block->blendDestination) = factor;
            (key == "ALPHA_SRC" ? block->hasBlendSource : block->hasBlendDestination) = true;
            return true;
        }
        if (key == "FACE_CULLING")
        {
            block->hasFaceCulling = true;
            block->faceCulling = MaterialFaceCullingFromName(w[3].c_str());
            // The lookup's result is turned back into a name and compared with the word. A
            // misspelt word is thus refused even if the lookup gave it a usable value. SHADOW_TYPE
            // is checked the same way.
            return Named(MaterialFaceCullingName(block->faceCulling), w[3]) ||
                   Error("not a face culling name");
        }
        if (key == "SHADOW_TYPE")
        {
            block->hasShadowType = true;
            block->shadowType = MaterialShadowTypeFromName(w[3].c_str());
            return Named(MaterialShadowTypeName(block->shadowType), w[3]) ||
                   Error("not a shadow type name");
        }
        return Error("unknown mtl key");
    }

    CContentBuilder& m_Builder;
    std::string m_Path;
    // Not reset by Read, so a reader is meant for one pass over its file.
    int m_nLine = 0;
};

bool AddModelFile(CContentBuilder& builder, const std::string& path, const void* data, size_t size)
{
    // The loose copy is written only after the archive has taken the file, and both use the same
    // path and bytes.
    return builder.AddArchiveEntry("Resources.cvk", path, data, size) &&
           builder.WriteFile(path, data, size);
}

// The whole description is read before the first file is produced, so a mistake in any line leaves
// no partial set of models. A failure while writing stops at once, and files added before it
// remain.
bool GenerateModels(CContentBuilder& builder)
{
    std::vector<STModelSource> models;
    CModelSourceReader reader(builder, builder.GetSourceDir() + "/models/models.txt");
    if (!reader.Read(&models))
        return false;
    for (const STModelSource& model : models)
    {
        const std::string folder = "models/" + model.name + "/";
        std::vector<char> file;
        std::string why;
        // The writer returns its reason as text, and the model's name is put in front so the
        // message shows which entry failed.
        if (!WriteModelFile(model.name, model.materials, model.meshes, &file, &why))
            return builder.Fail("model %s: %s", model.name.c_str(), why.c_str());
        if (!AddModelFile(builder, folder + model.name + ".cds", file.data(), file.size()))
            return false;
        if (model.hasIni)
        {
            const std::string ini = WriteModelIni(model.ini);
            if (!AddModelFile(builder, folder + "model.ini", ini.data(), ini.size()))
                return false;
        }
        // Written only when at least one mtl line was given. The material lines are separate and
        // go into the model file above.
        if (!model.mtl.empty())
        {
            const std::string mtl = WriteMaterialFile(model.mtl);
            if (!AddModelFile(builder, folder + "material.mtl", mtl.data(), mtl.size()))
                return false;
        }
        for (const auto& [name, texture] : model.textures)
        {
            if (!AddModelFile(builder, folder + name, texture.data(), texture.size()))
                return false;
        }
    }
    return true;
}

} // namespace

MRVN_CONTENT_GENERATOR(models, GenerateModels);
