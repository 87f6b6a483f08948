// The main of the benchmarks that run windows: the offscreen platform, the null audio output,
// preferences in a folder of their own, the game's own run time, then Google Benchmark.
#pragma once

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>

#include "framework/ui/application.h"

namespace zwbench {

inline int RunUiBenchmarks(int argc, char** argv) {
  setenv("QT_QPA_PLATFORM", "offscreen", 0);
  setenv("ZW_AUDIO_OUTPUT", "null", 0);
  // Preferences of the benchmark stay out of the user's own folder.
  const auto prefs = std::filesystem::temp_directory_path() / "zindlewick-bench-config";
  setenv("XDG_CONFIG_HOME", prefs.c_str(), 1);
  fw::RunTime runtime(argc, argv, "Zindlewick");
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}

}  // namespace zwbench
