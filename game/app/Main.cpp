// Entry point of the game program.
#include <cstdio>

int main()
{
    std::fprintf(stderr, "MRVN: the game program is not built yet\n");
    return 1;
}
