// The main() of a benchmark program of windows, as the window tests start theirs: offscreen
// unless QT_QPA_PLATFORM names a platform, with the program's font substitutions.
#pragma once

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QtGlobal>

#include "platform/QtFonts.h"

namespace korvat::bench {

// Runs the benchmarks registered, inside an application object of its own; the status.
inline int RunWidgetBenchmarks(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    RegisterFontSubstitutions();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}

}  // namespace korvat::bench
