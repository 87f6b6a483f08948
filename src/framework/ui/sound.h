// Sounds of the framework: WAV files played through OpenAL, with a silent stand-in.
#pragma once

#include <memory>
#include <string>

namespace fw {

// Where the audio device stands. The mixer runs only while sounds play.
enum class AudioState {
  Closed,   // no device open
  Open,     // the device is open without a context: nothing has played for a quiet spell
  Paused,   // the context is open and the device paused: nothing plays
  Playing,  // the device runs (a sound plays or has just been loaded or played)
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
  // The gain the audio source holds (for tests); 0 for a stand-in.
  double Gain() const;
  bool IsSilent() const { return buffer_ == 0; }
  // Length in seconds (0 for a stand-in).
  double Duration() const { return duration_; }

  // The audio device's state.
  static AudioState State();
  // How long the context stays open once nothing plays (default 2 s; negative restores it).
  static void SetQuietSpell(int ms);
  // Closes the device and its context (done as the program ends): every loaded sound becomes
  // a silent stand-in. A later Load opens the device again.
  static void CloseAudio();

 private:
  struct Audio;
  void DeleteSource();
  bool MakeSource();

  // The source exists while the context does; the buffer for as long as the sound.
  unsigned int source_ = 0;
  unsigned int buffer_ = 0;
  int volume_ = 100;
  double duration_ = 0;
};

}  // namespace fw
