// The story lint: the story's names, points, actions, sounds, effects and tracks against the
// loaded floors and the built archives, and the story sources against literal names.
#include "StoryLint.h"

#include "app/ResourceStartup.h"
#include "entities/BaseEntity.h"
#include "entities/EntityKind.h"
#include "floor/FloorFiles.h"
#include "floor/Scenario.h"
#include "floor/Tile.h"
#include "floor/Trigger.h"
#include "fx/EffectTable.h"
#include "models/ModelFile.h"
#include "props/Walls.h"
#include "supply/EntityTypeTable.h"
#include "world/GameWorld.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <regex>
#include <sstream>
#include <unordered_map>
#include <unordered_set>

namespace
{

// A point is on a floor when a floor polygon lies within this far above or below it.
constexpr float FLOOR_PROBE = 20.0f;
// Lengths are compared in frames; a length within this of a whole frame counts as that frame.
constexpr float FRAME_TOLERANCE = 1e-3f;
// The number of the roof. ArrivalOf compares against it because the roof has an arrival point of
// its own.
constexpr int ROOF_FLOOR = 7;
// A point beside a wall is this close to the open cell it is reached from.
constexpr float WALL_REACH = 8.0f;

std::string FloorLabel(int floor)
{
    return FloorFileName(floor).GetText();
}

// Turns a floor mask into floor numbers in ascending order, bit n standing for floor n: 0x05 has
// bits 0 and 2 set and gives floors 0 and 2. An empty mask gives an empty list, so a row with no
// floors set is checked nowhere.
std::vector<int> FloorsOf(uint8_t bits)
{
    std::vector<int> floors;
    for (int floor = 0; floor < FLOOR_FILE_COUNT; ++floor)
        if (bits & (1u << floor))
            floors.push_back(floor);
    return floors;
}

// Where the stairs let the player out on the floor.
const STStoryPoint& ArrivalOf(int floor)
{
    if (floor == 0)
        return StoryPoint::STAIRS_DOWN_ARRIVAL;
    if (floor == ROOF_FLOOR)
        return StoryPoint::ROOF_ARRIVAL;
    // The floors between the lowest and the roof share this one point, so it has to lie on a
    // usable cell on each of them. A wrong arrival makes everything on its floor look unreachable.
    return StoryPoint::STAIRS_UP_ARRIVAL;
}

// The column or row of the grid a coordinate lies in.
int CellOf(float coordinate)
{
    // Rounding down rather than truncating keeps a coordinate just before the grid's origin out of
    // the first cell: a quotient of -0.3 gives -1, where a plain cast would give 0.
    return static_cast<int>(std::floor((coordinate - CTile::GRID_ORIGIN) / CTile::SIZE));
}

// A cell a walk may cross: a passage's cell (a door or a closable wall such as the server
// entrance: it opens, or the story takes it away, whatever wall its frame overlaps), or a cell
// without a wall (a lift's cell aside) or anything else that blocks. The story's blocker bits
// and the cells the AI has claimed do not count.
bool Walkable(const CTile* pTile)
{
    // Stays true for an empty cell. A blocking occupant only clears the flag instead of ending the
    // loop, because a door or closable wall later in the list still makes the cell walkable.
    bool walkable = true;
    for (auto* p = pTile->occupants.GetHead(); p; p = p->next)
    {
        const EEntityKind kind = p->value->kind;
        if (kind == EEntityKind::Door || dynamic_cast<const CClosableWall*>(p->value))
            return true;
        // The lift exception covers walls alone: a dynamic collision entity blocks a lift's cell
        // like any other.
        if ((kind == EEntityKind::Wall && !pTile->liftTile) ||
            kind == EEntityKind::DynamicCollision)
            walkable = false;
    }
    return walkable;
}

// The cells a walk from the floor's stairs arrival reaches: steps to the four sides, and
// diagonal ones where both sides are walkable, as the path search links its cells.
std::unordered_set<const CTile*> ReachedCells(CScenario* pFloor)
{
    // Returns an empty set when the arrival point is off the grid, and then each trigger and each
    // point of that floor that needs reaching is reported.
    std::unordered_set<const CTile*> reached;
    CTile* pStart = pFloor->GetTileAt(ArrivalOf(pFloor->floorIndex).At());
    if (!pStart)
        return reached;
    // Takes column before row, while GetTile wants the row first; mixing the two up would walk a
    // mirrored grid. The null test stops the walk where the grid has no cell.
    const auto walkable = [pFloor](int column, int row)
    {
        const CTile* pTile = pFloor->GetTile(row, column);
        return pTile && Walkable(pTile);
    };
    // Cells still to be expanded, used as a stack. The order of the visit does not matter, since
    // only the set of reached cells is returned. The start goes in without a Walkable test, so an
    // occupant on the arrival cell does not stop the walk from leaving it.
    std::vector<std::pair<int, int>> open{{CellOf(pStart->centre.x), CellOf(pStart->centre.z)}};
    reached.insert(pStart);
    // The insert reports whether the cell is new, and only a new one is queued. That keeps each
    // cell from being expanded twice and makes the walk end.
    const auto step = [&](int column, int row)
    {
        if (walkable(column, row) && reached.insert(pFloor->GetTile(row, column)).second)
            open.emplace_back(column, row);
    };
    while (!open.empty())
    {
        // The pair is copied, not referenced: it is popped at once, and the steps below add to the
        // same vector, which may move its storage.
        const auto [column, row] = open.back();
        open.pop_back();
        step(column - 1, row);
        step(column + 1, row);
        step(column, row - 1);
        step(column, row + 1);
        // A diagonal needs both cells it squeezes between, so the walk cannot cut a wall's corner:
        // going from (4, 4) to (5, 5) needs (5, 4) and (4, 5) open, and step then tests (5, 5)
        // itself.
        for (const int dc : {-1, 1})
            for (const int dr : {-1, 1})
                if (walkable(column + dc, row) && walkable(column, row + dr))
                    step(column + dc, row + dr);
    }
    return reached;
}

bool HasFloorUnder(CScenario* pFloor, const CVector3D& point)
{
    // The ray runs downwards through the point and is limited to floor surfaces. With a probe of
    // 20, a point at height 0 passes with a floor at 15 or -15 and fails with one at 25.
    return pFloor->RayCast(point + CVector3D(0.0f, FLOOR_PROBE, 0.0f),
                           point - CVector3D(0.0f, FLOOR_PROBE, 0.0f), nullptr, nullptr, false,
                           CScenario::SURFACE_FLOORS, nullptr) != nullptr;
}

// The reached cells of each floor, walked once.
class CReachedCells
{
  public:
    // Walks a floor on the first request and answers later ones from the map. The returned
    // reference stays valid while other floors are added, since an unordered_map does not move its
    // elements. The result is a snapshot: occupants that change afterwards are not seen, so each
    // check makes its own instance.
    const std::unordered_set<const CTile*>& Of(CScenario* pFloor)
    {
        auto found = m_Floors.find(pFloor);
        if (found == m_Floors.end())
            found = m_Floors.emplace(pFloor, ReachedCells(pFloor)).first;
        return found->second;
    }

