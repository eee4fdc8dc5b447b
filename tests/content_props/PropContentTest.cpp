// The "props" content family: run on its own into a temporary folder, its models load through
// the model manager, its collision meshes read back through the OBJ loader with the normals
// their kinds need, its footprints are centred boxes of whole cells, the names the game makes
// entities and pieces of all have a folder, and a second run writes the same bytes.
#include "CharacterRig.h"
#include "ContentBuilder.h"
#include "entities/AttachableMeshes.h"
#include "ModelFixture.h"
#include "models/Mesh.h"
#include "models/Model.h"
#include "PropTable.h"
#include "shared/KvoDList.h"
#include "shared/KvoHash.h"
#include "shared/maths/Obb.h"
#include "shared/maths/Polygon.h"
#include "floor/ObjMeshLoader.h"
#include "supply/WeaponDefinition.h"
#include "supply/WeaponTable.h"

#if __has_include("supply/EntityTypeTable.h")
#include "supply/EntityTypeTable.h"
// Set only when the header can be found, so the file compiles with or without the factory's table.
// The test that reads the table skips itself when this is not defined.
#define MRVN_HAS_ENTITY_TYPE_TABLE 1
#endif

#include <algorithm>
#include <cmath>
#include <fstream>
#include <iterator>
#include <map>
#include <set>

namespace fs = std::filesystem;

