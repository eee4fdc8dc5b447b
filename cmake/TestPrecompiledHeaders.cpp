// The test binaries' precompiled headers are made with this program (cmake/MrvnTesting.cmake),
// an executable so that its code is compiled as theirs is.
int main()
{
    return 0;
}
