#include <iostream>

#include "shell/CliMain.h"

int main(int argc, char** argv) { return korvat::RunCli(argc, argv, std::cout, std::cerr); }
