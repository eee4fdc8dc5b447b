// Content family "floors": compiles the eight floor layouts of data/floors/ (FloorLayout.h)
// and writes "scenarios/floor0.ssd" to "floor7.ssd". Names stay unique over all eight floors,
// because the world registers every floor's entities in one registry.
#include "ContentBuilder.h"
#include "FloorContent.h"

#include "floor/FloorFileRecords.h"
#include "floor/FloorFiles.h"

#include <cstdio>
#include <fstream>
#include <map>
#include <sstream>

// Turns the text layouts of the floors into floor files in two stages. LoadFloorLayouts reads and
// compiles the texts, giving each floor its own prefix for made-up names, and refuses an entity
// name that two floors share. MakeFloorFile then copies a compiled layout into file records,
// replacing the yaw in degrees by a facing vector and radians. GenerateFloors drives both and
// starts writing only when all eight layouts have compiled, so a faulty layout stops the run
// before the first write.
bool LoadFloorLayouts(const std::string& sourceDir, std::vector<STFloorLayout>* pLayouts,
                      std::string* pError)
{
    pLayouts->assign(FLOOR_LAYOUT_COUNT, STFloorLayout());
    // Holds explicit and generated entity names alike, since a compiled layout has a name for each
    // entity; trigger names are not entered.
    std::map<std::string, std::string> owners; // name -> "floorN.txt"
    for (int i = 0; i < FLOOR_LAYOUT_COUNT; ++i)
    {
        char file[32], prefix[8];
        std::snprintf(file, sizeof(file), "floor%i.txt", i);
        std::snprintf(prefix, sizeof(prefix), "f%i_", i);
        const std::string path = sourceDir + "/floors/" + file;
        // Binary mode passes the line ends on as they are on disk; the compiler strips a trailing
        // carriage return itself.
        std::ifstream in(path, std::ios::binary);
        if (!in)
        {
            *pError = path + ": cannot be read";
            return false;
        }
        std::ostringstream text;
        text << in.rdbuf();
        STFloorLayout& layout = (*pLayouts)[i];
        if (!CompileFloorLayout(text.str(), path, prefix, &layout, pError))
            return false;
        for (const STLayoutEntity& e : layout.entities)
        {
            const auto [it, added] = owners.emplace(e.name, file);
            if (!added)
            {
                *pError = path + ":" + std::to_string(e.line) + ": name " + e.name +
                          " is already used in " + it->second;
                return false;
            }
        }
    }
    return true;
}

STFloorFile MakeFloorFile(const STFloorLayout& layout)
{
    STFloorFile file;
    for (const STLayoutEntity& e : layout.entities)
    {
        STFloorEntityRecord r;
        r.typeName = e.type;
        r.name = e.name;
        r.position = CVector3D(e.position[0], e.position[1], e.position[2]);
        // Yaw 90 gives facing (1, 0, 0) here and rotation (0, 1.5708, 0) below.
        const std::array<float, 3> f = FacingFromYaw(e.yawDegrees);
        r.facing = CVector3D(f[0], f[1], f[2]);
        // The heading is the direction of the last push; a placed entity has none yet.
        r.heading = CVector3D(0, 0, 0);
        r.rotation = CVector3D(0, RadiansFromYaw(e.yawDegrees), 0);
        r.health = e.health;
        file.entities.push_back(r);
    }
    for (const STLayoutTrigger& t : layout.triggers)
    {
        STFloorTriggerRecord r;
        r.name = t.name;
        r.centre = CVector3D(t.centre[0], t.centre[1], t.centre[2]);
        r.size = CVector3D(t.size[0], t.size[1], t.size[2]);
        file.triggers.push_back(r);
    }
    return file;
}

namespace
{

bool GenerateFloors(CContentBuilder& builder)
{
    std::vector<STFloorLayout> layouts;
    std::string error;
    // The message goes in as an argument, not as the format, because a name quoted in it may
    // contain a percent sign.
    if (!LoadFloorLayouts(builder.GetSourceDir(), &layouts, &error))
        return builder.Fail("%s", error.c_str());
    for (int i = 0; i < FLOOR_LAYOUT_COUNT; ++i)
    {
        const std::vector<unsigned char> bytes = WriteFloorFile(MakeFloorFile(layouts[i]));
        if (!builder.WriteFile(FloorFilePath(i).GetText(), bytes.data(), bytes.size()))
            return false;
    }
    return true;
}

} // namespace

MRVN_CONTENT_GENERATOR(floors, GenerateFloors);
