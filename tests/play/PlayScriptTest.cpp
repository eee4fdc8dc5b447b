// Play scripts: which lines the parser takes and how it refuses the others, and when the
// scheduler gives each command.
#include "PlayScript.h"

#include "V7R/STInputState.h"
#include "platform/Platform.h"
#include "story/ProgressFileRecord.h"

#include <gtest/gtest.h>

namespace
{
// One row of the refusal table: a script line without its newline, and the exact text the parser
// must give after the file and line prefix. Both point at string literals, so the rows own
// nothing.
struct STBadLine
{
    const char* line;
    const char* message; // what follows "test.play:1: "
};

// Reduces a batch from the scheduler to its command types, so one comparison checks both how many
// commands came and in what order. Keys, buttons and down or up are lost here, so tests that care
// about those read the commands themselves.
std::vector<EPlayCommand> Types(const std::vector<STPlayCommand>& commands)
{
    std::vector<EPlayCommand> types;
    for (const STPlayCommand& c : commands)
        types.push_back(c.type);
    return types;
}
} // namespace

// One script holds a sample of each kind of line, and the checks then pick steps by index. A line
// added in the middle of the text shifts the indices and the expected line numbers after it.
TEST(PlayScript, GoodLinesParseIntoTheirCommands)
{
    // The comment line and the blank line make no step but still count as lines: sixteen lines
    // give fourteen steps, and the step at index i comes from line i + 3.
    const char* text = "# a comment\n"
                       "\n"
                       "at 0 key LCONTROL down   # trailing comment\n"
                       "at 3 tap RIGHT\n"
                       "after INGAME 10 pad START up\n"
                       "after INGAME 11 press A\n"
                       "at 5 stick left -1 0.5\n"
                       "at 5 trigger right 1\n"
                       "at 6 shot walk_1\n"
                       "at 7 probe\n"
                       "at 8 quit\n"
                       "after INGAME 1 level floor3.ssd 12 -25,0.5,1e2\n"
                       "after INGAME 2 spawn pawn_final -25,0,22 worker\n"
                       "after INGAME 2 spawn chair1 1,2,3\n"
                       "after INGAME 3 watch worker\n"
                       "after INGAME 4 checkpoint floor5.ssd 10 1,0,-12 mikeCount=2 mikeMet=1\n";
    STPlayScript script;
    std::string error;
    ASSERT_TRUE(ParsePlayScript(text, "test.play", &script, &error)) << error;
    // Has to stop the test on failure, since the checks below index up to step 13.
    ASSERT_EQ(script.steps.size(), 14u);
    const STPlayStep& ctrl = script.steps[0];
    EXPECT_EQ(ctrl.line, 3);
    // The script's LCONTROL becomes the general control key code with the extended bit clear,
    // unlike the arrow key in the next step.
    EXPECT_EQ(ctrl.command.virtualKey, SYS_VK_CONTROL);
    EXPECT_FALSE(ctrl.command.extended);
    EXPECT_TRUE(ctrl.command.down);
    EXPECT_TRUE(script.steps[1].tap);
    EXPECT_TRUE(script.steps[1].command.extended); // arrows carry the extended bit
    EXPECT_EQ(script.steps[2].mode, "INGAME");
    EXPECT_EQ(script.steps[2].frame, 10);
    EXPECT_EQ(script.steps[2].command.button, PAD_BUTTON_START);
    EXPECT_FALSE(script.steps[2].command.down);
    // A press is to a pad button what a tap is to a key: one step marked as a tap, whose release
    // the scheduler adds later.
    EXPECT_TRUE(script.steps[3].tap);
    EXPECT_FLOAT_EQ(script.steps[4].command.x, -1.0f);
    EXPECT_FLOAT_EQ(script.steps[4].command.y, 0.5f);
    EXPECT_TRUE(script.steps[5].command.right);
    EXPECT_EQ(script.steps[6].command.name, "walk_1");
    EXPECT_EQ(script.steps[8].command.type, EPlayCommand::Quit);
    // True here because of the pad, press, stick and trigger lines. The play program attaches its
    // virtual pad only when this holds.
    EXPECT_TRUE(script.UsesPad());
    const STPlayCommand &level = script.steps[9].command, &worker = script.steps[10].command,
                        &chair = script.steps[11].command, &watch = script.steps[12].command;
    EXPECT_EQ(level.type, EPlayCommand::Level);
    EXPECT_EQ(level.name, "floor3.ssd");
    EXPECT_EQ(level.storyState, 12);
    EXPECT_FLOAT_EQ(level.x, -25.0f);
    EXPECT_FLOAT_EQ(level.y, 0.5f);
    // Coordinates may be written with an exponent: 1e2 is read as 100.
    EXPECT_FLOAT_EQ(level.z, 100.0f);
    EXPECT_EQ(worker.type, EPlayCommand::Spawn);
    EXPECT_EQ(worker.name, "pawn_final");
    EXPECT_FLOAT_EQ(worker.z, 22.0f);
    EXPECT_EQ(worker.entityName, "worker");
    EXPECT_EQ(chair.entityName, "") << "without a name the registry gives one";
    EXPECT_EQ(watch.type, EPlayCommand::Watch);
    EXPECT_EQ(watch.entityName, "worker");
    const STPlayCommand& checkpoint = script.steps[13].command;
    EXPECT_EQ(checkpoint.type, EPlayCommand::Checkpoint);
    EXPECT_EQ(checkpoint.line, 16); // runs name the line of a checkpoint they cannot make
    EXPECT_EQ(checkpoint.name, "floor5.ssd");
    EXPECT_EQ(checkpoint.storyState, 10);
    EXPECT_FLOAT_EQ(checkpoint.z, -12.0f);
    // The two field assignments stay in the order they were written, each pairing a field's
    // description with a whole number. The names are C strings, so they are compared by their
    // characters and not by pointer.
    ASSERT_EQ(checkpoint.fields.size(), 2u);
    EXPECT_STREQ(checkpoint.fields[0].field->name, "mikeCount");
    EXPECT_EQ(checkpoint.fields[0].value, 2);
    EXPECT_STREQ(checkpoint.fields[1].field->name, "mikeMet");
    EXPECT_EQ(checkpoint.fields[1].value, 1);
}