  private:
    std::unordered_map<const CScenario*, std::unordered_set<const CTile*>> m_Floors;
};

// A reached cell that the point lies within WALL_REACH units of.
bool ReachedBeside(CScenario* pFloor, const std::unordered_set<const CTile*>& reached,
                   const CVector3D& point)
{
    // Looks at the point's own cell and its eight neighbours, which is enough as long as
    // WALL_REACH is no longer than a cell's side.
    const float half = CTile::SIZE / 2.0f;
    for (const int dc : {-1, 0, 1})
        for (const int dr : {-1, 0, 1})
        {
            const CTile* pTile = pFloor->GetTile(CellOf(point.z) + dr, CellOf(point.x) + dc);
            if (!pTile || !reached.count(pTile))
                continue;
            // The distance to the cell's square, not to its centre: an axis on which the point
            // lies within the cell's span counts as 0. A point 5 past the edge in x and 6 in z
            // passes (25 + 36 = 61, limit 64), one 7 past in both fails (98).
            const float dx = std::max(std::fabs(point.x - pTile->centre.x) - half, 0.0f);
            const float dz = std::max(std::fabs(point.z - pTile->centre.z) - half, 0.0f);
            if (dx * dx + dz * dz <= WALL_REACH * WALL_REACH)
                return true;
        }
    return false;
}

// A cell whose centre lies in the trigger's box, in x and z, that the stairs arrival reaches.
bool TriggerIsReached(CScenario* pFloor, const std::unordered_set<const CTile*>& reached,
                      const CTrigger& trigger)
{
    // The trigger's size is its full extent, hence the halves. A box that covers no cell centre
    // matches nothing, even if it overlaps a reached cell.
    const float halfX = trigger.size.x / 2.0f, halfZ = trigger.size.z / 2.0f;
    for (CTile* pTile : pFloor->tiles)
        if (pTile && std::fabs(pTile->centre.x - trigger.centre.x) <= halfX &&
            std::fabs(pTile->centre.z - trigger.centre.z) <= halfZ && reached.count(pTile))
            return true;
    return false;
}

std::string Text(const CKvoString& text)
{
    // A name may hold no text, and building a std::string from a null pointer is undefined, so
    // null becomes an empty string.
    return text.GetText() ? text.GetText() : "";
}

// The entity of that name the floor's file made: on the floor, or still waiting to be added to
// it.
const CBaseEntity* FileEntityOf(CScenario* pFloor, const char* pszName)
{
    // An entity on the floor settles the matter: if it holds the name but did not come from the
    // floor's file, the answer is null and the pending list is not searched.
    if (auto* pEntry = pFloor->entitiesByName.Find(pszName))
        return pEntry->value->fromFloorFile ? pEntry->value : nullptr;
    // The pending list belongs to the whole world, so the floor has to be compared as well as the
    // name.
    for (auto* p = CGameWorld::GetInstance()->pendingEntities.GetHead(); p; p = p->next)
        if (p->value->floor == pFloor && p->value->fromFloorFile && Text(p->value->name) == pszName)
            return p->value;
    return nullptr;
}

std::string ModelFile(const std::string& type)
{
    return "models/" + type + "/" + type + ".cds";
}

// Comments and what literals hold blanked out (newlines and quotes kept), so that a call named
// in a comment or a string is not taken for one.
std::string WithoutComments(const std::string& code)
{
    // Works on a copy of the same length and overwrites characters in place, so offsets and line
    // numbers in the result match those of the source. CheckSources relies on this.
    std::string out = code;
    for (size_t i = 0; i + 1 < out.size(); ++i)
    {
        if (out[i] == '"')
        {
            // A string literal keeps its quotes; what it holds is blanked, escapes included.
            for (++i; i < out.size() && out[i] != '"' && out[i] != '\n'; ++i)
            {
                // Blanks the backslash and steps on to the escaped character, so an escaped quote
                // does not end the literal: "a\"b" keeps its outer quotes with four blanks between
                // them.
                if (out[i] == '\\' && i + 1 < out.size() && out[i + 1] != '\n')
                    out[i++] = ' ';
                out[i] = ' ';
            }
            continue;
        }
        // Handled apart from strings because a double quote held in a character literal would
        // otherwise open a string and blank the code after it.
        if (out[i] == '\'')
        {
            // A character literal ('"' among them).
            for (++i; i < out.size() && out[i] != '\'' && out[i] != '\n'; ++i)
            {
                if (out[i] == '\\' && i + 1 < out.size())
                    out[i++] = ' ';
                out[i] = ' ';
            }
            continue;
        }
        if (out[i] == '/' && out[i + 1] == '/')
            for (; i < out.size() && out[i] != '\n'; ++i)
                out[i] = ' ';
        else if (out[i] == '/' && out[i + 1] == '*')
        {
            const size_t end = out.find("*/", i + 2);
            const size_t stop = end == std::string::npos ? out.size() : end + 2;
            for (; i < stop; ++i)
                if (out[i] != '\n')
                    out[i] = ' ';
            // The loop above stops on the first character after the comment, and the outer loop
            // advances once more. Without the step back, a quote directly behind a comment would
            // be missed.
            --i;
        }
    }
    return out;
}

} // namespace

