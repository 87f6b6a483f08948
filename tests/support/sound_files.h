// Test helpers that write sound files of known samples and watch the sound mixer's thread.
#pragma once

#include <sndfile.h>

#include <dirent.h>

#include <chrono>
#include <cstdint>
#include <fstream>
#include <functional>
#include <string>
#include <thread>
#include <vector>

namespace zwtest {

// Writes a 16-bit WAV of `frames` frames whose sample at (frame, channel) is `sample`.
inline std::string WriteWav(const std::string& path, int channels, int rate, int frames,
                            const std::function<std::int16_t(int frame, int channel)>& sample) {
  SF_INFO info{};
  info.samplerate = rate;
  info.channels = channels;
  info.format = SF_FORMAT_WAV | SF_FORMAT_PCM_16;
  std::vector<std::int16_t> s(static_cast<std::size_t>(frames) * static_cast<std::size_t>(channels));
  for (int f = 0; f < frames; ++f)
    for (int c = 0; c < channels; ++c) s[static_cast<std::size_t>(f * channels + c)] = sample(f, c);
  SNDFILE* file = sf_open(path.c_str(), SFM_WRITE, &info);
  sf_writef_short(file, s.data(), frames);
  sf_close(file);
  return path;
}

// Whether a thread named `name` runs in this process.
inline bool ThreadRuns(const std::string& name) {
  DIR* tasks = opendir("/proc/self/task");
  bool found = false;
  while (dirent* e = tasks ? readdir(tasks) : nullptr) {
    std::ifstream comm(std::string("/proc/self/task/") + e->d_name + "/comm");
    std::string line;
    if (std::getline(comm, line) && line == name) found = true;
  }
  if (tasks) closedir(tasks);
  return found;
}

// Waits until `done` holds, at most `limit` (the mixer works on a thread of its own).
template <class F>
bool WaitUntil(F done, std::chrono::milliseconds limit = std::chrono::seconds(10)) {
  const auto until = std::chrono::steady_clock::now() + limit;
  while (!done() && std::chrono::steady_clock::now() < until)
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  return done();
}

// The name the sound mixer's thread carries.
inline const std::string kMixerThread = "zw sound";

}  // namespace zwtest
