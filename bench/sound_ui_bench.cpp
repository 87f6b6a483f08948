// Benchmark of the first sound after a quiet spell: from Play, with the mixer ended and the device
// closed, to the sound's first frame reaching ALSA's default device (opened again on the way);
// the counter server_plays_ms is the time until the device's server takes frames.
#include <benchmark/benchmark.h>
#include <sndfile.h>

#include <atomic>
#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <thread>
#include <vector>

#include "framework/ui/audio_device.h"
#include "framework/ui/sound.h"
#include "ui_bench_main.h"

namespace {

using Clock = std::chrono::steady_clock;

// When the sound reached the device, and when the device, full, took more: its server plays.
struct Times {
  std::atomic<bool> heard = false, playing = false;
  Clock::time_point playingAt;
};

class Watched : public fw::AudioDevice {
 public:
  Watched(std::unique_ptr<fw::AudioDevice> inner, Times& times) : inner_(std::move(inner)), times_(times) {}
  long Write(const std::int16_t* frames, int count) override {
    const long n = inner_->Write(frames, count);
    if (n == -EAGAIN) full_ = true;
    if (n > 0 && full_ && times_.heard && !times_.playing) {
      times_.playingAt = Clock::now();
      times_.playing = true;
    }
    for (int i = 0; i < count * kChannels; ++i)
      if (frames[i] != 0) times_.heard = true;
    return n;
  }
  int Wait(int ms) override { return inner_->Wait(ms); }
  int Recover(int error) override { return inner_->Recover(error); }
  void Prepare() override { inner_->Prepare(); }
  void Drop() override { inner_->Drop(); }

 private:
  std::unique_ptr<fw::AudioDevice> inner_;
  Times& times_;
  bool full_ = false;
};

std::string WriteTone(const std::filesystem::path& folder) {
  const std::string path = (folder / "zindlewick-bench-tone.wav").string();
  SF_INFO info{};
  info.samplerate = 22050;
  info.channels = 1;
  info.format = SF_FORMAT_WAV | SF_FORMAT_PCM_16;
  std::vector<short> samples(2205, 4000);
  SNDFILE* file = sf_open(path.c_str(), SFM_WRITE, &info);
  sf_writef_short(file, samples.data(), static_cast<sf_count_t>(samples.size()));
  sf_close(file);
  return path;
}

// Arg 0: the system's default device (skipped without one); 1: ALSA's file plugin writing to
// /dev/null, the mixer's own part of the cost.
void BM_FirstSoundAfterTheQuietSpell(benchmark::State& state) {
  const auto folder = std::filesystem::temp_directory_path();
  if (state.range(0) == 1) {
    const auto config = folder / "zindlewick-bench-asoundrc";
    std::ofstream(config)
        << "pcm.!default { type file slave.pcm { type null } file \"/dev/null\" format \"raw\" }\n";
    setenv("ALSA_CONFIG_PATH", config.c_str(), 1);
  }
  Times times;
  fw::SetAudioDeviceOpener([&times]() -> std::unique_ptr<fw::AudioDevice> {
    auto device = fw::OpenAlsaDevice();
    if (!device) return nullptr;
    return std::make_unique<Watched>(std::move(device), times);
  });
  if (!fw::OpenAlsaDevice()) state.SkipWithError("ALSA's default device cannot be opened here");
  fw::Sound::SetQuietSpell(0);
  auto sound = fw::Sound::Load(WriteTone(folder));
  double playingMs = 0;
  int played = 0;
  for (auto _ : state) {
    fw::Sound::MixerEnded(5000);
    times.heard = times.playing = false;
    const auto start = Clock::now();
    sound->Play();
    while (!times.heard && Clock::now() - start < std::chrono::seconds(5))
      std::this_thread::sleep_for(std::chrono::microseconds(100));
    state.SetIterationTime(std::chrono::duration<double>(Clock::now() - start).count());
    // Until the device's server plays: it takes frames again once its buffer was full (the file
    // plugin's is never full).
    if (state.range(0) == 1) continue;
    while (!times.playing && Clock::now() - start < std::chrono::seconds(5))
      std::this_thread::sleep_for(std::chrono::microseconds(100));
    if (!times.playing) continue;
    playingMs += std::chrono::duration<double, std::milli>(times.playingAt - start).count();
    ++played;
  }
  if (played > 0) state.counters["server_plays_ms"] = playingMs / played;
  fw::Sound::CloseAudio();
  fw::SetAudioDeviceOpener(nullptr);
  fw::Sound::SetQuietSpell(-1);
  if (state.range(0) == 1) unsetenv("ALSA_CONFIG_PATH");
}
BENCHMARK(BM_FirstSoundAfterTheQuietSpell)
    ->Arg(0)
    ->Arg(1)
    ->Iterations(20)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) { return zwbench::RunUiBenchmarks(argc, argv); }
