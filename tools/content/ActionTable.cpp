// The character action table: its reader, the brace expansion of its lines and its checks.
#include "ActionTable.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <set>
#include <sstream>

namespace
{

// Where("actions.txt", 12) gives "actions.txt:12: ", ready for the error text to follow.
std::string Where(const std::string& file, int line)
{
    return file + ":" + std::to_string(line) + ": ";
}

// "a{x,y}b{1,2}" -> "axb1", "ayb2": every group of a line has the same number of choices and
// the n-th choices go together. A line without braces is itself.
bool ExpandBraces(const std::string& line, std::vector<std::string>* out, std::string* why)
{
    std::vector<std::vector<std::string>> groups;
    // Holds the plain text around the groups and has always one entry more than there are groups.
    // "a{x,y}b{1,2}" gives the pieces "a", "b" and "" and the groups {x,y} and {1,2}.
    std::vector<std::string> pieces(1);
    for (size_t i = 0; i < line.size(); ++i)
    {
        if (line[i] != '{')
        {
            pieces.back() += line[i];
            continue;
        }
        // The first closing brace ends the group, so groups do not nest. A closing brace outside a
        // group is plain text.
        const size_t close = line.find('}', i);
        if (close == std::string::npos)
        {
            *why = "a '{' without its '}'";
            return false;
        }
        std::vector<std::string> choices;
        std::string choice;
        for (size_t k = i + 1; k < close; ++k)
        {
            if (line[k] == ',')
            {
                choices.push_back(choice);
                choice.clear();
            }
            else
                choice += line[k];
        }
        // The last choice has no comma behind it and is added here. "{}" therefore counts as one
        // empty choice.
        choices.push_back(choice);
        if (!groups.empty() && groups[0].size() != choices.size())
        {
            *why = "brace groups of one line must have as many choices each";
            return false;
        }
        groups.push_back(choices);
        pieces.emplace_back();
        // Jumps to the closing brace, and the loop's own step then moves past it.
        i = close;
    }
    if (groups.empty())
    {
        out->push_back(line);
        return true;
    }
    // For the example above, n = 0 joins "a", "x", "b", "1" and "" into "axb1". Reading
    // groups[g][n] is within range because all groups were held to the size of the first.
    for (size_t n = 0; n < groups[0].size(); ++n)
    {
        std::string text = pieces[0];
        for (size_t g = 0; g < groups.size(); ++g)
            text += groups[g][n] + pieces[g + 1];
        out->push_back(text);
    }
    return true;
}

// Splits at any run of white space. That also removes the carriage return that a file with Windows
// line ends keeps, since Load reads in binary mode. A blank line gives no words.
std::vector<std::string> Words(const std::string& line)
{
    std::vector<std::string> words;
    std::istringstream in(line);
    std::string word;
    while (in >> word)
        words.push_back(word);
    return words;
}

// Takes whole numbers from 0 to 100000 and nothing after the digits. A number too large for long
// is clamped by strtol and so fails the range test. On failure *value is left as it was.
bool ParseInt(const std::string& text, int* value)
{
    char* end = nullptr;
    const long v = std::strtol(text.c_str(), &end, 10);
    if (text.empty() || *end != '\0' || v < 0 || v > 100000)
        return false;
    *value = static_cast<int>(v);
    return true;
}

// Wants exactly `count` numbers with single commas between them: for three, "1,2" and "1,2,3,4"
// both fail. When it fails, some of the values may already have been written.
bool ParseFloats(const std::string& text, float* values, int count)
{
    const char* p = text.c_str();
    for (int i = 0; i < count; ++i)
    {
        char* end = nullptr;
        values[i] = std::strtof(p, &end);
        // strtof also accepts "inf" and "nan", which are refused here so that they cannot get into
        // a pose or a colour.
        if (end == p || !std::isfinite(values[i]))
            return false;
        p = end;
        if (i + 1 < count)
        {
            if (*p != ',')
                return false;
            ++p;
        }
    }
    return *p == '\0';
}

// Empty parts are dropped, so "a,,b," gives "a" and "b", and an empty text gives an empty list.
std::vector<std::string> SplitCommas(const std::string& text)
{
    std::vector<std::string> parts;
    std::string part;
    std::istringstream in(text);
    while (std::getline(in, part, ','))
        if (!part.empty())
            parts.push_back(part);
    return parts;
}

// "left_arm" <-> "right_arm", "left_shoe" <-> "right_foot" (the rig's two foot names).
std::string MirrorBone(const std::string& bone)
{
    // The two foot names must be tested before the prefixes, or "left_shoe" would turn into
    // "right_shoe". A bone with neither prefix, such as "spine", mirrors to itself.
    if (bone == "left_shoe")
        return "right_foot";
    if (bone == "right_foot")
        return "left_shoe";
    if (bone.rfind("left_", 0) == 0)
        return "right_" + bone.substr(5);
    if (bone.rfind("right_", 0) == 0)
        return "left_" + bone.substr(6);
    return bone;
}

} // namespace