namespace
{

// The path is joined by literal concatenation, so MRVN_CONTENT_DATA_DIR has to expand to a string
// literal.
const char* const TABLE = MRVN_CONTENT_DATA_DIR "/props.txt";

// The type names the factory tests for by exact name (the point markers and the characters
// aside), the props the floors place by substring, and the pooled models.
const char* const ENTITY_NAMES[] = {
    "heli_tail",
    "newspaper",
    "emergencyswitch",
    "cables",
    "fireext",
    "whiskysplat",
    "cupboard",
    "whiskybottle",
    "detonator",
    "dynamite",
    "lighter",
    "dickheaddummy",
    "van",
    "floorsign",
    "firezone",
    "chair",
    "chair1",
    "chair2",
    "chair3",
    "wastebin",
    "computer",
    "computer1",
    "computer2",
    "whiskytable",
    "coffeetable",
    "desk1",
    "desk2",
    "desk3",
    "desk4",
    "desk5",
    "desk6",
    "desk7",
    "desk8",
    "sofa",
    "sofabig",
    "roofaac",
    "corner_ext",
    "corner_ext2",
    "sodamachine1",
    "sodamachine2",
    "server",
    "tvsurveillance",
    "kvo",
    "coffeemachine",
    "can1",
    "can2",
    "cup",
    "exteriorwindow",
    "blockablewindow",
    "serverentrance",
    "exteriordoor",
    "roofwall",
    "exteriorwall",
    "wallbig",
    "wallx2_1",
    "wallx2_2",
    "wallx2_3",
    "doorframe",
    "crystalwall",
    "toilet",
    "floor",
    "carpet",
    "burntfloor",
    "explodingfloor1",
    "explodingfloor7",
    "explodingfloor6_2",
    "explodingfloor7_1",
    "explodingfloor7_2",
    "lockdownwindow1",
    "lockdownwindow2",
    "serverentrancedoor1",
    "serverentrancedoor2",
    "exteriordoordoor1",
    "exteriordoordoor2",
    "stairs",
    "stairsbasement",
    "stairsroof",
    "lift",
    "liftdoor",
    "door",
    "doorroof",
    "plant1",
    "plant2",
    "picture1",
    "picture2",
    "picture3",
    "picture4",
    "picture5",
    "picture6",
    "fireexthanger",
    "poster",
    "helicopter",
    "blocker",
    "gun",
    "floorsplat",
    "wallsplat",
    "wallsplat2",
    "shot",
};

// Every piece the debris spawners make by name.
const char* const DEBRIS_NAMES[] = {
    "genericbluepiece",
    "genericblackpiece",
    "genericgraypiece",
    "genericbrownpiece",
    "genericredpiece",
    "generic_flesh0",
    "generic_flesh1",
    "generic_flesh2",
    "generic_flesh3",
    "whiskybottlepiece1",
    "whiskybottlepiece2",
    "whiskybottlepiece3",
    "crystalpiece",
    "heli_piece1",
    "heli_piece2",
    "heli_piece3",
    "heli_piece4",
    "zombiehead0_piece0",
    "zombiehead0_piece1",
    "zombiehead1_piece0",
    "zombiehead1_piece1",
    "leaf",
    "sodamachine1_piece1",
    "sodamachine2_piece1",
    "coffeemachine_piece1",
    "desk1_plank",
    "desk1_piece",
    "desk1_leg",
    "desk2_plank",
    "desk2_piece",
    "desk3_plank",
    "desk3_piece",
    "desk3_plank2",
    "desk7_plank",
    "desk7_piece",
    "desk7_leg",
    "desk8_leg",
    "coffeetable_leg",
    "sofa_cushion",
    "sofa_leg",
    "chair1_cushion",
    "chair1_piece",
    "chair1_leg",
    "chair2_cushion",
    "chair2_cushion2",
    "chair3_cushion",
    "chair3_leg",
    "chair3_piece",
    "computer1_piece1",
    "computer1_piece2",
    "computer2_piece1",
    "computer2_piece2",
    "door_plank",
    "door_piece",
    "door_piece2",
    "plant1_plank",
    "plant1_piece",
    "plant2_plank",
    "plant2_piece",
};

// Item names of the weapon table that are no prop: bare hands, carrying a person, and the
// Dickhead, who is a character.
bool IsPropItem(const char* name)
{
    // The three names turned down here are the 3 taken off WEAPON_TABLE_ROW_COUNT in the folder
    // test. Excluding a further item means changing both.
    return *name && strcmp(name, "carry") != 0 && strcmp(name, "dickhead") != 0;
}

STPropTable ReadTable()
{
    STPropTable table;
    std::string why;
    // An ASSERT cannot be used in a function that returns a value, so a failed read is recorded
    // and the caller carries on with whatever the table holds. The row and check counts asserted
    // in several tests keep an empty table from passing there.
    EXPECT_TRUE(ReadPropTable(TABLE, &table, &why)) << why;
    return table;
}

bool RunProps(const fs::path& runDir)
{
    CContentBuilder builder(runDir.string(), MRVN_CONTENT_DATA_DIR);
    std::vector<STContentGenerator> props;
    for (const STContentGenerator& generator : GetContentGenerators())
        if (strcmp(generator.name, "props") == 0)
            props.push_back(generator);
    // Exactly one generator must bear the name. With none or two the builder is not run at all and
    // the caller gets false; errors the builder collected are added as test failures of their own.
    const bool ok = props.size() == 1 && builder.Run(props);
    for (const std::string& error : builder.GetErrors())
        ADD_FAILURE() << error;
    return ok;
}

std::map<std::string, std::string> ReadTree(const fs::path& root)
{
    std::map<std::string, std::string> files;
    for (const fs::directory_entry& entry : fs::recursive_directory_iterator(root))
        if (entry.is_regular_file())
        {
            std::ifstream in(entry.path(), std::ios::binary);
            // Keys are relative to root, so trees written to two different folders can be compared
            // entry by entry. Binary mode keeps line endings as they are on disk.
            files[fs::relative(entry.path(), root).string()] =
                std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
        }
    return files;
}

// What the tests need of a collision mesh after its polygons are gone. normals and centres run in
// parallel: index i in both is the same face.
struct STMeshInfo
{
    std::vector<CVector3D> normals;
    std::vector<CVector3D> centres;
    // The box starts inside out so that the first point sets both corners. A mesh without faces
    // keeps it that way, which is why callers check count before they use min and max.
    CVector3D min{1e9f, 1e9f, 1e9f}, max{-1e9f, -1e9f, -1e9f};
    int count = 0;
};

// Loads an OBJ file and boils it down to face normals, face centres and an overall box. Any line
// the loader had to skip fails the test, and a file that yields no polygons comes back with count
// 0.
STMeshInfo LoadObj(const std::string& path)
{
    CKvoDList<CPolygon*> polygons;
    CObjMeshLoader loader;
    loader.Load(path.c_str(), &polygons);
    EXPECT_EQ(loader.GetSkippedLines(), 0) << path;
    STMeshInfo info;
    for (auto* node = polygons.GetHead(); node; node = node->next)
    {
        CPolygon* polygon = node->value;
        info.normals.push_back(polygon->GetPlane().normal);
        CVector3D centre(0, 0, 0);
        for (int i = 0; i < polygon->GetNumPoints(); ++i)
        {
            const CVector3D& p = polygon->GetPoints()[i];
            centre += p;
            info.min = CVector3D(std::min(info.min.x, p.x), std::min(info.min.y, p.y),
                                 std::min(info.min.z, p.z));
            info.max = CVector3D(std::max(info.max.x, p.x), std::max(info.max.y, p.y),
                                 std::max(info.max.z, p.z));
        }
        // The mean of the corner points. It lies in the face's plane, which is all ExpectOutward
        // needs of it.
        info.centres.push_back(centre * (1.0f / static_cast<float>(polygon->GetNumPoints())));
        ++info.count;
        // The polygons from the loader are freed here, once their values are copied. The list node
        // is a separate object, so the loop can still read node->next afterwards.
        delete polygon;
    }
    return info;
}

// Every face of a closed box faces away from the box's middle.
void ExpectOutward(const STMeshInfo& mesh, const std::string& path)
{
    const CVector3D middle = (mesh.min + mesh.max) * 0.5f;
    // The product is the signed distance of the face from the middle. On a box from -1 to 1 the +x
    // face gives 1, and the same face wound the other way gives -1.
    for (size_t i = 0; i < mesh.normals.size(); ++i)
        EXPECT_GT(mesh.normals[i] * (mesh.centres[i] - middle), 0.0f) << path << " face " << i;
}

// Fills a temporary folder with the props content before each test. The tests then open relative
// paths such as models/door/door.cds, so they count on that folder being the working directory.
class PropContent : public ModelTest
{
  protected:
    void SetUp() override
    {
        ModelTest::SetUp();
        // A fatal failure in SetUp keeps the test body from running, so no test looks at
        // half-written content.
        ASSERT_TRUE(RunProps(m_Folder.Path()));
    }
};

TEST_F(PropContent, EveryRowsModelLoadsWithItsNamedMeshesAndPalette)
{
    const STPropTable table = ReadTable();
    // Without a lower bound a table cut short would let the loop below pass with little or nothing
    // checked.
    ASSERT_GT(table.rows.size(), 150u);
    for (const STPropRow& row : table.rows)
    {
        SCOPED_TRACE(row.name);
        const std::string path = "models/" + row.name + "/" + row.name + ".cds";
        CModel* model = CModelManager::GetInstance()->GetModel(path.c_str());
        ASSERT_NE(model, nullptr);
        ASSERT_GT(model->GetMeshCount(), 0);
        std::vector<std::string> names;
        for (int i = 0; i < model->GetMeshCount(); ++i)
            names.push_back(model->GetMesh(i)->GetName());
        // Only the names listed in the row are required; further meshes in the model are accepted.
        for (const std::string& mesh : row.meshes)
            EXPECT_NE(std::find(names.begin(), names.end(), mesh), names.end()) << mesh;
        EXPECT_EQ(TextureOf((row.name + "_paint").c_str()), "models/" + row.name + "/palette.tga");
        // Standing things are centred on their origin and stand on it; a door leaf runs from
        // its hinge there along +x; fixtures lie where their room has them.
        if (row.collision != EPropCollision::None && row.collision != EPropCollision::Fixtures)
        {
            const CObb& box = model->GetBoundingBox();
            if (row.collision == EPropCollision::Hinged)
            {
                // The low x edge of the box has to be the hinge. A leaf from 0 to 64 has centre 32
                // and extent 32, which leaves 0. Reading extent[0] as the x half-size relies on
                // the box's axes lying along the world's.
                EXPECT_NEAR(box.centre.x - box.extent[0], 0.0f, 0.01f);
            }
            else
            {
                EXPECT_LE(std::fabs(box.centre.x), 3.0f);
            }
            EXPECT_LE(std::fabs(box.centre.z), 3.0f);
            // Floors and stairs are the two kinds here that need not have their lowest point at y
            // = 0.
            if (row.collision != EPropCollision::Floor && row.collision != EPropCollision::Stairs)
            {
                EXPECT_NEAR(box.centre.y - box.extent[1], 0.0f, 0.01f);
            }
        }
    }
}

TEST_F(PropContent, WhatBreaksInPlaceHasAWholeAndABrokenMesh)
{
    // The game swaps the mesh named like the model for "<model>_broken".
    for (const char* name :
         {"sodamachine1", "sodamachine2", "coffeemachine", "door", "desk1", "desk2", "desk3",
          "desk4", "desk5", "desk6", "desk7", "desk8", "coffeetable", "sofa", "sofabig"})
    {
        SCOPED_TRACE(name);
        const std::string path = std::string("models/") + name + "/" + name + ".cds";
        CModel* model = CModelManager::GetInstance()->GetModel(path.c_str());
        ASSERT_NE(model, nullptr);
        int found = 0;
        for (int i = 0; i < model->GetMeshCount(); ++i)
        {
            const std::string mesh = model->GetMesh(i)->GetName();
            // Either name adds one to found, so the total of 2 below means one whole and one
            // broken mesh. Other meshes of the model are passed over, and a repeated name would
            // make it 3.
            if (mesh == name || mesh == std::string(name) + "_broken")
            {
                ++found;
                EXPECT_GT(model->GetMesh(i)->GetIndexCount(), 0u) << mesh;
            }
        }
        EXPECT_EQ(found, 2);
    }
}

TEST_F(PropContent, CollisionMeshesFaceTheWaysTheirKindsNeed)
{
    const STPropTable table = ReadTable();
    int checked = 0;
    for (const STPropRow& row : table.rows)
    {
        const std::string path = "models/" + row.name + "/" + row.name + "_col.obj";
        SCOPED_TRACE(path);
        if (row.collision == EPropCollision::None)
        {
            // A row without collision must not leave a file behind either. It is not counted in
            // checked.
            EXPECT_FALSE(fs::exists(path));
            continue;
        }
        const STMeshInfo mesh = LoadObj(path);
        ASSERT_GT(mesh.count, 0);
        ++checked;
        bool facesPlusZ = false, facesMinusZ = false;
        int treads = 0;
        for (const CVector3D& n : mesh.normals)
        {
            EXPECT_NEAR(n.GetMagnitude(), 1.0f, 1e-4f);
            // A component above 0.9 puts the normal within about 26 degrees of the axis. The flags
            // gather over the whole mesh, because the kinds below differ in which sides must have
            // at least one face.
            facesPlusZ = facesPlusZ || n.z > 0.9f;
            facesMinusZ = facesMinusZ || n.z < -0.9f;
            if (row.collision == EPropCollision::Floor)
            {
                EXPECT_GT(n.y, 0.9f);
            }
            else if (row.collision == EPropCollision::Stairs)
            {
                // The enclosure's upright walls, and the treads and landing facing up.
                EXPECT_TRUE(std::fabs(n.y) <= 0.5f || n.y > 0.9f) << n.y;
                treads += n.y > 0.9f ? 1 : 0;
            }
            else if (row.collision != EPropCollision::Box &&
                     row.collision != EPropCollision::Hinged)
            {
                // At most 0.5 means the face leans no more than 30 degrees from upright. Boxes and
                // hinged leaves are let off because they have tops and bottoms.
                EXPECT_LE(std::fabs(n.y), 0.5f);
            }
        }
        if (row.collision == EPropCollision::Stairs)
            EXPECT_GT(treads, 0);
        // Tells from the name alone whether an opening must stop from both sides. doorframe
        // matches none of the three tests and counts as inner; exteriordoor contains "exterior"
        // and does not. Only the Opening case uses it.
        const bool inner = row.name.find("exterior") == std::string::npos &&
                           row.name.find("window") == std::string::npos &&
                           row.name != "serverentrance";
        // Wall needs faces towards +z and -z, Outer towards +z alone, and Opening follows inner.
        // Kinds without a case, such as Floor and Stairs, have had their checks in the loop above.
        switch (row.collision)
        {
        case EPropCollision::Box:
        case EPropCollision::Hinged:
            ExpectOutward(mesh, path);
            break;
        case EPropCollision::Wall:
            EXPECT_TRUE(facesPlusZ && facesMinusZ);
            break;
        case EPropCollision::Outer:
            EXPECT_TRUE(facesPlusZ);
            EXPECT_FALSE(facesMinusZ);
            break;
        case EPropCollision::Opening:
            EXPECT_TRUE(facesPlusZ);
            EXPECT_EQ(facesMinusZ, inner);
            break;
        default:
            break;
        }
    }
    // Guards against a table whose rows have nearly all lost their collision kind, which would
    // otherwise pass.
    EXPECT_GT(checked, 50);
}

TEST_F(PropContent, FootprintsAreCentredBoxesOfWholeCells)
{
    const STPropTable table = ReadTable();
    for (const STPropRow& row : table.rows)
    {
        const std::string path = "models/" + row.name + "/" + row.name + "_srr.obj";
        SCOPED_TRACE(path);
        if (!row.HasFootprint())
        {
            EXPECT_FALSE(fs::exists(path));
            continue;
        }
        const STMeshInfo mesh = LoadObj(path);
        // Six sides of two triangles each.
        ASSERT_EQ(mesh.count, 12);
        ExpectOutward(mesh, path);
        // Exact comparison works because the numbers are whole. A footprint 48 wide runs from -24
        // to 24, which a float holds without rounding.
        EXPECT_EQ(mesh.min.x, -mesh.max.x);
        EXPECT_EQ(mesh.min.z, -mesh.max.z);
        EXPECT_EQ(mesh.max.x - mesh.min.x, static_cast<float>(row.footprint[0]));
        EXPECT_EQ(mesh.max.z - mesh.min.z, static_cast<float>(row.footprint[1]));
        // Both extents must be multiples of 16, the same rule for which the table reader turns
        // down a footprint of 20x16.
        EXPECT_EQ(std::fmod(mesh.max.x - mesh.min.x, 16.0f), 0.0f);
        EXPECT_EQ(std::fmod(mesh.max.z - mesh.min.z, 16.0f), 0.0f);
    }
}

// Checks the collision meshes that lie beside a model's usual _col and _srr files. Each must be
// made of upright faces, with at least one towards +z and one towards -z.
TEST_F(PropContent, ThePropsOwnExtraMeshesAreThere)
{
    struct Case
    {
        const char* path;
        bool bothSides; // a pane or leaf that stops from both sides
    };
    const Case cases[] = {
        {"models/crystalwall/crystalwall_col2.obj", true},
        {"models/exteriorwindow/lockobject.obj", true},
        {"models/exteriorwindow/windowframe.obj", true},
        {"models/blockablewindow/lockobject.obj", true},
        {"models/blockablewindow/windowframe.obj", true},
        {"models/exteriordoor/lockobject.obj", true},
        {"models/serverentrance/lockobject.obj", true},
        {"models/lift/liftdoorcol.obj", true},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.path);
        const STMeshInfo mesh = LoadObj(c.path);
        ASSERT_GT(mesh.count, 0);
        bool plus = false, minus = false;
        for (const CVector3D& n : mesh.normals)
        {
            EXPECT_LE(std::fabs(n.y), 0.5f);
            plus = plus || n.z > 0.9f;
            minus = minus || n.z < -0.9f;
        }
        EXPECT_TRUE(plus && minus);
    }
}

