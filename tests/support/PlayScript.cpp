// Play scripts: parser, key and button names, scheduler (see PlayScript.h).
#include "PlayScript.h"

#include "V7R/STInputState.h"
#include "platform/Platform.h"

#include <cctype>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include "story/ProgressFileRecord.h"
#include "story/StoryStates.h"

namespace
{
// Turns a script's text into timed steps and gives out their commands as frames are drawn.
// LoadPlayScript reads the file and ParsePlayScript cuts it into lines and words; ParseLine takes
// the timing and ParseCommand the verb with its arguments, and the first bad line ends the parse
// with its number and reason. CPlayScheduler then marks each step as given once its frame is
// reached. Due has to be called pass after pass with a growing frame count, because it learns when
// a mode began from the mode names it is handed.
struct STKeyName
{
    const char* name;
    int virtualKey;
    bool extended;
};

// Names are matched exactly, capitals included. Several names may share one virtual key: LCONTROL
// and RCONTROL differ only in the extended flag, so both values have to reach the backend.
constexpr STKeyName KEY_NAMES[] = {
    {"BACK", SYS_VK_BACK, false},
    {"TAB", SYS_VK_TAB, false},
    {"RETURN", SYS_VK_RETURN, false},
    {"ESCAPE", SYS_VK_ESCAPE, false},
    {"SPACE", SYS_VK_SPACE, false},
    {"PRIOR", SYS_VK_PRIOR, true},
    {"NEXT", SYS_VK_NEXT, true},
    {"END", SYS_VK_END, true},
    {"HOME", SYS_VK_HOME, true},
    {"LEFT", SYS_VK_LEFT, true},
    {"UP", SYS_VK_UP, true},
    {"RIGHT", SYS_VK_RIGHT, true},
    {"DOWN", SYS_VK_DOWN, true},
    {"INSERT", SYS_VK_INSERT, true},
    {"DELETE", SYS_VK_DELETE, true},
    {"SHIFT", SYS_VK_SHIFT, false},
    {"LSHIFT", SYS_VK_SHIFT, false},
    {"CONTROL", SYS_VK_CONTROL, false},
    {"LCONTROL", SYS_VK_CONTROL, false},
    {"RCONTROL", SYS_VK_CONTROL, true},
    {"MENU", SYS_VK_MENU, false},
    {"LMENU", SYS_VK_MENU, false},
    {"RMENU", SYS_VK_MENU, true},
};

struct STButtonName
{
    const char* name;
    EPadButton button;
};

// BACK stands in this table and in the key table; the verb decides which is searched, "pad" and
// "press" this one, "key" and "tap" the other.
constexpr STButtonName BUTTON_NAMES[] = {
    {"A", PAD_BUTTON_A},
    {"B", PAD_BUTTON_B},
    {"X", PAD_BUTTON_X},
    {"Y", PAD_BUTTON_Y},
    {"LB", PAD_BUTTON_LB},
    {"RB", PAD_BUTTON_RB},
    {"START", PAD_BUTTON_START},
    {"BACK", PAD_BUTTON_BACK},
    {"DUP", PAD_BUTTON_DPAD_UP},
    {"DDOWN", PAD_BUTTON_DPAD_DOWN},
    {"DLEFT", PAD_BUTTON_DPAD_LEFT},
    {"DRIGHT", PAD_BUTTON_DPAD_RIGHT},
};

// The story's last state (the story's states run from 0 to this).

bool ButtonByName(const std::string& name, int* button)
{
    for (const STButtonName& entry : BUTTON_NAMES)
        if (name == entry.name)
        {
            *button = entry.button;
            return true;
        }
    return false;
}

// A whole decimal integer of at least 0.
bool ParseFrame(const std::string& word, int* frame)
{
    // Nine digits at most keep the value at 999999999 or below, which fits a 32-bit int, so atoi
    // cannot overflow.
    if (word.empty() || word.size() > 9)
        return false;
    // Signs are refused here as well, so "-5" and "+5" both fail.
    for (char c : word)
        if (!std::isdigit(static_cast<unsigned char>(c)))
            return false;
    *frame = std::atoi(word.c_str());
    return true;
}

bool ParseNumber(const std::string& word, float low, float high, float* value)
{
    char* end = nullptr;
    const float v = std::strtof(word.c_str(), &end);
    // The empty word needs its own test, since strtof then stops on the terminator as it does
    // after a full number. "0.5x" fails because the end is not reached, and the negated range test
    // also refuses NaN, for which both comparisons are false.
    if (word.empty() || *end != '\0' || !(v >= low && v <= high))
        return false;
    *value = v;
    return true;
}

// "x,y,z": three finite numbers and nothing else.
bool ParsePoint(const std::string& word, float* x, float* y, float* z)
{
    float v[3];
    size_t from = 0;
    for (int i = 0; i < 3; ++i)
    {
        // The third part runs to the end of the word, so in "1,2,3,4" it is "3,4", where strtof
        // stops at the comma and the point is refused. "1,2" fails earlier, for want of a second
        // comma.
        const size_t comma = i < 2 ? word.find(',', from) : word.size();
        if (comma == std::string::npos)
            return false;
        const std::string part = word.substr(from, comma - from);
        char* end = nullptr;
        v[i] = std::strtof(part.c_str(), &end);
        // strtof accepts "inf" and "nan", so finiteness is tested separately.
        if (part.empty() || *end != '\0' || !std::isfinite(v[i]))
            return false;
        from = comma + 1;
    }
    *x = v[0];
    *y = v[1];
    *z = v[2];
    return true;
}

// Names a script hands to the game or to a file: letters, digits, '_' and '-', and '.' where
// allowed (floor files).
bool PlainName(const std::string& word, bool dots)
{
    if (word.empty())
        return false;
    for (char ch : word)
        if (!std::isalnum(static_cast<unsigned char>(ch)) && ch != '_' && ch != '-' &&
            !(dots && ch == '.'))
            return false;
    return true;
}

bool ParseUpDown(const std::string& word, bool* down)
{
    if (word != "down" && word != "up")
        return false;
    *down = word == "down";
    return true;
}

bool ParseSide(const std::string& word, bool* right)
{
    if (word != "left" && word != "right")
        return false;
    *right = word == "right";
    return true;
}

// The floor file, story state and point of `level` and `checkpoint`, the words after the verb.
bool ParsePlace(const std::vector<std::string>& w, size_t at, STPlayCommand* c, std::string* reason)
{
    // Three words after the verb are read without a bounds check; callers make sure of their
    // number first.
    if (!PlainName(w[at + 1], true))
    {
        *reason = "a floor file's name has letters, digits, '.', '_' and '-' only";
        return false;
    }
    c->name = w[at + 1];
    // ParseFrame has already ruled out negative values, so just the upper bound is left to
    // compare.
    if (!ParseFrame(w[at + 2], &c->storyState) || c->storyState > STORY_STATE_AFTER_FINALE)
    {
        *reason = "a story state lies in 0.." + std::to_string(STORY_STATE_AFTER_FINALE);
        return false;
    }
    if (!ParsePoint(w[at + 3], &c->x, &c->y, &c->z))
    {
        *reason = "a position is written x,y,z";
        return false;
    }
    return true;
}

// "<field>=<value>": a saved field of the checkpoint record by its manager name without "m_",
// a counter with a whole number of at least 0, a flag with 0 or 1.
bool ParseSavedField(const std::string& word, STPlayField* field, std::string* reason)
{
    // Without an '=' the name becomes the whole word and may still match a field, which is why the
    // test below looks at both. The search also relies on the field pointer being null on entry: a
    // set one would stop it at once.
    const size_t equals = word.find('=');
    const std::string name = word.substr(0, equals);
    for (size_t i = 0; i < PROGRESS_FIELD_COUNT && !field->field; ++i)
        if (name == PROGRESS_FIELDS[i].name)
            field->field = &PROGRESS_FIELDS[i];
    if (equals == std::string::npos || !field->field)
    {
        *reason = "\"" + word + "\" is not <field>=<value> with a field of the checkpoint record";
        return false;
    }
    const std::string value = word.substr(equals + 1);
    // The value goes through ParseFrame, so it has at most nine digits. A value of 2 passes for a
    // counter and is refused for a flag.
    if (!ParseFrame(value, &field->value) || (!field->field->counter && field->value > 1))
    {
        *reason = name + (field->field->counter ? " is a count: a whole number of at least 0"
                                                : " is a flag: 0 or 1");
        return false;
    }
    return true;
}

// The command words after the timing; false with the reason.
bool ParseCommand(const std::vector<std::string>& w, size_t at, STPlayStep* step,
                  std::string* reason)
{
    // This has to come before the count below: for the line "at 5" both the position and the size
    // are 2, and the unsigned subtraction would wrap round to a huge count.
    if (at >= w.size())
    {
        *reason = "a command is missing";
        return false;
    }
    const std::string& verb = w[at];
    const size_t argc = w.size() - at - 1;
    STPlayCommand& c = step->command;
    // Demands the exact number of arguments and writes the usage as the reason. Once it returns
    // true, the words up to that count can be indexed without further checks.
    auto expect = [&](size_t count, const char* usage)
    {
        if (argc == count)
            return true;
        *reason = std::string("usage: ") + usage;
        return false;
    };
    if (verb == "key" || verb == "tap")
    {
        if (!expect(verb == "key" ? 2 : 1, verb == "key" ? "key <VK> down|up" : "tap <VK>"))
            return false;
        c.type = EPlayCommand::Key;
        if (!PlayKeyByName(w[at + 1], &c.virtualKey, &c.extended))
        {
            *reason = "unknown key \"" + w[at + 1] + "\"";
            return false;
        }
        // A tap is stored as a single press with this mark; the scheduler makes the matching
        // release when it gives the step out.
        step->tap = verb == "tap";
        c.down = true;
        if (verb == "key" && !ParseUpDown(w[at + 2], &c.down))
        {
            *reason = "a key goes down or up, not \"" + w[at + 2] + "\"";
            return false;
        }
        return true;
    }
    if (verb == "pad" || verb == "press")
    {
        if (!expect(verb == "pad" ? 2 : 1,
                    verb == "pad" ? "pad <button> down|up" : "press <button>"))
            return false;
        c.type = EPlayCommand::Pad;
        if (!ButtonByName(w[at + 1], &c.button))
        {
            *reason = "unknown button \"" + w[at + 1] + "\"";
            return false;
        }
        step->tap = verb == "press";
        c.down = true;
        if (verb == "pad" && !ParseUpDown(w[at + 2], &c.down))
        {
            *reason = "a button goes down or up, not \"" + w[at + 2] + "\"";
            return false;
        }
        return true;
    }
    if (verb == "stick")
    {
        if (!expect(3, "stick left|right <x> <y>"))
            return false;
        c.type = EPlayCommand::Stick;
        if (!ParseSide(w[at + 1], &c.right))
        {
            *reason = "a stick is left or right, not \"" + w[at + 1] + "\"";
            return false;
        }
        if (!ParseNumber(w[at + 2], -1.0f, 1.0f, &c.x) ||
            !ParseNumber(w[at + 3], -1.0f, 1.0f, &c.y))
        {
            *reason = "stick values lie in -1..1";
            return false;
        }
        return true;
    }
    if (verb == "trigger")
    {
        if (!expect(2, "trigger left|right <0..1>"))
            return false;
        c.type = EPlayCommand::Trigger;
        if (!ParseSide(w[at + 1], &c.right))
        {
            *reason = "a trigger is left or right, not \"" + w[at + 1] + "\"";
            return false;
        }
        // The trigger's value travels in x, the field a stick uses for its first axis.
        if (!ParseNumber(w[at + 2], 0.0f, 1.0f, &c.x))
        {
            *reason = "a trigger's value lies in 0..1";
            return false;
        }
        return true;
    }
    if (verb == "shot")
    {
        if (!expect(1, "shot <name>"))
            return false;
        if (!PlainName(w[at + 1], false))
        {
            *reason = "a shot's name has letters, digits, '_' and '-' only";
            return false;
        }
        c.type = EPlayCommand::Shot;
        c.name = w[at + 1];
        return true;
    }
    if (verb == "level")
    {
        if (!expect(3, "level <floor file> <state> <x,y,z>"))
            return false;
        c.type = EPlayCommand::Level;
        return ParsePlace(w, at, &c, reason);
    }
    if (verb == "checkpoint")
    {
        // A minimum rather than an exact count, as any number of saved fields may follow the
        // place.
        if (argc < 3)
        {
            *reason = "usage: checkpoint <floor file> <state> <x,y,z> [<field>=<value> ...]";
            return false;
        }
        c.type = EPlayCommand::Checkpoint;
        if (!ParsePlace(w, at, &c, reason))
            return false;
        for (size_t i = at + 4; i < w.size(); ++i)
        {
            // A fresh field for each word, since ParseSavedField needs an unset pointer.
            STPlayField field;
            if (!ParseSavedField(w[i], &field, reason))
                return false;
            c.fields.push_back(field);
        }
        return true;
    }
    if (verb == "spawn")
    {
        if (argc != 2 && argc != 3)
        {
            *reason = "usage: spawn <type> <x,y,z> [<name>]";
            return false;
        }
        c.type = EPlayCommand::Spawn;
        if (!PlainName(w[at + 1], false))
        {
            *reason = "a type name has letters, digits, '_' and '-' only";
            return false;
        }
        c.name = w[at + 1];
        if (!ParsePoint(w[at + 2], &c.x, &c.y, &c.z))
        {
            *reason = "a position is written x,y,z";
            return false;
        }
        if (argc == 3 && !PlainName(w[at + 3], false))
        {
            *reason = "an entity's name has letters, digits, '_' and '-' only";
            return false;
        }
        // An empty name marks a spawn for which the script gave none.
        c.entityName = argc == 3 ? w[at + 3] : "";
        return true;
    }
    if (verb == "watch")
    {
        if (!expect(1, "watch <name>"))
            return false;
        if (!PlainName(w[at + 1], false))
        {
            *reason = "an entity's name has letters, digits, '_' and '-' only";
            return false;
        }
        c.type = EPlayCommand::Watch;
        c.entityName = w[at + 1];
        return true;
    }
    if (verb == "probe" || verb == "quit")
    {
        if (!expect(0, verb == "probe" ? "probe" : "quit"))
            return false;
        c.type = verb == "probe" ? EPlayCommand::Probe : EPlayCommand::Quit;
        return true;
    }
    *reason = "unknown command \"" + verb + "\"";
    return false;
}

bool ParseLine(const std::vector<std::string>& w, STPlayStep* step, std::string* reason)
{
    // The step's mode is left empty here, which Due takes to mean that frames count from the start
    // of the run.
    if (w[0] == "at")
    {
        if (w.size() < 2 || !ParseFrame(w[1], &step->frame))
        {
            *reason = "\"at\" needs a frame number";
            return false;
        }
        return ParseCommand(w, 2, step, reason);
    }
    if (w[0] == "after")
    {
        // A number where the mode belongs is an error, so "after 30 quit" is caught instead of
        // waiting for a mode called "30". Other words are not compared with any list of modes; a
        // step whose mode is never seen stays waiting.
        if (w.size() < 2 || ParseFrame(w[1], &step->frame))
        {
            *reason = "\"after\" needs a game mode";
            return false;
        }
        step->mode = w[1];
        if (w.size() < 3 || !ParseFrame(w[2], &step->frame))
        {
            *reason = "\"after " + w[1] + "\" needs a frame count";
            return false;
        }
        return ParseCommand(w, 3, step, reason);
    }
    *reason = "a line starts with \"at\" or \"after\", not \"" + w[0] + "\"";
    return false;
}
} // namespace