// The overlay replaces a bone's three angles as a whole and does not add to them. Bones that only
// one of the two poses names are kept as they are.
STPose OverlayPose(const STPose& base, const STPose& overlay)
{
    STPose pose = base;
    for (const auto& [bone, angles] : overlay.bones)
        pose.bones[bone] = angles;
    return pose;
}

// The path is handed on to Parse only to be named in error messages.
bool CActionTable::Load(const std::string& path, std::string* why)
{
    std::ifstream in(path, std::ios::binary);
    if (!in)
    {
        *why = "cannot open " + path;
        return false;
    }
    std::stringstream text;
    text << in.rdbuf();
    return Parse(text.str(), path, why);
}

// Poses and sequences must be defined above the lines that use them, because those names are
// resolved as each line is read. Sets and models may refer to things further down, since Check
// compares them after the last line. Lines read before an error stay in the table, so a table
// whose Parse returned false is incomplete.
bool CActionTable::Parse(const std::string& text, const std::string& file, std::string* why)
{
    std::istringstream in(text);
    std::string raw;
    // A member and not a local, because ParseAction stores the line number in its recipe.
    m_nLine = 0;
    while (std::getline(in, raw))
    {
        ++m_nLine;
        // The comment is cut off before the braces are expanded, so braces inside a comment have
        // no effect.
        const size_t hash = raw.find('#');
        if (hash != std::string::npos)
            raw.erase(hash);
        std::vector<std::string> lines;
        std::string error;
        const std::vector<std::string> rawWords = Words(raw);
        bool expanded = true;
        if (!rawWords.empty() && rawWords[0] == "set")
        {
            // A set's words stand each for their own choices.
            std::string line;
            // Expanding word by word lets "set s a{1,2} b{1,2,3}" become the single line "set s a1
            // a2 b1 b2 b3". Expanding the whole line would refuse the unequal groups, and equal
            // ones would give several lines.
            for (const std::string& word : rawWords)
            {
                std::vector<std::string> choices;
                // Once a word has failed, the rest are not expanded, so the error text of the
                // first failure is kept.
                expanded = expanded && ExpandBraces(word, &choices, &error);
                for (const std::string& choice : choices)
                    line += choice + " ";
            }
            lines.push_back(line);
        }
        else
            expanded = ExpandBraces(raw, &lines, &error);
        if (!expanded)
        {
            *why = Where(file, m_nLine) + error;
            return false;
        }
        // One source line can expand to several, and an error in any of them is reported under the
        // same line number.
        for (const std::string& line : lines)
        {
            const std::vector<std::string> words = Words(line);
            if (!words.empty() && !ParseLine(words, &error))
            {
                *why = Where(file, m_nLine) + error;
                return false;
            }
        }
    }
    std::string error;
    // These errors carry no line number, because they concern how sets, models and actions fit
    // together.
    if (!Check(&error))
    {
        *why = file + ": " + error;
        return false;
    }
    return true;
}

// Needs at least one word, which Parse makes sure of by skipping blank lines.
bool CActionTable::ParseLine(const std::vector<std::string>& words, std::string* why)
{
    const std::string& kind = words[0];
    if (kind == "pose")
        return ParsePose(words, why);
    if (kind == "seq")
        return ParseSequence(words, why);
    if (kind == "action")
        return ParseAction(words, why);
    if (kind == "set" && words.size() >= 2)
    {
        // A set may be spread over several lines: the first creates it and later ones add to its
        // end. A line with only a name makes an empty set.
        std::vector<std::string>& set = m_Sets[words[1]];
        set.insert(set.end(), words.begin() + 2, words.end());
        return true;
    }
    if (kind == "model")
        return ParseModel(words, why);
    *why = "unknown line '" + kind + "'";
    return false;
}