// Pools the names from the two lists above with the item keys of the weapon table, then asks for a
// model file under each. A name occurring twice is merely checked twice.
TEST_F(PropContent, EveryEntityItemAndDebrisNameHasAModelFolder)
{
    std::vector<std::string> names(std::begin(ENTITY_NAMES), std::end(ENTITY_NAMES));
    names.insert(names.end(), std::begin(DEBRIS_NAMES), std::end(DEBRIS_NAMES));
    CKvoHash<CWeaponDefinition*> weapons;
    BuildWeaponTable(weapons);
    int items = 0;
    for (auto* entry = weapons.GetHead(); entry; entry = entry->next)
        if (IsPropItem(entry->key))
        {
            // The key is copied into a std::string, so it stays valid after DeleteWeaponTable
            // below.
            names.push_back(entry->key);
            ++items;
        }
    DeleteWeaponTable(weapons);
    EXPECT_EQ(items, WEAPON_TABLE_ROW_COUNT - 3);
    for (const std::string& name : names)
        EXPECT_TRUE(fs::exists("models/" + name + "/" + name + ".cds")) << name;
}

// The factory's own exact names, the point markers and the characters (whose models are the
// character content's) aside.
TEST_F(PropContent, EveryExactNameOfTheFactorysTableHasAModelFolder)
{
#ifdef MRVN_HAS_ENTITY_TYPE_TABLE
    // Class names of the characters, as the table's rows begin them.
    const char* const characters[] = {"CZombie", "CDick", "CBrad",        "CPawn",
                                      "CAgent",  "CMike", "CDuvidiRoride"};
    // Compares only as many characters as each entry has, so CZombie also matches any longer class
    // name that begins with it.
    const auto isCharacter = [&](const char* className)
    {
        for (const char* character : characters)
            if (strncmp(className, character, strlen(character)) == 0)
                return true;
        return false;
    };
    int names = 0;
    for (int i = 0; i < GetEntityTypeRowCount(); ++i)
    {
        const STEntityTypeRow& row = GetEntityTypeRow(i);
        // Rows matched other than by exact name, and rows without a create function or class name,
        // have no single model to look for. The null test on className must stay ahead of
        // isCharacter, which hands it to strncmp.
        if (row.test != ETypeTest::Exact || !row.create || !row.className ||
            isCharacter(row.className))
            continue;
        // Empty slots of keys are null and are stepped over rather than ending the loop, so a key
        // after a gap is still checked.
        for (const char* key : row.keys)
            if (key)
            {
                EXPECT_TRUE(fs::exists(std::string("models/") + key + "/" + key + ".cds")) << key;
                ++names;
            }
    }
    // Shows that the filters above have not thrown out nearly the whole table.
    EXPECT_GT(names, 30);
#else
    GTEST_SKIP() << "the factory's type table is not built yet";
#endif
}