bool STPlayScript::UsesPad() const
{
    for (const STPlayStep& step : steps)
        if (step.command.type == EPlayCommand::Pad || step.command.type == EPlayCommand::Stick ||
            step.command.type == EPlayCommand::Trigger)
            return true;
    return false;
}

bool PlayKeyByName(const std::string& name, int* virtualKey, bool* extended)
{
    // A capital letter or a digit is its own virtual key code, so "A" gives 65. Small letters are
    // not accepted.
    if (name.size() == 1 && (std::isupper(static_cast<unsigned char>(name[0])) ||
                             std::isdigit(static_cast<unsigned char>(name[0]))))
    {
        *virtualKey = name[0];
        *extended = false;
        return true;
    }
    if (name.size() >= 2 && name.size() <= 3 && name[0] == 'F')
    {
        int number = 0;
        // "F5" gives SYS_VK_F1 + 4. "F13" is out of range and goes on to the table, where it is
        // not found; a lone "F" was already taken as a letter above.
        if (ParseFrame(name.substr(1), &number) && number >= 1 && number <= 12)
        {
            *virtualKey = SYS_VK_F1 + number - 1;
            *extended = false;
            return true;
        }
    }
    for (const STKeyName& entry : KEY_NAMES)
        if (name == entry.name)
        {
            *virtualKey = entry.virtualKey;
            *extended = entry.extended;
            return true;
        }
    return false;
}

