// Benchmark of the launch: from the program's start-up (picture check, start-up sequence) to
// the first window on screen (the intro, shown by the launch set-up), with the real resources.
#include <benchmark/benchmark.h>

#include <QTimer>
#include <memory>

#include "core/app.h"
#include "core/media.h"
#include "core/module1.h"
#include "core/startup.h"
#include "framework/ui/window.h"
#include "hub/Window2.h"
#include "ui_bench_main.h"

namespace {

namespace Module1 = zw::Module1;

// Back to the state of a program that has not started: no windows, no pictures, no records.
void ForgetTheRun(std::unique_ptr<class zw::App>& app) {
  fw::DiscardAllWindows();
  app.reset();
  zw::media::ResetToProgramStart();
  Module1::ResetToProgramStart();
}

void BM_StartUpToFirstWindow(benchmark::State& state) {
  std::unique_ptr<class zw::App> app;
  for (auto _ : state) {
    Module1::InitArrays();
    if (!zw::CheckPictures()) {
      state.SkipWithError("the pictures are missing");
      break;
    }
    app = zw::StartUpSequence();
    // The intro's modal loop takes its first event once the window is up: the launch is over.
    bool shown = false;
    QTimer::singleShot(0, [&] {
      state.PauseTiming();
      auto* intro = fw::Existing<class zw::Window2>();
      shown = intro != nullptr && intro->Visible();
      if (intro) intro->Close();
    });
    app->NewDocument();
    if (!shown) {
      state.SkipWithError("the intro did not show");
      break;
    }
    ForgetTheRun(app);
    state.ResumeTiming();
  }
  ForgetTheRun(app);
}
BENCHMARK(BM_StartUpToFirstWindow)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) { return zwbench::RunUiBenchmarks(argc, argv); }
