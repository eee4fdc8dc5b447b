// Content family "floors": compiles the eight floor layouts of data/floors/ (FloorLayout.h)
// and writes "scenarios/floor0.ssd" to "floor7.ssd". Names stay unique over all eight floors,
// because the world registers every floor's entities in one registry.
#include "ContentBuilder.h"
#include "FloorContent.h"

#include <cstdio>
#include <fstream>
#include <map>
#include <sstream>

bool LoadFloorLayouts(const std::string& sourceDir, std::vector<STFloorLayout>* pLayouts,
                      std::string* pError)
{
    pLayouts->assign(FLOOR_LAYOUT_COUNT, STFloorLayout());
    std::map<std::string, std::string> owners; // name -> "floorN.txt"
    for (int i = 0; i < FLOOR_LAYOUT_COUNT; ++i)
    {
        char file[32], prefix[8];
        std::snprintf(file, sizeof(file), "floor%i.txt", i);
        std::snprintf(prefix, sizeof(prefix), "f%i_", i);
        const std::string path = sourceDir + "/floors/" + file;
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

namespace
{

bool GenerateFloors(CContentBuilder& builder)
{
    std::vector<STFloorLayout> layouts;
    std::string error;
    if (!LoadFloorLayouts(builder.GetSourceDir(), &layouts, &error))
        return builder.Fail("%s", error.c_str());
    return true;
}

} // namespace

MRVN_CONTENT_GENERATOR(floors, GenerateFloors);