// Reads the texel under a texture coordinate from rows of three bytes per texel. A coordinate of
// exactly 1 would land one past the end, so the clamp brings it back to the last column or row.
RGBColour StripColour(const std::vector<unsigned char>& strip, float u, float v)
{
    const int x = std::clamp(static_cast<int>(u * PALETTE_WIDTH), 0, PALETTE_WIDTH - 1);
    const int y = std::clamp(static_cast<int>(v * PALETTE_HEIGHT), 0, PALETTE_HEIGHT - 1);
    const unsigned char* p = &strip[(static_cast<size_t>(y) * PALETTE_WIDTH + x) * 3];
    return {p[0], p[1], p[2]};
}

bool Near(const RGBColour& a, const unsigned char* b)
{
    for (int i = 0; i < 3; ++i)
        if (std::abs(int(a[i]) - int(b[i])) > 40)
            return false;
    return true;
}

// In play a held item wears one of the world's shared materials, while the same prop lying or
// flying wears its own: both must show the same colours (a held chair once came out brown and
// the thrown one blue).
TEST(HeldItemContent, AHeldItemShowsTheColoursOfThePropItIs)
{
    STCharacterModel model;
    model.name = "holder";
    // The holder's meshes include the items that can be held, so one build gives the texture
    // coordinates of all those tested here.
    const STCharacterMeshes built = BuildCharacterMeshes(model, "holder_body", STPose{});
    const std::vector<unsigned char> own = CharacterPalette(model);
    const std::vector<unsigned char> shared = CharacterItemPalette();
    // Maps a mesh name to the shared material it wears in play. The loop below uses it to leave
    // out the meshes that are not attachable and those wearing a material other than the two
    // tested.
    std::map<std::string, int> wears;
    for (const STAttachableMesh& mesh : ATTACHABLE_MESHES)
        wears[mesh.name] = mesh.sharedMaterial;
    const STPropTable table = ReadTable();

    int checked = 0;
    for (const STModelFileMesh& mesh : built.meshes)
    {
        const auto it = wears.find(mesh.name);
        if (it == wears.end() || (it->second != ITEM_FURNITURE && it->second != ITEM_OBJECTS))
            continue;
        SCOPED_TRACE(mesh.name);
        ++checked;
        std::set<RGBColour> shown;
        for (size_t i = 0; i + 1 < mesh.uvs.size(); i += 2)
        {
            const RGBColour colour = StripColour(shared, mesh.uvs[i], mesh.uvs[i + 1]);
            // The same coordinates are looked up in both palettes and must give equal colours,
            // with no tolerance. That is what lets an item change material without changing its
            // looks.
            EXPECT_EQ(colour, StripColour(own, mesh.uvs[i], mesh.uvs[i + 1]));
            shown.insert(colour);
        }
        // Six letters beginning with "chair" leaves chair1, chair2 and the like. Plain chair is
        // too short, and pieces such as chair1_leg are too long.
        if (mesh.name.rfind("chair", 0) != 0 || mesh.name.size() != 6)
            continue;
        // The chairs: every colour of the prop's row is shown, and nothing else.
        const STPropRow* row = table.Find(mesh.name);
        ASSERT_NE(row, nullptr);
        // The two loops check opposite directions: first that each colour of the row turns up on
        // the mesh, then that each colour on the mesh belongs to the row. Either one alone would
        // miss a colour lost or a colour added.
        for (int place : row->colours)
            EXPECT_TRUE(std::any_of(shown.begin(), shown.end(),
                                    [&](const RGBColour& c)
                                    { return Near(c, table.palette[place].rgb); }))
                << table.palette[place].name;
        for (const RGBColour& c : shown)
            EXPECT_TRUE(std::any_of(row->colours.begin(), row->colours.end(),
                                    [&](int place) { return Near(c, table.palette[place].rgb); }))
                << int(c[0]) << "," << int(c[1]) << "," << int(c[2]);
    }
    // An exact count, so adding or removing an attachable mesh of these two materials means
    // changing it too.
    EXPECT_EQ(checked, 50);
}