// pose <name> [from <pose>] [mirror <pose>] <bone>=<ax>,<ay>,<az>...
bool CActionTable::ParsePose(const std::vector<std::string>& words, std::string* why)
{
    if (words.size() < 2)
    {
        *why = "a pose needs a name";
        return false;
    }
    STPose pose;
    // The words take effect from left to right, so a later one overrides the angles that an
    // earlier one gave to the same bone.
    for (size_t i = 2; i < words.size(); ++i)
    {
        const std::string& word = words[i];
        // When no word follows, "from" or "mirror" falls through to the bone case and is refused
        // there for lacking an '='.
        if ((word == "from" || word == "mirror") && i + 1 < words.size())
        {
            // Only poses defined earlier are found, so a pose cannot refer to itself, directly or
            // in a circle.
            const auto other = m_Poses.find(words[i + 1]);
            if (other == m_Poses.end())
            {
                *why = "unknown pose " + words[i + 1];
                return false;
            }
            // "from" is laid over what has been gathered so far. "mirror" swaps the sides, keeps
            // the first angle and negates the other two: left_arm=10,20,30 becomes
            // right_arm=10,-20,-30.
            if (word == "from")
                pose = OverlayPose(pose, other->second);
            else
                for (const auto& [bone, angles] : other->second.bones)
                    pose.bones[MirrorBone(bone)] = {angles[0], -angles[1], -angles[2]};
            // Steps over the pose's name, which has just been used.
            ++i;
            continue;
        }
        const size_t equals = word.find('=');
        float angles[3];
        if (equals == std::string::npos || !ParseFloats(word.substr(equals + 1), angles, 3))
        {
            *why = "a bone's angles are written <bone>=<ax>,<ay>,<az>: " + word;
            return false;
        }
        // The bone's name is taken as written, without a test that a skeleton has it.
        pose.bones[word.substr(0, equals)] = {angles[0], angles[1], angles[2]};
    }
    // emplace leaves an existing entry alone, so a second definition is an error and does not
    // replace the first.
    if (!m_Poses.emplace(words[1], pose).second)
    {
        *why = "the pose " + words[1] + " is given twice";
        return false;
    }
    return true;
}

// seq <name> <frames> <frame>:<pose>...
bool CActionTable::ParseSequence(const std::vector<std::string>& words, std::string* why)
{
    STSequence sequence;
    // ParseInt lets 0 through, but ParseAction divides by this length, so at least one frame is
    // required. The word count is tested first because words[2] is read next.
    if (words.size() < 4 || !ParseInt(words[2], &sequence.frames) || sequence.frames < 1)
    {
        *why = "a sequence is written seq <name> <frames> <frame>:<pose>...";
        return false;
    }
    // The poses must be known already, but the order of the frames is not tested here. ParseAction
    // does that once the keys have been stretched.
    for (size_t i = 3; i < words.size(); ++i)
    {
        const size_t colon = words[i].find(':');
        int frame = 0;
        if (colon == std::string::npos || !ParseInt(words[i].substr(0, colon), &frame) ||
            !m_Poses.count(words[i].substr(colon + 1)))
        {
            *why = "a key is <frame>:<known pose>: " + words[i];
            return false;
        }
        sequence.keys.emplace_back(frame, words[i].substr(colon + 1));
    }
    if (!m_Sequences.emplace(words[1], sequence).second)
    {
        *why = "the sequence " + words[1] + " is given twice";
        return false;
    }
    return true;
}