bool CStoryLint::Open(const std::string& runFolder, std::string* why)
{
    // Stops at the first archive that fails, so *why speaks of that one and the archives after it
    // are not opened.
    return m_Models.Open(runFolder + "/Resources.cvk", why) &&
           m_Sounds.Open(runFolder + "/sounds.cvk", why) &&
           m_Music.Open(runFolder + "/music.cvk", why);
}

std::vector<STStoryName> CStoryLint::NameRows()
{
    return {std::begin(StoryNameRows::ROWS), std::end(StoryNameRows::ROWS)};
}

std::vector<STStoryPoint> CStoryLint::PointRows()
{
    // The table holds pointers to the points, so each is followed and copied, unlike the other two
    // tables, which are copied row by row.
    std::vector<STStoryPoint> points;
    for (const STStoryPoint* pPoint : StoryPointRows::ROWS)
        points.push_back(*pPoint);
    return points;
}

std::vector<STStoryAction> CStoryLint::ActionRows()
{
    return {std::begin(StoryActionRows::ROWS), std::end(StoryActionRows::ROWS)};
}

std::vector<std::string> CStoryLint::CheckNames(const TFloorOf& floors) const
{
    // Runs the check on the story's own table; the overload taking rows lets a caller check a list
    // of its own. The other checks are paired in the same way.
    return CheckNames(floors, NameRows());
}