bool ParsePlayScript(const std::string& text, const std::string& fileName, STPlayScript* script,
                     std::string* error)
{
    // Steps left from an earlier parse are dropped, and an error empties the list again, so the
    // caller gets a whole script or none of it.
    script->steps.clear();
    std::istringstream lines(text);
    std::string line;
    int number = 0;
    while (std::getline(lines, line))
    {
        // Blank and comment lines are counted too, so that an error names the line as an editor
        // shows it.
        ++number;
        // A '#' cuts the line wherever it stands, even inside a word.
        const size_t hash = line.find('#');
        if (hash != std::string::npos)
            line.erase(hash);
        std::istringstream words(line);
        std::vector<std::string> w;
        for (std::string word; words >> word;)
            w.push_back(word);
        if (w.empty())
            continue;
        STPlayStep step;
        step.line = number;
        step.command.line = number;
        std::string reason;
        if (!ParseLine(w, &step, &reason))
        {
            *error = fileName + ":" + std::to_string(number) + ": " + reason;
            script->steps.clear();
            return false;
        }
        script->steps.push_back(step);
    }
    return true;
}

bool LoadPlayScript(const std::string& path, STPlayScript* script, std::string* error)
{
    std::ifstream in(path);
    if (!in)
    {
        *error = path + ": cannot be read";
        return false;
    }
    std::stringstream text;
    text << in.rdbuf();
    return ParsePlayScript(text.str(), path, script, error);
}

