/*
 * mrvn_fuzz_seeds <run folder> <corpus folder>: fills one seed folder per fuzz target. The
 * seeds are the content builder's output in the run folder (loose files and archive entries,
 * sorted by kind, the smallest first) and small files made with the writers beside the
 * readers, so that every layout a reader takes is there to start from, and the files kept
 * in tests/fuzz/seeds/<target>/ (inputs that once broke a reader, replayed on every pass).
 * Files already in a seed folder are kept.
 */
#include "animation/SkeletonFile.h"
#include "app/GameOptions.h"
#include "billboards/Grass.h"
#include "sound/OggFile.h"
#include "sound/WavFile.h"
#include "input/GamepadManager.h"
#include "materials/MaterialFile.h"
#include "models/ModelFile.h"
#include "shared/CvkWriter.h"
#include "shared/FilePacker.h"
#include "textures/DDSImage.h"
#include "textures/TextureWriter.h"
#include "floor/FloorFileRecords.h"
#include "floor/ObjMeshWriter.h"
#include "story/ProgressFileRecord.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace
{

using Bytes = std::vector<unsigned char>;

// Content seeds per target: at most this many, each cut to this size (the readers meet the
// cut ones as truncated files, which is a case of their own).
constexpr size_t MAX_CONTENT_SEEDS = 6;
constexpr size_t MAX_SEED_BYTES = 64 * 1024;
constexpr size_t MAX_OGG_SEED_BYTES = 8 * 1024;

// Set by main before the first seed is written; each path that Seed builds starts from it.
fs::path g_CorpusRoot;
// Counts the seeds added by this run; files that were already there are not counted.
int g_Written = 0;

// All seeds pass through here, whatever their source, so the naming, the size limit and the rule
// that existing files stay are kept in this one place. The overloads below only unpack their
// containers.
void Seed(const char* target, const std::string& name, const void* data, size_t size)
{
    // Vorbis decodes a whole music track at every run: a short piece of one fuzzes faster.
    const size_t limit = std::strcmp(target, "fuzz_ogg") == 0 ? MAX_OGG_SEED_BYTES : MAX_SEED_BYTES;
    const fs::path folder = g_CorpusRoot / target;
    fs::create_directories(folder);
    std::string file = name;
    // An archive path has to become a single file name inside the target's folder:
    // "models/a/material.mtl" is stored as "seed_models_a_material.mtl".
    std::replace_if(
        file.begin(), file.end(), [](char c) { return c == '/' || c == '\\' || c == ' '; }, '_');
    const fs::path path = folder / ("seed_" + file);
    // The first file of a name wins, also within one run: "a/b" and "a_b" both become "seed_a_b".
    // A seed whose maker has changed is therefore not refreshed until the old file is deleted.
    if (fs::exists(path))
        return;
    // Longer data is cut at the limit, not refused. The temporary stream is closed at the end of
    // this statement, so the file is complete before the next seed.
    std::ofstream(path, std::ios::binary)
        .write(static_cast<const char*>(data), std::streamsize(std::min(size, limit)));
    ++g_Written;
}

void Seed(const char* target, const std::string& name, const Bytes& data)
{
    Seed(target, name, data.data(), data.size());
}

// The text is stored without a terminating null, as it would be in a real file.
void Seed(const char* target, const std::string& name, const std::string& text)
{
    Seed(target, name, text.data(), text.size());
}

// Some of the writers fill a vector of plain char, which is a different type from Bytes.
void Seed(const char* target, const std::string& name, const std::vector<char>& data)
{
    Seed(target, name, data.data(), data.size());
}

// A file that cannot be opened gives an empty result, the same as an empty file.
Bytes ReadWhole(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return Bytes(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// The fuzz target that reads files of this name, or null.
const char* TargetFor(std::string name)
{
    // Names are matched in lower case, so "MODELS/A/MATERIAL.MTL" finds the material target. The
    // cast to unsigned char is needed because tolower is undefined for negative values.
    std::transform(name.begin(), name.end(), name.begin(),
                   [](unsigned char c) { return char(std::tolower(c)); });
    // Both kinds of slash end a folder name, since archive entries come through here as well as
    // paths from the disk.
    const size_t slash = name.find_last_of("/\\");
    const std::string base = slash == std::string::npos ? name : name.substr(slash + 1);
    // Whole names are tested before extensions. "options.cvk" would otherwise be taken for an
    // archive and go to the archive target.
    if (base == "model.ini")
        return "fuzz_model_ini";
    if (base == "options.cvk")
        return "fuzz_game_options";
    if (base == "padconfig.cfg")
        return "fuzz_padconfig";
    if (base == "progress.sav")
        return "fuzz_progress";
    // The targets for single mesh records, grass and the engine's options have no entry here, so
    // the run folder gives them nothing; they start from made and kept seeds. A new file type
    // needs a line here before its content is picked up.
    static const std::map<std::string, const char*> byExtension = {
        {".cvk", "fuzz_cvk"}, {".bmp", "fuzz_bmp"}, {".tga", "fuzz_tga"},   {".dds", "fuzz_dds"},
        {".mtl", "fuzz_mtl"}, {".cds", "fuzz_cds"}, {".skel", "fuzz_skel"}, {".anm", "fuzz_anm"},
        {".wav", "fuzz_wav"}, {".ogg", "fuzz_ogg"}, {".ssd", "fuzz_ssd"},   {".obj", "fuzz_obj"},
    };
    // Only the last dot counts, so "a.b.tga" is a ".tga" file. A name without a dot has no target.
    const size_t dot = base.find_last_of('.');
    if (dot == std::string::npos)
        return nullptr;
    const auto found = byExtension.find(base.substr(dot));
    return found == byExtension.end() ? nullptr : found->second;
}

// One candidate seed: its path relative to the run folder, with the entry's name added if it came
// from an archive, and its whole contents. The name also settles the order of files of equal size.
struct STContentFile
{
    std::string name;
    Bytes data;
};

// Every loose file and archive entry of the run folder, by target.
void SeedFromContent(const fs::path& runFolder)
{
    std::map<std::string, std::vector<STContentFile>> found;
    // With an error code passed in, a run folder that cannot be opened gives an empty walk instead
    // of an exception, and the made and kept seeds are still written.
    std::error_code error;
    for (const fs::directory_entry& entry : fs::recursive_directory_iterator(runFolder, error))
    {
        if (!entry.is_regular_file())
            continue;
        // The relative path keeps seed names the same wherever the run folder lies.
        const std::string relative = fs::relative(entry.path(), runFolder).string();
        if (const char* target = TargetFor(relative))
        {
            // Whole archives are far larger than a fuzz input should be; only small ones seed.
            if (std::string(target) != "fuzz_cvk" || entry.file_size() <= MAX_SEED_BYTES)
                found[target].push_back({relative, ReadWhole(entry.path())});
        }
        // An archive is opened whatever its size: one too large to be a seed itself still supplies
        // its entries.
        if (TargetFor(relative) && std::string(TargetFor(relative)) == "fuzz_cvk")
        {
            CFilePacker archive;
            const std::string path = entry.path().string();
            if (!archive.Open(path.c_str()))
                continue;
            for (CKvoListNode<CKvoString>* p = archive.m_FileNames.GetHead(); p; p = p->next)
            {
                const char* name = p->value.GetText();
                const char* target = TargetFor(name);
                char* data = nullptr;
                int size = 0;
                // The target is tested first, so entries that no target reads are never unpacked.
                if (!target || !archive.ReadFile(path.c_str(), name, &data, &size))
                    continue;
                const unsigned char* bytes = reinterpret_cast<unsigned char*>(data);
                // The archive's own path goes in front, which keeps entries of the same name from
                // different archives apart. The bytes are copied here because the buffer from
                // ReadFile belongs to this loop and is freed on the next line.
                found[target].push_back({relative + "_" + name, Bytes(bytes, bytes + size)});
                std::free(data);
            }
        }
    }
    for (auto& [target, files] : found)
    {
        // By size, then name: the folder walk's order differs between file systems, and the
        // CI pass needs the same seeds everywhere.
        std::sort(files.begin(), files.end(),
                  [](const STContentFile& a, const STContentFile& b) {
                      return a.data.size() != b.data.size() ? a.data.size() < b.data.size()
                                                            : a.name < b.name;
                  });
        // A seed that already exists still uses up one of the places, so a second run over the
        // same content does not move on to the next larger files.
        for (size_t i = 0; i < files.size() && i < MAX_CONTENT_SEEDS; ++i)
            Seed(target.c_str(), files[i].name, files[i].data);
    }
}

// A small picture with every channel varying, R, G, B, A per pixel.
Bytes Picture(int width, int height, int channels)
{
    // The cast makes the whole product a size_t, so it is not worked out in int.
    Bytes pixels(size_t(width) * height * channels);
    // The bytes run 11, 48, 85, 122 and so on, wrapping at 256. As 37 is odd, all 256 values
    // appear before the pattern repeats, and the same call gives the same picture on every
    // machine.
    for (size_t i = 0; i < pixels.size(); ++i)
        pixels[i] = static_cast<unsigned char>(i * 37 + 11);
    return pixels;
}

void SeedTextures()
{
    // Room for 256 colours of four bytes; the smaller bit depths are given the same full table.
    Bytes palette(256 * 4);
    for (size_t i = 0; i < palette.size(); ++i)
        palette[i] = static_cast<unsigned char>(i * 13);
    for (int bits : {1, 4, 8, 24, 32})
    {
        // Up to 8 bits a pixel is one palette index in a byte of its own; above that it has one
        // byte per channel. At a width of 5 a 24-bit row has 15 bytes, so the file needs row
        // padding.
        Bytes pixels = bits <= 8 ? Picture(5, 3, 1) : Picture(5, 3, bits / 8);
        // Indexes must stay below the number of colours the depth can name: at 4 bits, 85 becomes
        // 85 % 16 = 5. At 8 bits the remainder changes nothing.
        if (bits <= 8)
            for (unsigned char& p : pixels)
                p = static_cast<unsigned char>(p % (1 << bits));
        Bytes file;
        if (EncodeBMP(5, 3, bits, pixels.data(), palette.data(), &file))
            Seed("fuzz_bmp", "made_" + std::to_string(bits) + "bit.bmp", file);
    }
    for (int bits : {24, 32})
        for (bool topDown : {false, true})
        {
            Bytes file;
            if (EncodeTGA(3, 2, bits, Picture(3, 2, bits / 8).data(), topDown, &file))
                Seed("fuzz_tga",
                     "made_" + std::to_string(bits) + (topDown ? "_top_down.tga" : ".tga"), file);
        }
    // The order matters: the names below are worked out from the index as 2 * i + 1, which gives
    // 1, 3 and 5.
    const STDDSLoadInfo* compressed[] = {&loadInfoDXT1, &loadInfoDXT3, &loadInfoDXT5};
    for (int i = 0; i < 3; ++i)
    {
        Bytes file;
        if (EncodeDDS(8, 8, Picture(8, 8, 4).data(), compressed[i], true, &file))
            Seed("fuzz_dds", "made_dxt" + std::to_string(2 * i + 1) + "_mips.dds", file);
        file.clear();
        // Neither 6 nor 3 is a multiple of the 4-pixel block, so this picture takes two blocks,
        // with the second only partly covered across and both partly covered down.
        if (EncodeDDS(6, 3, Picture(6, 3, 4).data(), compressed[i], false, &file))
            Seed("fuzz_dds", "made_dxt" + std::to_string(2 * i + 1) + "_6x3.dds", file);
    }
    const std::pair<const STDDSLoadInfo*, const char*> plain[] = {{&loadInfoBGRA8, "bgra8"},
                                                                  {&loadInfoBGR5A1, "bgr5a1"},
                                                                  {&loadInfoBGR565, "bgr565"},
                                                                  {&loadInfoIndex8, "index8"}};
    for (const auto& [layout, name] : plain)
    {
        // Two levels, 4 x 2 and 2 x 1; an indexed file has its palette before them.
        Bytes file;
        // Only the header comes from the writer. The palette and levels are added by hand, and
        // must follow in this order and match the two levels announced here.
        WriteDDSHeader(4, 2, 2, layout, &file);
        if (layout->palette)
            file.insert(file.end(), palette.begin(), palette.end());
        // The two levels hold 8 + 2 = 10 pixels, made as one run of bytes: at four bytes per pixel
        // that is 40.
        const Bytes levels = Picture(4 * 2 + 2 * 1, 1, int(layout->blockBytes));
        file.insert(file.end(), levels.begin(), levels.end());
        Seed("fuzz_dds", std::string("made_") + name + ".dds", file);
    }
}

void SeedModels()
{
    STMaterialBlock plain;
    plain.hasName = true;
    std::strcpy(plain.name, "Body");
    plain.hasDiffuse = true;
    plain.diffuse[0] = 0.5f;
    plain.hasAmbient = plain.hasSpecular = plain.hasEmission = true;
    plain.hasShininess = true;
    plain.shininess = 12.0f;
    // Starts as a copy, so the second block repeats the first one's colours and shininess and adds
    // the optional parts. Together they cover a short and a full block in one file.
    STMaterialBlock textured = plain;
    std::strcpy(textured.name, "Glass");
    textured.hasTransparency = true;
    textured.transparency = 0.25f;
    textured.hasTexture = true;
    std::strcpy(textured.texture, "glass.tga");
    textured.hasBlendSource = textured.hasBlendDestination = true;
    // The factors are looked up by name, so the seed holds whatever values the material code
    // itself uses for them.
    textured.blendSource = MaterialBlendFactorFromName("GL_SRC_ALPHA");
    textured.blendDestination = MaterialBlendFactorFromName("GL_ONE_MINUS_SRC_ALPHA");
    textured.hasFaceCulling = textured.hasShadowType = true;
    textured.faceCulling = 2;
    textured.shadowType = 3;
    Seed("fuzz_mtl", "made_material.mtl", WriteMaterialFile({plain, textured}));

    STModelIni ini;
    ini.scale[1] = 2.5f;
    ini.offset = -0.5f;
    std::strcpy(ini.shader, "TOON_SHADOWED");
    std::strcpy(ini.texture, "models/crate/crate.tga");
    Seed("fuzz_model_ini", "made_model.ini", WriteModelIni(ini));

    // Four vertices with three floats each for position and normal and two for the texture
    // coordinates. The six indices make two triangles that share the edge from 1 to 2, and the
    // last vertex is pulled to z = -1 so the mesh has some depth.
    STModelFileMesh quad;
    quad.name = "quad";
    quad.material = "Body";
    quad.positions = {0, 0, 0, 4, 0, 0, 0, 2, 0, 4, 2, -1};
    quad.normals = {0, 0, -1, 0, 0, -1, 0, 0, -1, 0, 0, -1};
    quad.uvs = {0, 0, 1, 0, 0, 1, 1, 1};
    quad.indices = {0, 2, 1, 1, 2, 3};
    // A mesh with no vertices and no indices, so that zero counts appear in an otherwise sound
    // file.
    STModelFileMesh empty;
    empty.name = "empty";
    empty.material = "Glass";
    STModelFileMaterial body;
    body.name = "Body";
    STModelFileMaterial glass;
    glass.name = "Glass";
    glass.texture = "textures\\glass.tga";
    std::vector<char> file;
    std::string why;
    // The writer's reason is not reported: a file it refuses simply gives no seed.
    if (WriteModelFile("made", {body, glass}, {quad, empty}, &file, &why))
        Seed("fuzz_cds", "made.cds", file);

    std::vector<char> record;
    if (WriteMeshRecord(quad, &record, &why))
    {
        // The skin block goes into the same buffer as the mesh record. Each entry has four bone
        // indexes and four weights that add up to 1, such as 0.4 + 0.3 + 0.2 + 0.1; unused places
        // have weight 0.
        WriteSkinBlock({{{0, 1, 2, 3}, {0.5f, 0.25f, 0.25f, 0.0f}},
                        {{1, 0, 0, 0}, {1.0f, 0.0f, 0.0f, 0.0f}},
                        {{2, 3, 0, 0}, {0.4f, 0.3f, 0.2f, 0.1f}}},
                       &record);
        Seed("fuzz_mesh", "made_quad_skin", record);
    }
}

// The four-bone tree the animation target loads its animations for; the skeleton seed has the
// skin blocks of the skeleton target's two three-vertex meshes.
void SeedAnimation()
{
    STSkeletonFileBone root;
    root.name = "root";
    STSkeletonFileBone spine;
    spine.name = "spine";
    spine.paletteIndex = 1;
    spine.rotation[0] = 0.5f;
    spine.position[1] = 1.0f;
    // Head and tail are copied while spine still has no children. Taken after the head is
    // attached, the tail would carry a head of its own.
    STSkeletonFileBone head = spine;
    head.name = "head";
    head.paletteIndex = 2;
    STSkeletonFileBone tail = spine;
    tail.name = "tail";
    tail.paletteIndex = 3;
    // Children are stored by value, so the tree is built from the leaves up. A head added to spine
    // after spine went into root would be missing from the file.
    spine.children.push_back(head);
    root.children.push_back(spine);
    root.children.push_back(tail);
    // One entry per vertex, three for each mesh, with one, two and three bones in use. The same
    // list serves both meshes.
    const std::vector<STSkinRecord> skin = {{{0, 1, 0, 0}, {0.75f, 0.25f, 0, 0}},
                                            {{2, 3, 1, 0}, {0.5f, 0.3f, 0.2f, 0}},
                                            {{3, 0, 0, 0}, {1, 0, 0, 0}}};
    std::vector<char> file;
    std::string why;
    if (WriteSkeletonFile("fuzz", root, {skin, skin}, &file, &why))
        Seed("fuzz_skel", "made.skel", file);

    // One track for each of the four bones. Track 2 is left without keys, track 1 has a single key
    // that is not at time 0, and track 3 has a key at 2.0, past the 1.0 given to the writer below.
    std::vector<STAnimationFileTrack> tracks(4);
    tracks[0].positions = {{0.0f, {0, 0, 0}}, {1.0f, {0, 1, 0}}};
    tracks[0].rotations = {{0.0f, {0, 0, 0}}, {0.5f, {0, 1.5f, 0}}, {1.0f, {0, 3.0f, 0}}};
    tracks[1].rotations = {{0.25f, {1, 0, 0}}};
    tracks[3].rotations = {{0.0f, {0, 0, 1}}, {2.0f, {0, 0, -1}}};
    file.clear();
    if (WriteAnimationFile("walk", 0.0f, 1.0f, tracks, &file, &why))
        Seed("fuzz_anm", "made_walk.anm", file);
}

// Two grass patches, one naming its texture with the whole field, and a cut third.
void SeedGrass()
{
    // The record writer needs a stream, so the patches go through a temporary file that disappears
    // when it is closed. If none can be made, this target gets no made seed.
    FILE* file = std::tmpfile();
    if (!file)
        return;
    // Zeroing the record matters for the texture field: the bytes behind the name are null, and so
    // is the last byte, which the fill further down leaves alone.
    STGrassRecord record = {};
    const float position[4] = {2.0f, 0.0f, -3.5f, 1.0f};
    std::memcpy(record.position, position, sizeof position);
    record.width = 1.5f;
    record.height = 0.75f;
    std::strcpy(record.texture, "textures/grass.tga");
    record.uMax = record.vMax = 1.0f;
    record.mode = 6;
    WriteGrassRecord(file, record);
    // Fills all but the last byte, so the longest name that fits still ends in a null.
    std::memset(record.texture, 'g', sizeof record.texture - 1);
    record.uMin = 0.5f;
    WriteGrassRecord(file, record);
    WriteGrassRecord(file, record);
    // Leaving out the last 40 bytes of the three records cuts the third one short, while the first
    // two stay whole.
    const long size = std::ftell(file) - 40;
    // ftell answers -1 on failure, which makes the size negative; the buffer is then empty instead
    // of huge.
    Bytes bytes(size > 0 ? size_t(size) : 0);
    // The stream has to be repositioned between writing and reading, and this also takes it back
    // to the first record.
    std::rewind(file);
    if (std::fread(bytes.data(), 1, bytes.size(), file) == bytes.size())
        Seed("fuzz_grass", "made_patches", bytes);
    std::fclose(file);
}

// Floor files made by their writer: entities of several kinds (furniture, characters, a door,
// a point marker, an empty type, a name of the longest length) and triggers, one with a size
// the reader raises.
void SeedFloor()
{
    STFloorFile floor;
    const char* types[] = {"chair1",    "desk1", "pawn_final",   "zombie_final", "door1",
                           "workplace", "",      "exteriorwall", "whiskysplat",  "stairs"};
    // Each entity gets a place of its own: x goes from -300 to 240 in steps of 60, with z at half
    // of x.
    float x = -300.0f;
    for (const char* type : types)
    {
        STFloorEntityRecord record;
        record.typeName = type;
        record.name = std::string(type) + "_a";
        record.position.Set(x, 0.0f, x * 0.5f);
        record.facing.Set(0.0f, 0.0f, 1.0f);
        record.rotation.Set(0.0f, 0.5f, 0.0f);
        record.health = 100.0f;
        floor.entities.push_back(record);
        x += 60.0f;
    }
    // The last entity, the stairs, carries the 255-character name, so the long text sits at the
    // end of the entity records.
    floor.entities.back().name = std::string(255, 'd');
    STFloorTriggerRecord trigger;
    trigger.name = "trgstart";
    trigger.centre.Set(10.0f, 0.0f, 20.0f);
    trigger.size.Set(2.0f, 10.0f, 3.0f);
    floor.triggers.push_back(trigger);
    // The same trigger is changed and added again. The list holds copies, so the first one keeps
    // its name and size, and both share the centre.
    trigger.name = "trgzombies";
    trigger.size.Set(100.0f, 50.0f, 100.0f);
    floor.triggers.push_back(trigger);
    Seed("fuzz_ssd", "made_floor.ssd", WriteFloorFile(floor));
    // A floor with no entities and no triggers is the smallest file the writer makes.
    Seed("fuzz_ssd", "made_empty.ssd", WriteFloorFile(STFloorFile()));
}

// A box written by the collision-mesh writer, and the same spelled with the other forms the
// reader takes (CR-LF ends, slash references, ignored lines, several spaces).
void SeedCollisionMeshes()
{
    // Corners 0 to 3 go round the bottom at y = 0 and corners 4 to 7 round the top at y = 16, each
    // above the one four places before it.
    const std::vector<CVector3D> box = {{-8, 0, -8},  {8, 0, -8},  {8, 0, 8},  {-8, 0, 8},
                                        {-8, 16, -8}, {8, 16, -8}, {8, 16, 8}, {-8, 16, 8}};
    // Corners are counted from 0 here, while the face lines of an OBJ file count from 1. There are
    // two triangles for the top and two for each of the four sides.
    const std::vector<STObjTriangle> faces = {{4, 6, 5}, {4, 7, 6}, {0, 1, 5}, {0, 5, 4},
                                              {1, 2, 6}, {1, 6, 5}, {2, 3, 7}, {2, 7, 6},
                                              {3, 0, 4}, {3, 4, 7}};
    std::string text;
    if (WriteObjMesh(box, faces, text))
        Seed("fuzz_obj", "made_box_col.obj", text);
    // Spelled out by hand because the writer has only one form. It mixes CR-LF, plain LF and a
    // lone CR as line ends, an exponent (-2e1 is -20), and the references 1/1/1, 2//1 and 3 in a
    // single face.
    Seed("fuzz_obj", "made_forms.obj",
         std::string("# forms\r\nv    1.5 -2e1 3\r\nv 0 0 0\r\nvn 0 1 0\r\nvt 0 1\r\n"
                     "v 0 1 0\ro x\ns 1\nf 1/1/1 2//1 3\nf 3 2 1\n"));
}

void SeedSettingsAndSound()
{
    // These writers save to a path, so their files are made here and read back. The folder lies
    // inside the corpus root and is removed at the end of this function, after the last read.
    const fs::path scratch = g_CorpusRoot / ".scratch";
    fs::create_directories(scratch);

    GameOptions options;
    GameOptions::SaveTo((scratch / "options.cvk").c_str(), options);
    Seed("fuzz_game_options", "made_options.cvk", ReadWhole(scratch / "options.cvk"));
    // The game and the engine each have their own reader for this file, so both targets start from
    // the same bytes.
    Seed("fuzz_engine_options", "made_options.cvk", ReadWhole(scratch / "options.cvk"));
    // A file of nothing but these four bytes, the number 3 with its low byte first.
    const unsigned char index[4] = {3, 0, 0, 0};
    Seed("fuzz_engine_options", "made_index3", index, sizeof(index));

    CGamepadManager::WriteConfigFile((scratch / "padconfig.cfg").c_str(),
                                     CGamepadManager::DefaultConfig());
    Seed("fuzz_padconfig", "made_padconfig.cfg", ReadWhole(scratch / "padconfig.cfg"));

    CCvkWriter archive;
    std::string error;
    const char text[] = "newmtl Body\n\tKd 1 0 0\n";
    // The size leaves out the literal's terminating null, so the entry holds only the text.
    archive.AddEntry("models/a/material.mtl", text, sizeof(text) - 1, &error);
    // An entry with no bytes, followed by a name that differs from the first one only in case.
    // What AddEntry answers is not looked at; the seed depends on whether the archive can be
    // written.
    archive.AddEntry("Empty.bin", "", 0, &error);
    archive.AddEntry("MODELS/A/MATERIAL.MTL", "repeat", 6, &error);
    if (archive.Write((scratch / "made.cvk").string(), &error))
        Seed("fuzz_cvk", "made.cvk", ReadWhole(scratch / "made.cvk"));

    for (int channels : {1, 2})
        for (int bits : {8, 16})
        {
            STWavData wav;
            wav.channels = channels;
            wav.bitsPerSample = bits;
            wav.frequency = 11025;
            // Seven frames: 7 bytes for 8-bit mono and 28 for 16-bit stereo. The odd 7 gives a
            // data chunk whose length is not even. Multiplying before dividing by 8 keeps the
            // result exact.
            wav.samples.resize(size_t(7) * channels * bits / 8);
            for (size_t i = 0; i < wav.samples.size(); ++i)
                wav.samples[i] = static_cast<uint8_t>(i * 29);
            Seed("fuzz_wav",
                 "made_" + std::to_string(channels) + "ch_" + std::to_string(bits) + "bit.wav",
                 CWavFile::Write(wav));
        }

    for (int channels : {1, 2})
    {
        // A tenth of a second of a tone.
        std::vector<int16_t> pcm(size_t(2205) * channels);
        // The integer division gives both channels of a frame the same sample. A step of 0.125
        // radians at 22050 frames a second is a tone of about 439 Hz, and its peak of 8000 stays
        // well inside 16 bits.
        for (size_t i = 0; i < pcm.size(); ++i)
            pcm[i] = static_cast<int16_t>(8000.0 * std::sin(double(i / channels) * 0.125));
        // The encoder takes the number of frames, not of samples, hence the division by the
        // channel count: 2205 for mono and stereo alike.
        const std::vector<uint8_t> ogg =
            COggFile::Encode(pcm.data(), pcm.size() / channels, channels, 22050, 0.0f);
        Seed("fuzz_ogg", "made_" + std::to_string(channels) + "ch.ogg", ogg.data(), ogg.size());
    }
    fs::remove_all(scratch);
}

// Checkpoints as the game writes them: the start of a game, one deep in the story with its
// counters, every flag set on the roof, the last state in the basement, and a cut one.
void SeedProgress()
{
    STProgressPlace start;
    start.position.Set(-25.0f, 100.0f, 0.0f);
    start.floor = 2;
    Seed("fuzz_progress", "made_start.sav", EncodeProgress(start, CGameStateManager()));

    // This one state is carried on below: the record with all flags set also has these counters.
    CGameStateManager story;
    story.m_bradTalkCount = 1;
    story.m_bradZombieCount = 2;
    story.m_mikeCount = 3;
    story.m_quitJobEndingSeen = true;
    STProgressPlace deep;
    deep.position.Set(13.0f, 0.0f, -182.0f);
    deep.floor = 5;
    deep.state = 13;
    const Bytes deepRecord = EncodeProgress(deep, story);
    Seed("fuzz_progress", "made_state13.sav", deepRecord);
    // Keeps the first 31 bytes only, so the record must be longer than that for the seed to be a
    // cut one.
    Seed("fuzz_progress", "made_cut.sav", Bytes(deepRecord.begin(), deepRecord.begin() + 31));

    // Goes through the field table instead of naming the flags, so a flag added there is set here
    // as well. Fields without a flag accessor are passed over and keep their values.
    for (size_t i = 0; i < PROGRESS_FIELD_COUNT; ++i)
        if (PROGRESS_FIELDS[i].flag)
            *PROGRESS_FIELDS[i].flag(story) = true;
    STProgressPlace roof;
    roof.position.Set(-190.0f, 0.0f, -180.0f);
    roof.floor = 7;
    roof.state = 34;
    Seed("fuzz_progress", "made_all_flags.sav", EncodeProgress(roof, story));

    STProgressPlace last;
    last.floor = 0;
    last.state = 36;
    // A fresh state is used here, so the flags and counters set above do not reach this record.
    Seed("fuzz_progress", "made_state36.sav", EncodeProgress(last, CGameStateManager()));
}

// The inputs kept beside the sources, one folder per target.
void SeedKept()
{
    std::error_code error;
    // If the folder is missing the walk is empty and no kept seeds are added.
    for (const fs::directory_entry& folder : fs::directory_iterator(MRVN_FUZZ_KEPT_SEEDS, error))
    {
        // Only folders count at this level, because the folder's name is used unchanged as the
        // target's name.
        if (!folder.is_directory())
            continue;
        const std::string target = folder.path().filename().string();
        for (const fs::directory_entry& file : fs::directory_iterator(folder.path(), error))
            if (file.is_regular_file())
                Seed(target.c_str(), "kept_" + file.path().filename().string(),
                     ReadWhole(file.path()));
    }
}

} // namespace

int main(int argc, char** argv)
{
    // Both folders are required; a wrong call prints the usage and returns 2 before anything is
    // created.
    if (argc != 3)
    {
        std::fprintf(stderr, "usage: %s <run folder> <corpus folder>\n", argv[0]);
        return 2;
    }
    // Must come before the seeding calls, which all write below this folder.
    g_CorpusRoot = argv[2];
    fs::create_directories(g_CorpusRoot);
    SeedFromContent(argv[1]);
    SeedTextures();
    SeedModels();
    SeedAnimation();
    SeedGrass();
    SeedFloor();
    SeedCollisionMeshes();
    SeedSettingsAndSound();
    SeedProgress();
    SeedKept();
    // A second run over a filled corpus reports 0 when nothing new was found.
    std::printf("mrvn_fuzz_seeds: %d new seeds in %s\n", g_Written, argv[2]);
    return 0;
}
