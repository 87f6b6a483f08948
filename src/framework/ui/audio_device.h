// The audio device under the sound mixer, in ALSA's terms, and the seam that lets tests supply one.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>

namespace fw {

// What the mixer writes to: interleaved stereo 16-bit frames at 44,100 Hz. Every call returns
// within its bound; the mixer decides what a failure means.
class AudioDevice {
 public:
  static constexpr int kRate = 44100;
  static constexpr int kChannels = 2;

  virtual ~AudioDevice() = default;
  // Writes without blocking: the number of frames taken, -EAGAIN when there is no room, or
  // another negative error code.
  virtual long Write(const std::int16_t* frames, int count) = 0;
  // Waits at most `ms` for room: > 0 once there is room, 0 after the time, < 0 on an error.
  virtual int Wait(int ms) = 0;
  // After a failed write or wait: 0 when the device may be written again.
  virtual int Recover(int error) = 0;
  // Before the first write after Drop.
  virtual void Prepare() = 0;
  // Drops what the device still holds (silence by then).
  virtual void Drop() = 0;
};

// Opens a device, or gives nil when none can be had. Called on the mixer thread.
using AudioDeviceOpener = std::function<std::unique_ptr<AudioDevice>()>;

// ALSA's default device, non-blocking; nil when it cannot be had within a short wait.
std::unique_ptr<AudioDevice> OpenAlsaDevice();
// A silent device that takes frames at the pace of playback.
std::unique_ptr<AudioDevice> OpenNullDevice();
// The opener for the next opens; nil restores the one ZW_AUDIO_OUTPUT chooses.
void SetAudioDeviceOpener(AudioDeviceOpener opener);

}  // namespace fw
