/*
 * Play scripts: the input a test plays the real game with, one command a line, `#` comments.
 *
 *     at <frame> <command>            frames counted from the first frame drawn (frame 0)
 *     after <MODE> <frames> <command> frames counted from the first frame in that game mode
 *
 * Commands: `key <VK> down|up`, `tap <VK>` (up again one frame later), `pad <button> down|up`,
 * `press <button>` (up again one frame later), `stick left|right <x> <y>` (-1..1),
 * `trigger left|right <0..1>`, `shot <name>`, `probe`, `quit`; and on the game itself
 * `level <floor file> <state> <x,y,z>` (play continues there in that story state),
 * `spawn <type> <x,y,z> [<name>]` (made on the current floor, unturned, activated),
 * `watch <name>` (later probes carry that entity's fields) and
 * `checkpoint <floor file> <state> <x,y,z> [<field>=<value> ...]`: "progress.sav" is written
 * as the game saves a checkpoint, at that point on that floor in that story state, with the
 * named saved fields of the story-state manager (under their names without `m_`:
 * `bradTalkCount=2 mikeMet=1 dynamitePicked=1 quitJobEndingSeen=1 whereIsMikeDone=1` ...;
 * counters take a whole number, flags 0 or 1, the fields not named are 0), and play restarts
 * from it as after a game over (the current sequence stopped, the checkpoint continued). An
 * unknown field, a bad value or a state outside 0..36 refuses the script; a floor that is not
 * loaded is a problem naming the line, and play goes on unchanged. Keys by their Windows
 * virtual-key names (RETURN, ESCAPE, LEFT, LSHIFT, LCONTROL, LMENU, A..Z, 0..9 ...), buttons
 * A B X Y LB RB START BACK DUP DDOWN DLEFT DRIGHT.
 *
 * The scheduler turns the steps into the commands due at each pass of the game's loop; the
 * same script drives the real program (mrvn_play) and the game on the fake device.
 */
#pragma once

#include <map>
#include <string>
#include <vector>

enum class EPlayCommand
{
    Key,     // virtualKey/extended, down
    Pad,     // button (an EPadButton), down
    Stick,   // right, x, y
    Trigger, // right, x
    Shot,    // name
    Probe,
    Quit,
    Level,      // name (the floor file), storyState, x, y, z
    Spawn,      // name (the type), x, y, z, entityName ("" for the factory's own)
    Watch,      // entityName
    Checkpoint, // name (the floor file), storyState, x, y, z, fields
};

struct STProgressField;

// A saved field of the checkpoint record and the value a `checkpoint` gives it.
struct STPlayField
{
    const STProgressField* field = nullptr;
    int value = 0;
};

struct STPlayCommand
{
    EPlayCommand type = EPlayCommand::Probe;
    int virtualKey = 0;
    bool extended = false; // the key's messages carry the extended bit (arrows, right Ctrl...)
    int button = 0;
    bool down = false;
    bool right = false;
    float x = 0.0f;
    float y = 0.0f;
    float z = 0.0f;
    int storyState = 0;
    std::string name;
    std::string entityName;
    std::vector<STPlayField> fields;
    int line = 0; // the script's line it comes from
};

struct STPlayStep
{
    int line = 0;
    std::string mode; // "" for `at`: counted from the first frame drawn
    int frame = 0;
    bool tap = false; // `tap` and `press`: the release follows one frame later
    STPlayCommand command;
};

struct STPlayScript
{
    std::vector<STPlayStep> steps;
    // True when any step uses the pad (so a runner attaches one).
    bool UsesPad() const;
};

// Parses a script; false with "<file>:<line>: <reason>" in *error for the first bad line.
bool ParsePlayScript(const std::string& text, const std::string& fileName, STPlayScript* script,
                     std::string* error);
// Reads and parses a script file; a file that cannot be read is an error naming it.
bool LoadPlayScript(const std::string& path, STPlayScript* script, std::string* error);

// The key of a virtual-key name ("LCONTROL" is Ctrl without the extended bit); false when the
// name is unknown.
bool PlayKeyByName(const std::string& name, int* virtualKey, bool* extended);

class CPlayScheduler
{
  public:
    explicit CPlayScheduler(const STPlayScript& script);

    // The commands due at this pass, in script order, each given once: `framesDrawn` frames
    // have been drawn so far and `mode` is the current game mode's name.
    std::vector<STPlayCommand> Due(int framesDrawn, const std::string& mode);
    // True once every step and every pending release has been given.
    bool Done() const;

    // The entities `watch` named so far, in order, each once; probes describe them.
    void Watch(const std::string& entityName);
    const std::vector<std::string>& Watched() const { return m_Watched; }

  private:
    struct STPending
    {
        int frame;
        STPlayCommand command;
    };
    std::vector<STPlayStep> m_Steps;
    std::vector<bool> m_Given;
    std::vector<STPending> m_Pending;
    std::map<std::string, int> m_ModeFirstFrame; // first frame index seen in each mode
    std::vector<std::string> m_Watched;
};

// One probe line: "MRVN-PLAY probe frame=<n> mode=<name> floor=<file or -> ..." with the
// game's state as key=value fields (among them `state=`, `sequence=` and `emergency=`, the
// story's emergency lighting, 0 or 1), then for each watched entity `<name>=<x,y,z>` ("-" once it
// is gone) and its `<name>.health=`, `.action=`, `.behaviour=`, `.yaw=` and `.state=`. The
// counts of PlayTally.h (chases, catches, blows, agent shots, shot hits) come before them.
std::string DescribeGameForProbe(int frame, const std::vector<std::string>& watched = {});
