/*
 * Hands the words after the program name to RunCli.
 */
#include <iostream>

#include "app/cli_commands.h"

int main(int argc, char** argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    return corvex::RunCli(args, std::cout, std::cerr);
}
