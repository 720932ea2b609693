// The command-line tool over the engine: one entry that the program's main() calls and
// the tests drive in-process.
#pragma once

#include <ostream>

namespace korvat {

// Runs korvat-cli with its arguments (UTF-8). Everything is written to the two streams:
// results and listings to out, messages to err. Returns the exit status (0 done, 1 the work
// failed, 2 a bad command line).
int RunCli(int argc, const char* const* argv, std::ostream& out, std::ostream& err);

}  // namespace korvat