CPlayScheduler::CPlayScheduler(const STPlayScript& script)
    : m_Steps(script.steps), m_Given(script.steps.size(), false)
{
}

std::vector<STPlayCommand> CPlayScheduler::Due(int framesDrawn, const std::string& mode)
{
    std::vector<STPlayCommand> due;
    // Before the first drawn frame the mode is not recorded either, so a mode's first frame is
    // never negative.
    if (framesDrawn <= 0)
        return due; // frames count from the first one drawn
    const int frame = framesDrawn - 1;
    // emplace leaves an existing entry alone, so a mode's count starts at its first appearance and
    // does not restart when the game comes back to it.
    m_ModeFirstFrame.emplace(mode, frame);
    // Releases of the last pass's taps and presses come first, as a finger lifts.
    for (size_t i = 0; i < m_Pending.size();)
    {
        if (m_Pending[i].frame <= frame)
        {
            due.push_back(m_Pending[i].command);
            // The index stays put after an erase, because the next entry has moved into this
            // place.
            m_Pending.erase(m_Pending.begin() + static_cast<long>(i));
        }
        else
            ++i;
    }
    // Steps are walked in script order, so when several fall due in one pass they come in the
    // order written, whatever their frame numbers.
    for (size_t i = 0; i < m_Steps.size(); ++i)
    {
        if (m_Given[i])
            continue;
        const STPlayStep& step = m_Steps[i];
        int start = 0;
        if (!step.mode.empty())
        {
            const auto seen = m_ModeFirstFrame.find(step.mode);
            if (seen == m_ModeFirstFrame.end())
                continue;
            start = seen->second;
        }
        // If a mode was first seen at frame 40, "after" that mode with a count of 10 is due at
        // frame 50. The test is "not yet reached" rather than "equal", so a step whose exact frame
        // was missed is given late instead of lost.
        if (frame < start + step.frame)
            continue;
        m_Given[i] = true;
        due.push_back(step.command);
        if (step.tap)
        {
            STPlayCommand release = step.command;
            release.down = false;
            // The release counts from the pass that gave the press, not from the frame in the
            // script: a tap given at frame 20 lifts at 21. Pending releases were handled before
            // this loop, so press and release never share a pass.
            m_Pending.push_back({frame + 1, release});
        }
    }
    return due;
}

bool CPlayScheduler::Done() const
{
    // A last tap still has its release to come when all steps are given, so the pending list
    // counts as unfinished work.
    if (!m_Pending.empty())
        return false;
    for (bool given : m_Given)
        if (!given)
            return false;
    return true;
}

void CPlayScheduler::Watch(const std::string& entityName)
{
    // A name watched twice is kept once, so its fields are not repeated in the probe line; names
    // keep the order in which they were first watched.
    for (const std::string& watched : m_Watched)
        if (watched == entityName)
            return;
    m_Watched.push_back(entityName);
}