// action <name>[/<variant>] <frames> <loop|once> <minimum> <keys or seq:<name>> [over <pose>]...
bool CActionTable::ParseAction(const std::vector<std::string>& words, std::string* why)
{
    STActionRecipe recipe;
    recipe.line = m_nLine;
    // Six words mean that at least one stands behind the minimum, though it may be an overlay, so
    // the keys are still tested for being empty below.
    if (words.size() < 6 || !ParseInt(words[2], &recipe.frames) ||
        (words[3] != "loop" && words[3] != "once") || !ParseInt(words[4], &recipe.minimumFrames))
    {
        *why = "an action is written action <name> <frames> loop|once <minimum> <keys>...";
        return false;
    }
    // "walk/old" gives the name "walk" and the variant "old". Without a slash, find returns npos
    // and substr takes the whole word.
    const size_t slash = words[1].find('/');
    recipe.name = words[1].substr(0, slash);
    if (slash != std::string::npos)
        recipe.variant = words[1].substr(slash + 1);
    recipe.loop = words[3] == "loop";
    if (recipe.frames < 2)
    {
        *why = recipe.name + ": an animation lasts two frames at least";
        return false;
    }

    // Keys and overlays are gathered by name first, because an "over" applies to every key of the
    // action wherever it stands on the line.
    std::vector<std::pair<int, std::string>> keys;
    std::vector<std::string> overlays;
    for (size_t i = 5; i < words.size(); ++i)
    {
        const std::string& word = words[i];
        if (word == "over" && i + 1 < words.size())
        {
            overlays.push_back(words[++i]);
            continue;
        }
        if (word.rfind("seq:", 0) == 0)
        {
            // A sequence key at frame 10 of 20 lands on frame 25 of an action of 50 frames: 10 *
            // 50 / 20.
            const auto sequence = m_Sequences.find(word.substr(4));
            if (sequence == m_Sequences.end())
            {
                *why = recipe.name + ": unknown sequence " + word.substr(4);
                return false;
            }
            // Stretched to the action's length.
            for (const auto& [frame, pose] : sequence->second.keys)
                keys.emplace_back(
                    static_cast<int>(std::lround(static_cast<double>(frame) * recipe.frames /
                                                 sequence->second.frames)),
                    pose);
            continue;
        }
        const size_t colon = word.find(':');
        int frame = 0;
        if (colon == std::string::npos || !ParseInt(word.substr(0, colon), &frame))
        {
            *why = recipe.name + ": a key is <frame>:<pose>: " + word;
            return false;
        }
        keys.emplace_back(frame, word.substr(colon + 1));
    }
    // The overlays are merged in the order written, so the last one decides where two of them move
    // the same bone.
    STPose overlay;
    for (const std::string& name : overlays)
    {
        const auto pose = m_Poses.find(name);
        if (pose == m_Poses.end())
        {
            *why = recipe.name + ": unknown pose " + name;
            return false;
        }
        overlay = OverlayPose(overlay, pose->second);
    }
    for (const auto& [frame, name] : keys)
    {
        const auto pose = m_Poses.find(name);
        if (pose == m_Poses.end())
        {
            *why = recipe.name + ": unknown pose " + name;
            return false;
        }
        // Tested after stretching, so rounding can cause a refusal too: keys 0 and 1 of a 20-frame
        // sequence both fall on frame 0 of an action of 5 frames.
        if (!recipe.keys.empty() && frame <= recipe.keys.back().frame)
        {
            *why = recipe.name + ": key frames must rise";
            return false;
        }
        recipe.keys.push_back({frame, OverlayPose(pose->second, overlay)});
    }
    // The test for empty comes first because front and back must not be called on an empty list. A
    // line with nothing but overlays behind its minimum ends here.
    if (recipe.keys.empty() || recipe.keys.front().frame != 0 ||
        recipe.keys.back().frame > recipe.frames)
    {
        *why = recipe.name + ": the keys start at frame 0 and end by the last frame";
        return false;
    }
    // The last pose holds to the end (a loop's keys come back to their first pose themselves).
    if (recipe.keys.back().frame < recipe.frames)
        recipe.keys.push_back({recipe.frames, recipe.keys.back().pose});
    // The table is held to its own minimum when it is read, before any animation is built from it.
    if (recipe.frames < recipe.minimumFrames)
    {
        *why = recipe.name + ": " + std::to_string(recipe.frames) +
               " frames, shorter than its minimum of " + std::to_string(recipe.minimumFrames);
        return false;
    }
    // A variant's recipe is filed under "name/variant" and a plain one under its name, which are
    // the two keys that FindAction tries.
    const std::string key = recipe.variant.empty() ? recipe.name : words[1];
    if (!m_Actions.emplace(key, recipe).second)
    {
        *why = "the action " + key + " is given twice";
        return false;
    }
    return true;
}

