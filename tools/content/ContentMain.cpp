// Entry point of mrvn_content, the content builder.
#include "ContentCommands.h"

int main(int argc, char** argv)
{
    std::vector<std::string> args(argv + 1, argv + argc);
    return RunContentCommand(args, stdout, stderr);
}