std::vector<std::string> CStoryLint::CheckNames(const TFloorOf& floors,
                                                const std::vector<STStoryName>& rows) const
{
    std::vector<std::string> problems;
    CReachedCells reached;
    for (const STStoryName& row : rows)
    {
        // Run-time names are not expected in a floor file. CheckTypes looks at the types of these
        // rows instead.
        if (row.role == EStoryNameRole::RunTime)
            continue;
        // A row is checked on each of its floors separately, so one name can give several
        // messages.
        for (int number : FloorsOf(row.floors))
        {
            const std::string where = FloorLabel(number) + ": " + row.name + ": ";
            CScenario* pFloor = floors(number);
            if (!pFloor)
            {
                problems.push_back(where + "the floor is not loaded");
                continue;
            }
            if (row.role == EStoryNameRole::Trigger)
            {
                auto* pEntry = pFloor->triggersByName.Find(row.name);
                if (!pEntry)
                    problems.push_back(where + "no such trigger in the floor file");
                else if (!TriggerIsReached(pFloor, reached.Of(pFloor), *pEntry->value))
                    problems.push_back(where +
                                       "no cell under the trigger that the stairs arrival reaches");
                continue;
            }
            const CBaseEntity* pEntity = FileEntityOf(pFloor, row.name);
            if (!pEntity)
                problems.push_back(where + "no such entity in the floor file");
            else if (Text(pEntity->typeName) != row.type)
                problems.push_back(where + "a " + Text(pEntity->typeName) + ", not a " + row.type);
        }
    }
    return problems;
}

std::vector<std::string> CStoryLint::CheckTypes() const
{
    std::vector<std::string> types;
    for (const STStoryName& row : StoryNameRows::ROWS)
        if (row.role == EStoryNameRole::RunTime && row.type)
            types.push_back(row.type);
    types.insert(types.end(), std::begin(STORY_UNNAMED_TYPES), std::end(STORY_UNNAMED_TYPES));
    // std::unique drops only neighbouring duplicates, so the list has to be sorted first. A type
    // shared by several names is then reported once.
    std::sort(types.begin(), types.end());
    types.erase(std::unique(types.begin(), types.end()), types.end());
    return CheckTypes(types);
}

std::vector<std::string> CStoryLint::CheckTypes(const std::vector<std::string>& types) const
{
    std::vector<std::string> problems;
    const STEntityTypeConditions conditions;
    for (const std::string& type : types)
    {
        const STEntityTypeRow& row = GetEntityTypeRow(FindEntityTypeRow(type.c_str(), conditions));
        std::vector<char> model;
        // A row without a create function means the factory cannot make the type, and the model is
        // then not looked for. Reading the model shows that the archive holds it; its contents are
        // not examined.
        if (!row.create)
            problems.push_back("type " + type + ": the factory makes no entity of it");
        else if (!m_Models.Read(ModelFile(type), &model))
            problems.push_back("type " + type + ": no model " + ModelFile(type));
    }
    return problems;
}

