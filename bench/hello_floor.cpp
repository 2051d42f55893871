// The floor of a command's wall time: a C++ hello world, compiled and linked like
// lunacal-cli (the project's flags, the shared C++ run-time), for scripts/bench.
#include <iostream>

int main()
{
    std::cout << "Hello, world\n";
    return 0;
}