// The messages are compared in full, so rewording one in the parser means changing its row here
// too.
TEST(PlayScript, BadLinesAreRefusedWithFileLineAndReason)
{
    // Ranges are tried just past their ends: 37 and -1 for a story state in 0..36, -1.01 for a
    // stick in -1..1. Positions fail with two or four numbers, an empty one as in 1,,3, or nan,
    // which common number readers would accept.
    const STBadLine cases[] = {
        {"at 1 jump", "unknown command \"jump\""},
        {"at 1 key NOSUCHKEY down", "unknown key \"NOSUCHKEY\""},
        {"at 1 key A sideways", "a key goes down or up, not \"sideways\""},
        {"at 1 pad Z down", "unknown button \"Z\""},
        {"at key A down", "\"at\" needs a frame number"},
        {"at -4 probe", "\"at\" needs a frame number"},
        {"at 2", "a command is missing"},
        {"after 10 probe", "\"after\" needs a game mode"},
        {"after INGAME probe", "\"after INGAME\" needs a frame count"},
        {"at 1 stick left 1.5 0", "stick values lie in -1..1"},
        {"at 1 stick left 0 -1.01", "stick values lie in -1..1"},
        {"at 1 stick up 0 0", "a stick is left or right, not \"up\""},
        {"at 1 trigger left 2", "a trigger's value lies in 0..1"},
        {"at 1 shot ../escape", "a shot's name has letters, digits, '_' and '-' only"},
        {"at 1 probe now", "usage: probe"},
        {"when 1 probe", "a line starts with \"at\" or \"after\", not \"when\""},
        {"at 1 level floor2.ssd 0", "usage: level <floor file> <state> <x,y,z>"},
        {"at 1 level ../floor2.ssd 0 0,0,0",
         "a floor file's name has letters, digits, '.', '_' and '-' only"},
        {"at 1 level floor2.ssd 37 0,0,0", "a story state lies in 0..36"},
        {"at 1 level floor2.ssd -1 0,0,0", "a story state lies in 0..36"},
        {"at 1 level floor2.ssd 0 1,2", "a position is written x,y,z"},
        {"at 1 level floor2.ssd 0 1,2,3,4", "a position is written x,y,z"},
        {"at 1 level floor2.ssd 0 1,,3", "a position is written x,y,z"},
        {"at 1 level floor2.ssd 0 1,nan,3", "a position is written x,y,z"},
        {"at 1 spawn pawn_final", "usage: spawn <type> <x,y,z> [<name>]"},
        {"at 1 spawn pawn_final 0,0,0 a b", "usage: spawn <type> <x,y,z> [<name>]"},
        {"at 1 spawn pawn/final 0,0,0", "a type name has letters, digits, '_' and '-' only"},
        {"at 1 spawn pawn_final 0,x,0", "a position is written x,y,z"},
        {"at 1 spawn pawn_final 0,0,0 a=b",
         "an entity's name has letters, digits, '_' and '-' only"},
        {"at 1 watch", "usage: watch <name>"},
        {"at 1 watch a.b", "an entity's name has letters, digits, '_' and '-' only"},
        {"at 1 checkpoint floor5.ssd 10",
         "usage: checkpoint <floor file> <state> <x,y,z> [<field>=<value> ...]"},
        {"at 1 checkpoint floor5.ssd 37 0,0,0", "a story state lies in 0..36"},
        {"at 1 checkpoint floor5.ssd 10 0,0", "a position is written x,y,z"},
        {"at 1 checkpoint floor5.ssd 10 0,0,0 mikeCount=2 m_mikeMet=1",
         "\"m_mikeMet=1\" is not <field>=<value> with a field of the checkpoint record"},
        {"at 1 checkpoint floor5.ssd 10 0,0,0 mikeMet",
         "\"mikeMet\" is not <field>=<value> with a field of the checkpoint record"},
        {"at 1 checkpoint floor5.ssd 10 0,0,0 mikeMet=2", "mikeMet is a flag: 0 or 1"},
        {"at 1 checkpoint floor5.ssd 10 0,0,0 mikeCount=-1",
         "mikeCount is a count: a whole number of at least 0"},
    };
    for (const STBadLine& bad : cases)
    {
        STPlayScript script;
        std::string error;
        const std::string text = std::string("at 0 probe\n") + bad.line + "\n";
        EXPECT_FALSE(ParsePlayScript(text, "test.play", &script, &error)) << bad.line;
        EXPECT_EQ(error, std::string("test.play:2: ") + bad.message) << bad.line;
        EXPECT_TRUE(script.steps.empty()) << "nothing runs from a refused script";
    }
    STPlayScript script;
    std::string error;
    EXPECT_FALSE(LoadPlayScript("/nonexistent/x.play", &script, &error));
    // No line was read, so the message carries the path alone without a line number.
    EXPECT_EQ(error, "/nonexistent/x.play: cannot be read");
}