TEST(PropContentRuns, TwoRunsWriteTheSameBytes)
{
    CTempFolder first, second;
    ASSERT_TRUE(RunProps(first.Path()));
    ASSERT_TRUE(RunProps(second.Path()));
    const auto a = ReadTree(first.Path()), b = ReadTree(second.Path());
    ASSERT_GT(a.size(), 400u);
    // With equal sizes, finding each path of a in b also proves that b has no file of its own.
    ASSERT_EQ(a.size(), b.size());
    for (const auto& [path, bytes] : a)
    {
        const auto other = b.find(path);
        ASSERT_NE(other, b.end()) << path;
        // The comparison is done inside EXPECT_TRUE, so a mismatch reports the path and does not
        // print the contents of both files.
        EXPECT_TRUE(bytes == other->second) << path;
    }
}

TEST(PropTable, BadRowsAreReportedWithTheirLine)
{
    struct Case
    {
        const char* text;
        const char* message;
    };
    const Case cases[] = {
        {"colour a 1,2,3\nx box 1x1x1 a box 20x16 -\n", ":2: footprint extents are multiples"},
        {"colour a 1,2,3\nx box 1x1x1 b box - -\n", ":2: colour b is not in the palette"},
        {"colour a 1,2,3\nx box 1x0x1 a box - -\n", ":2: the size reads"},
        {"colour a 1,2,3\nx box 1x1x1 a solid - -\n", ":2: unknown collision kind solid"},
        {"colour a 1,2,3\nx box 1x1x1 a box -\n", ":2: a row has seven columns"},
        {"colour a 1,2,3\nx b 1x1x1 a - - -\nx b 1x1x1 a - - -\n", ":3: x has two rows"},
        {"colour a 300,2,3\n", ":1: colour takes a name and r,g,b"},
    };
    CTempFolder folder;
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.text);
        const std::string path = folder.File("props.txt");
        // The unnamed stream is destroyed at the end of the statement, which flushes and closes
        // the file before ReadPropTable opens it. Each case overwrites the one before.
        std::ofstream(path) << c.text;
        STPropTable table;
        std::string why;
        EXPECT_FALSE(ReadPropTable(path, &table, &why));
        EXPECT_NE(why.find(path + c.message), std::string::npos) << why;
    }
    STPropTable table;
    std::string why;
    // A file that cannot be opened has no line to report, so only its name is looked for in the
    // message.
    EXPECT_FALSE(ReadPropTable(folder.File("none.txt"), &table, &why));
    EXPECT_NE(why.find("none.txt"), std::string::npos);
}

} // namespace
