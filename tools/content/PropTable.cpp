// Reader of the prop table: colour lines, then rows of seven columns.
#include "PropTable.h"

#include "TextFields.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>

namespace
{

// Reads a text table of colours and prop rows into an STPropTable and looks entries up in it.
// ReadPropTable runs a CPropTableReader, whose Read splits each line into words and gives it to
// ReadColour or ReadRow. A row stores its colours as places in the palette, so a colour line must
// come before the rows that use it. Each check that fails goes through Error, which writes the
// message and ends the reading.
struct STCollisionName
{
    const char* name;
    EPropCollision collision;
};

// Used both ways: ReadRow looks up the kind by name, PropCollisionName the name by kind. A new
// kind needs an entry here, or rows cannot name it and its name comes out as "?".
const STCollisionName COLLISION_NAMES[] = {
    {"-", EPropCollision::None},          {"box", EPropCollision::Box},
    {"wall", EPropCollision::Wall},       {"outer", EPropCollision::Outer},
    {"opening", EPropCollision::Opening}, {"floor", EPropCollision::Floor},
    {"stairs", EPropCollision::Stairs},   {"lift", EPropCollision::Lift},
    {"hinged", EPropCollision::Hinged},   {"fixtures", EPropCollision::Fixtures},
};

// Borrows the table and the message string, which must outlive it. Made for a single Read, since
// the line count is not reset.
class CPropTableReader
{
  public:
    CPropTableReader(const std::string& path, STPropTable* table, std::string* why)
        : m_Path(path), m_pTable(table), m_pWhy(why)
    {
    }

    // Adds to the table without clearing it; entries read before a bad line stay in it.
    bool Read()
    {
        std::ifstream in(m_Path);
        if (!in)
            return Error("cannot be read");
        std::string text;
        while (std::getline(in, text))
        {
            ++m_nLine;
            const size_t hash = text.find('#');
            if (hash != std::string::npos)
                text.erase(hash);
            std::istringstream words(text);
            std::vector<std::string> w;
            for (std::string word; words >> word;)
                w.push_back(word);
            if (w.empty())
                continue;
            // Any first word but "colour" is taken as a prop's name, so a misspelt "color red
            // 1,2,3" is refused for its column count.
            if (!(w[0] == "colour" ? ReadColour(w) : ReadRow(w)))
                return false;
        }
        return true;
    }

  private:
    // Before the first line the count is 0 and the message names only the path. Returns false so
    // that callers can return its result directly.
    bool Error(const std::string& what)
    {
        *m_pWhy = m_Path + (m_nLine > 0 ? ":" + std::to_string(m_nLine) : "") + ": " + what;
        return false;
    }

    bool ReadColour(const std::vector<std::string>& w)
    {
        int r, g, b;
        char end;
        // The extra %c catches trailing text: "1,2,3" converts 3 items, "1,2,3x" 4 and "1,2" only
        // 2. The range tests come after it, so they read r, g and b only once all are set.
        if (w.size() != 3 || sscanf(w[2].c_str(), "%d,%d,%d%c", &r, &g, &b, &end) != 3 || r < 0 ||
            r > 255 || g < 0 || g > 255 || b < 0 || b > 255)
            return Error("colour takes a name and r,g,b");
        if (m_pTable->FindColour(w[1]) >= 0)
            return Error("colour " + w[1] + " is named twice");
        // Tested before adding, so the 64th colour still fits and the 65th is refused.
        if (m_pTable->palette.size() >= PROP_PALETTE_MAX)
            return Error("the palette holds at most 64 colours");
        STPropColour colour;
        colour.name = w[1];
        colour.rgb[0] = static_cast<unsigned char>(r);
        colour.rgb[1] = static_cast<unsigned char>(g);
        colour.rgb[2] = static_cast<unsigned char>(b);
        // Rows refer to this place by index, so the palette must not be reordered afterwards.
        m_pTable->palette.push_back(colour);
        return true;
    }

    bool ReadRow(const std::vector<std::string>& w)
    {
        if (w.size() != 7)
            return Error("a row has seven columns: name recipe size colours collision "
                         "footprint meshes");
        STPropRow row;
        row.name = w[0];
        row.recipe = w[1];
        row.line = m_nLine;
        if (m_pTable->Find(row.name))
            return Error(row.name + " has two rows");
        const std::vector<std::string> size = Split(w[2], 'x');
        if (size.size() != 3)
            return Error("the size reads <x>x<y>x<z>");
        for (int i = 0; i < 3; ++i)
            if (!Number(size[i], &row.size[i]) || row.size[i] <= 0)
                return Error("the size reads <x>x<y>x<z>, each above 0");
        // Order and repeats are kept: "red+blue+red" gives three entries.
        for (const std::string& name : Split(w[3], '+'))
        {
            const int colour = m_pTable->FindColour(name);
            if (colour < 0)
                return Error("colour " + name + " is not in the palette");
            row.colours.push_back(colour);
        }
        bool known = false;
        for (const STCollisionName& entry : COLLISION_NAMES)
            if (w[4] == entry.name)
            {
                row.collision = entry.collision;
                known = true;
            }
        if (!known)
            return Error("unknown collision kind " + w[4]);
        // With "-" both extents stay 0, which HasFootprint reports as no footprint.
        if (w[5] != "-")
        {
            const std::vector<std::string> footprint = Split(w[5], 'x');
            float extent[2];
            if (footprint.size() != 2 || !Number(footprint[0], &extent[0]) ||
                !Number(footprint[1], &extent[1]))
                return Error("the footprint reads <width>x<depth>");
            for (int i = 0; i < 2; ++i)
            {
                // The cast drops any fraction, so comparing back refuses 32.5; 40 leaves 8 over a
                // cell of 16 and is refused, 32 passes. Zero would pass as a multiple, hence the
                // separate test.
                row.footprint[i] = static_cast<int>(extent[i]);
                if (extent[i] <= 0 || row.footprint[i] != extent[i] ||
                    row.footprint[i] % PROP_CELL != 0)
                    return Error("footprint extents are multiples of 16");
            }
        }
        if (w[6] != "-")
            row.meshes = Split(w[6], '+');
        for (const std::string& mesh : row.meshes)
            if (mesh.empty())
                return Error("a named mesh is empty");
        // Added last, so the table never holds a half-read row.
        m_pTable->rows.push_back(row);
        return true;
    }

    std::string m_Path;
    STPropTable* m_pTable;
    std::string* m_pWhy;
    int m_nLine = 0;
};

} // namespace

// The pointer goes into rows and is invalid once another row is added.
const STPropRow* STPropTable::Find(const std::string& name) const
{
    for (const STPropRow& row : rows)
        if (row.name == name)
            return &row;
    return nullptr;
}

int STPropTable::FindColour(const std::string& name) const
{
    for (size_t i = 0; i < palette.size(); ++i)
        if (palette[i].name == name)
            return static_cast<int>(i);
    return -1;
}

bool ReadPropTable(const std::string& path, STPropTable* table, std::string* why)
{
    CPropTableReader reader(path, table, why);
    return reader.Read();
}

const char* PropCollisionName(EPropCollision collision)
{
    for (const STCollisionName& entry : COLLISION_NAMES)
        if (entry.collision == collision)
            return entry.name;
    return "?";
}
