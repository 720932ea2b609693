// What a program sets before it creates its Qt application object when it may run without
// a display (the command-line tool, tests, fuzz targets, benchmarks): the offscreen
// platform, and a private runtime folder so that Qt does not warn on every run.
#pragma once

namespace korvat {

// Chooses the offscreen platform when no platform is set and there is no display.
void PrepareGuiEnvironment();

}  // namespace korvat