// The number passed to Due is one ahead of the script's frames: 1 gives the commands of frame 0, 3
// those of frame 2.
TEST(PlayScheduler, GivesEachCommandOnceAtItsFrameAndReleasesTapsAFrameLater)
{
    STPlayScript script;
    std::string error;
    // The step for frame 0 is written last, yet must come first: steps need not stand in frame
    // order.
    ASSERT_TRUE(ParsePlayScript("at 2 tap ESCAPE\n"
                                "after INGAME 1 press A\n"
                                "after INGAME 1 probe\n"
                                "at 0 probe\n",
                                "s.play", &script, &error));
    CPlayScheduler scheduler(script);
    EXPECT_TRUE(scheduler.Due(0, "INTROTITLE").empty()); // nothing before the first frame
    EXPECT_EQ(Types(scheduler.Due(1, "INTROTITLE")), (std::vector{EPlayCommand::Probe}));
    EXPECT_TRUE(scheduler.Due(2, "INTROTITLE").empty());
    // The mode changes to INGAME on this call, so the two steps one frame after INGAME fall due at
    // frame 3, not now.
    const std::vector<STPlayCommand> escape = scheduler.Due(3, "INGAME"); // frame 2
    ASSERT_EQ(escape.size(), 1u);
    EXPECT_TRUE(escape[0].down);
    const std::vector<STPlayCommand> release = scheduler.Due(4, "INGAME"); // frame 3
    // Three things meet at frame 3: the release of ESCAPE tapped at frame 2, then the press of A
    // and the probe in script order.
    ASSERT_EQ(release.size(), 3u);
    EXPECT_EQ(release[0].type, EPlayCommand::Key); // the finger lifts first
    EXPECT_FALSE(release[0].down);
    EXPECT_EQ(release[1].type, EPlayCommand::Pad); // INGAME was first seen at frame 2
    EXPECT_TRUE(release[1].down);
    EXPECT_EQ(release[2].type, EPlayCommand::Probe);
    // Every step has been given by now, but the release of A is still owed, so the scheduler must
    // not report that it is done.
    EXPECT_FALSE(scheduler.Done());
    const std::vector<STPlayCommand> padUp = scheduler.Due(5, "INGAME");
    ASSERT_EQ(padUp.size(), 1u);
    EXPECT_FALSE(padUp[0].down);
    EXPECT_TRUE(scheduler.Done());
    EXPECT_TRUE(scheduler.Due(6, "INGAME").empty());
}

// Names go straight to the scheduler, so an empty script is enough. The second "worker" is dropped
// and the first keeps its place ahead of "DICK".
TEST(PlayScheduler, WatchedNamesAreKeptOnceEachInOrder)
{
    STPlayScript script;
    CPlayScheduler scheduler(script);
    for (const char* name : {"worker", "DICK", "worker"})
        scheduler.Watch(name);
    EXPECT_EQ(scheduler.Watched(), (std::vector<std::string>{"worker", "DICK"}));
}