std::vector<std::string> CStoryLint::CheckPoints(const TFloorOf& floors) const
{
    return CheckPoints(floors, PointRows());
}

std::vector<std::string> CStoryLint::CheckPoints(const TFloorOf& floors,
                                                 const std::vector<STStoryPoint>& points) const
{
    std::vector<std::string> problems;
    CReachedCells reached;
    for (const STStoryPoint& point : points)
    {
        // A point in the air needs neither a floor nor a path, and a negative floor number names
        // no floor to load.
        if (point.inTheAir || point.floor < 0)
            continue;
        // Large enough for the longest case: %g writes at most 12 characters for a float such as
        // -1.23457e-38, so three of them with the punctuation and the end mark take 46.
        char at[64];
        std::snprintf(at, sizeof(at), " (%g, %g, %g): ", point.x, point.y, point.z);
        const std::string where = FloorLabel(point.floor) + ": point " + point.label + at;
        CScenario* pFloor = floors(point.floor);
        if (!pFloor)
        {
            problems.push_back(where + "the floor is not loaded");
            continue;
        }
        // The tests run from the coarsest to the finest and stop at the first failure, so a point
        // gives at most one message.
        CTile* pTile = pFloor->GetTileAt(point.At());
        if (!pTile)
            problems.push_back(where + "off the grid");
        else if (!HasFloorUnder(pFloor, point.At()))
            problems.push_back(where + "no floor under it");
        else if (!reached.Of(pFloor).count(pTile) &&
                 !(point.besideWall && ReachedBeside(pFloor, reached.Of(pFloor), point.At())))
            problems.push_back(where + "the stairs arrival does not reach its cell");
    }
    return problems;
}

int CStoryLint::AnimationFrames(const std::string& model, const std::string& action) const
{
    std::vector<char> file;
    // The two floats after the name field are read below, so a file must hold at least eight bytes
    // beyond it.
    if (!m_Models.Read("models/" + model + "/Anm/" + model + "_" + action + ".anm", &file) ||
        file.size() < MODEL_NAME_FIELD + 8)
        return -1;
    float start = 0, end = 0;
    std::memcpy(&start, file.data() + MODEL_NAME_FIELD, 4);
    std::memcpy(&end, file.data() + MODEL_NAME_FIELD + 4, 4);
    // The stored times are in seconds. Rounding down with the tolerance forgives float error
    // without stretching a short action: 23.9995 frames count as 24, 23.5 as 23.
    return static_cast<int>(std::floor((end - start) * ACTION_FRAMES_PER_SECOND + FRAME_TOLERANCE));
}

std::vector<std::string> CStoryLint::CheckActions(const CActionTable& characters,
                                                  const CPropRigTable& props,
                                                  const TNextOf& next) const
{
    return CheckActions(characters, props, next, ActionRows());
}

std::vector<std::string> CStoryLint::CheckActions(const CActionTable& characters,
                                                  const CPropRigTable& props, const TNextOf& next,
                                                  const std::vector<STStoryAction>& rows) const
{
    std::vector<std::string> problems;
    for (const STStoryAction& row : rows)
    {
        const std::string where = std::string(row.model) + ": action " + row.action + ": ";
        // Stays false when the model itself is unknown to its table, so a missing model and a
        // missing action give the same message.
        bool held = false;
        if (row.prop)
        {
            const STPropRig* pRig = props.Find(row.model);
            held = pRig && pRig->FindAction(row.action);
        }
        else if (const STCharacterModel* pModel = characters.FindModel(row.model))
        {
            const std::vector<std::string> actions = characters.ActionsOf(*pModel);
            held = std::find(actions.begin(), actions.end(), row.action) != actions.end();
        }
        if (!held)
        {
            problems.push_back(where + "the story plays it, no set of the model holds it");
            continue;
        }
        const int frames = AnimationFrames(row.model, row.action);
        if (frames < 0)
        {
            problems.push_back(where + "no animation built");
            continue;
        }
        // The action has to last beyond the awaited frame: 12 frames satisfy a wait for frame 11,
        // but not one for frame 12. The checks go on after this message, so a row can also be
        // reported for its chain.
        if (frames <= row.waitedFrame)
            problems.push_back(where + "lasts " + std::to_string(frames) +
                               " frames, a story step waits for frame " +
                               std::to_string(row.waitedFrame));
        // Chaining is compared only for characters, and only where the story names a next action.
        if (!row.next || row.prop)
            continue;
        const std::optional<std::string> after = next(row.model, row.action);
        // An empty optional means there is no answer at all, which differs from an empty action
        // name; that one is compared like any other.
        if (!after)
            problems.push_back(where + "the model cannot be made to see what it chains into");
        else if (*after != row.next)
            problems.push_back(where + "chains into \"" + *after + "\", the story waits for \"" +
                               row.next + "\"");
    }
    return problems;
}