// model <name> <key>=<value>...
bool CActionTable::ParseModel(const std::vector<std::string>& words, std::string* why)
{
    if (words.size() < 2)
    {
        *why = "a model needs a name";
        return false;
    }
    STCharacterModel model;
    model.name = words[1];
    for (size_t i = 2; i < words.size(); ++i)
    {
        // A word without '=' is all key and has an empty value.
        const size_t equals = words[i].find('=');
        const std::string key = words[i].substr(0, equals);
        const std::string value = equals == std::string::npos ? "" : words[i].substr(equals + 1);
        float rgb[3];
        // The named settings are tried first. Any other key is taken as a colour if its value is
        // three numbers from 0 to 255, with fractions cut off, so 127.9 becomes 127. A "look" with
        // an unknown value drops through to the same test and fails it.
        if (key == "variant")
            model.variant = value;
        else if (key == "sets")
            model.sets = SplitCommas(value);
        else if (key == "hairstyle")
            model.hairStyle = value;
        else if (key == "sleeves")
            model.shortSleeves = value == "short";
        else if (key == "extras")
            model.extraMeshes = SplitCommas(value);
        else if (key == "blink")
            model.blinkTexture = value;
        else if (key == "look" && (value == "plain" || value == "worker" || value == "zombie"))
            model.look = value;
        else if (ParseFloats(value, rgb, 3) && rgb[0] >= 0 && rgb[0] <= 255 && rgb[1] >= 0 &&
                 rgb[1] <= 255 && rgb[2] >= 0 && rgb[2] <= 255)
            model.colours[key] = {static_cast<unsigned char>(rgb[0]),
                                  static_cast<unsigned char>(rgb[1]),
                                  static_cast<unsigned char>(rgb[2])};
        else
        {
            *why = model.name + ": unknown setting " + words[i];
            return false;
        }
    }
    // These five colours are required of every model; colours under other names are stored without
    // being asked for.
    for (const char* part : {"shirt", "trousers", "skin", "hair", "shoes"})
        if (!model.colours.count(part))
        {
            *why = model.name + ": no colour for " + part;
            return false;
        }
    // Tested by hand, since nothing in adding to the end of a list refuses a second model of the
    // same name.
    if (FindModel(model.name))
    {
        *why = "the model " + model.name + " is given twice";
        return false;
    }
    m_Models.push_back(model);
    return true;
}

// Runs once all lines are read, as sets, actions and models may come in any order. It stops at the
// first problem.
bool CActionTable::Check(std::string* why) const
{
    for (const auto& [set, names] : m_Sets)
        for (const std::string& name : names)
        {
            // A repeat inside one set is an error, whereas the same action in two sets of a model
            // is allowed and merged by ActionsOf.
            if (std::count(names.begin(), names.end(), name) > 1)
            {
                *why = "the set " + set + " names the action " + name + " twice";
                return false;
            }
            // A recipe for the variant of any model is enough at this point, because a set does
            // not say which models will use it.
            bool any = m_Actions.count(name) > 0;
            for (const STCharacterModel& model : m_Models)
                any = any || m_Actions.count(name + "/" + model.variant) > 0;
            if (!any)
            {
                *why = "the set " + set + " names the action " + name + ", which has no recipe";
                return false;
            }
        }
    for (const STCharacterModel& model : m_Models)
    {
        // Comes before the call of ActionsOf, which passes over unknown sets in silence.
        for (const std::string& set : model.sets)
            if (!m_Sets.count(set))
            {
                *why = model.name + ": unknown set " + set;
                return false;
            }
        // Stricter than the test of the sets: if only "bite/old" exists, a model without that
        // variant whose sets name "bite" is refused here.
        for (const std::string& name : ActionsOf(model))
            if (!FindAction(name, model.variant))
            {
                *why = model.name + ": no recipe for " + name;
                return false;
            }
    }
    return true;
}

// A variant's own recipe wins over the plain one, and the plain one serves every variant that has
// none. The result belongs to the table and is null when neither exists.
const STActionRecipe* CActionTable::FindAction(const std::string& name,
                                               const std::string& variant) const
{
    if (!variant.empty())
    {
        const auto own = m_Actions.find(name + "/" + variant);
        if (own != m_Actions.end())
            return &own->second;
    }
    const auto plain = m_Actions.find(name);
    return plain == m_Actions.end() ? nullptr : &plain->second;
}

// Keeps the order of the model's sets and names each action once, at its first place: the sets {a,
// b} and {b, c} give a, b, c.
std::vector<std::string> CActionTable::ActionsOf(const STCharacterModel& model) const
{
    std::vector<std::string> names;
    std::set<std::string> seen;
    for (const std::string& set : model.sets)
    {
        const auto found = m_Sets.find(set);
        if (found == m_Sets.end())
            continue;
        for (const std::string& name : found->second)
            if (seen.insert(name).second)
                names.push_back(name);
    }
    return names;
}

// Matches the full name exactly. The pointer leads into the table's own list, so it must not be
// used after the table is gone.
const STCharacterModel* CActionTable::FindModel(const std::string& name) const
{
    for (const STCharacterModel& model : m_Models)
        if (model.name == name)
            return &model;
    return nullptr;
}

// The pose returned already contains what its "from" and "mirror" words brought in. Null means
// that no pose has this name.
const STPose* CActionTable::FindPose(const std::string& name) const
{
    const auto found = m_Poses.find(name);
    return found == m_Poses.end() ? nullptr : &found->second;
}
