// Sounds of the framework: WAV files mixed by us and played through ALSA, with a silent stand-in.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace fw {

// Where the audio device stands. The mixer runs only while sounds play.
enum class AudioState {
  Closed,   // no device open
  Open,     // the device is open without a mixer: nothing has played for a quiet spell
  Paused,   // the mixer waits and the device is stopped: nothing plays
  Playing,  // the mixer runs (a sound plays or has just been loaded or played)
};

// A sound with a volume. Without an audio device, or when its file does not load, it is a
// silent stand-in: every member still works, nothing is heard and it never plays.
class Sound {
 public:
  // Loads a WAV (or any file libsndfile reads); never nil: failure gives the stand-in.
  static std::shared_ptr<Sound> Load(const std::string& path);
  // A silent stand-in.
  Sound();
  ~Sound();
  Sound(const Sound&) = delete;
  Sound& operator=(const Sound&) = delete;

  // Starts from the beginning, also when the sound is already playing.
  void Play();
  void Stop();
  bool IsPlaying() const;
  // 0..100 (clamped), heard as a gain of Volume / 100.
  int Volume() const { return volume_; }
  void SetVolume(int volume);
  // The gain the mixer applies (for tests); 0 for a stand-in.
  double Gain() const;
  bool IsSilent() const { return samples_.empty(); }
  // Length in seconds (0 for a stand-in).
  double Duration() const { return duration_; }

  // The audio device's state.
  static AudioState State();
  // How long the mixer stays once nothing plays (default 2 s; negative restores it).
  static void SetQuietSpell(int ms);
  // Closes the device and ends the mixer (done as the program ends): every loaded sound becomes
  // a silent stand-in. A later Load opens the device again.
  static void CloseAudio();

 private:
  struct Audio;
  // Seconds left to play (negative when not playing); the caller holds the mixer's lock.
  double TimeLeft() const;

  // Interleaved 16-bit samples; empty for a stand-in. The mixer reads them and the fields
  // below under the audio lock.
  std::vector<std::int16_t> samples_;
  int channels_ = 1;
  int rate_ = 0;
  std::uint64_t frames_ = 0;
  std::uint64_t position_ = 0;  // in frames of the sound, 32.32 fixed point
  bool playing_ = false;
  float gain_ = 1.0f;
  int volume_ = 100;
  double duration_ = 0;
};

}  // namespace fw