std::vector<std::string> CStoryLint::CheckSounds() const
{
    return CheckSounds({std::begin(STORY_SOUNDS), std::end(STORY_SOUNDS)},
                       {std::begin(STORY_EFFECTS), std::end(STORY_EFFECTS)},
                       {std::begin(STORY_TRACKS), std::end(STORY_TRACKS)});
}

std::vector<std::string> CStoryLint::CheckSounds(const std::vector<std::string>& sounds,
                                                 const std::vector<int>& effects,
                                                 const std::vector<std::string>& tracks) const
{
    std::vector<std::string> problems;
    for (const std::string& sound : sounds)
    {
        // A sound must be in the game's list and in the archive. The archive is tried only for a
        // listed one, so each sound gives at most one message.
        bool listed = false;
        for (int i = 0; i < CResourceStartup::GetNamedSoundCount(); ++i)
            listed = listed || sound == CResourceStartup::GetNamedSound(i);
        std::vector<char> file;
        if (!listed)
            problems.push_back("sound " + sound + ": not among the game's named sounds");
        else if (!m_Sounds.Read("sounds/" + sound + ".wav", &file))
            problems.push_back("sound " + sound + ": not built (sounds/" + sound + ".wav)");
    }
    for (int effect : effects)
        if (!FindEffectType(effect))
            problems.push_back("effect " + std::to_string(effect) + ": not in the effect table");
    for (const std::string& track : tracks)
    {
        std::vector<char> file;
        // Track names are used as archive paths as they stand, while sound names above get their
        // folder and extension added.
        if (!m_Music.Read(track, &file))
            problems.push_back("track " + track + ": not built");
    }
    return problems;
}

std::vector<std::string> CStoryLint::CheckSources(const std::string& folder)
{
    namespace fs = std::filesystem;
    // Matches through the opening quote, which WithoutComments keeps, and allows spaces or line
    // breaks before it. The word boundary leaves longer names alone: TryFindEntity("x") does not
    // match, nor does FindEntity with a constant as its argument.
    static const std::regex CALL(R"(\b(FindEntity|FindTrigger|CreateEntity)\s*\(\s*")");
    std::vector<std::string> files;
    // Throws a filesystem_error when the folder cannot be opened, so the caller must pass one that
    // exists.
    for (const fs::directory_entry& entry : fs::recursive_directory_iterator(folder))
    {
        const std::string extension = entry.path().extension().string();
        if (entry.is_regular_file() && (extension == ".h" || extension == ".cpp"))
            files.push_back(fs::relative(entry.path(), folder).generic_string());
    }
    // Directory iteration has no defined order; sorting keeps the report the same from run to run.
    std::sort(files.begin(), files.end());

    std::vector<std::string> problems;
    for (const std::string& file : files)
    {
        std::ifstream in(fs::path(folder) / file, std::ios::binary);
        std::stringstream text;
        text << in.rdbuf();
        // Has to be a named string: the regex iterators point into it for the whole loop.
        const std::string code = WithoutComments(text.str());
        for (std::sregex_iterator it(code.begin(), code.end(), CALL), end; it != end; ++it)
        {
            const long line = 1 + std::count(code.begin(), code.begin() + it->position(), '\n');
            problems.push_back(file + ":" + std::to_string(line) + ": a string literal passed to " +
                               (*it)[1].str() + "; name it in story/StoryNames.h");
        }
    }
    return problems;
}
