// Sounds of the framework: WAV files mixed by us and played through ALSA, with a silent stand-in.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace fw {

// Where the mixer stands. It runs, with the audio device open, only while sounds play and for a
// quiet spell after them.
enum class AudioState {
  Closed,   // no mixer and no device
  Paused,   // the mixer waits and the device is stopped: nothing plays
  Playing,  // the mixer runs: a sound plays or has just been played
};

// A sound with a volume. When its file does not load it is a silent stand-in: every member still
// works, nothing is heard and it never plays. Without an audio device a sound plays in silence.
class Sound {
 public:
  // Loads a WAV (or any file libsndfile reads) of at most a minute; never nil: failure gives the
  // stand-in. The audio device is opened by the first Play, on the mixer thread.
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

  static AudioState State();
  // How long the mixer stays once nothing plays (default 2 s; negative restores it).
  static void SetQuietSpell(int ms);
  // How long a lost or missing device is left alone before a Play tries it again (default 3 s;
  // negative restores it).
  static void SetRetryDelay(int ms);
  // Ends the mixer and closes the device (done as the program ends), waiting for it about half a
  // second at most; a mixer held by a device that does not answer is left to end by itself.
  // Every loaded sound becomes a silent stand-in; a later Load and Play open the device again.
  static void CloseAudio();
  // Waits at most `ms` for every mixer thread to have ended (for tests).
  static bool MixerEnded(int ms);

 private:
  struct Audio;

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
