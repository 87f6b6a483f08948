// Sound playback: files read with libsndfile, mixed by a thread of ours and written to ALSA's
// default device. ZW_AUDIO_OUTPUT=null gives a silent output that keeps time instead (for
// machines without sound hardware, as in the tests); ZW_AUDIO_OUTPUT=none gives no device.
//
// The device opens at the first sound and closes at the end of the run. The mixer thread runs
// only while sounds play: when the last sound ends it waits and the device is stopped, and after
// a quiet spell the thread ends. (OpenAL Soft, used before, allocated 7.4 MB of voices with its
// context, whatever the attributes; the mixer here needs a few kilobytes.)
#include "framework/ui/sound.h"

#include <alsa/asoundlib.h>
#include <sndfile.h>

#include <QCoreApplication>
#include <QPointer>
#include <QTimer>
#include <algorithm>
#include <chrono>
#include <cmath>
#include <condition_variable>
#include <cstdlib>
#include <mutex>
#include <set>
#include <thread>

#include "framework/base/runtime.h"

namespace fw {

namespace {

constexpr int kOutputRate = 44100;
constexpr int kOutputChannels = 2;
constexpr int kPeriodFrames = 512;          // one mix, about 12 ms
constexpr unsigned int kLatencyUs = 60000;  // what the device holds ahead
constexpr int kFractionBits = 32;           // of a sound's position
constexpr auto kPeriod = std::chrono::microseconds(1000000LL * kPeriodFrames / kOutputRate);

// Where the mix goes: one period of interleaved stereo frames at a time, at the pace of playback.
class Output {
 public:
  virtual ~Output() = default;
  // Blocks until the device has room (or the period's time has passed).
  virtual void Write(const std::int16_t* frames, int count) = 0;
  // Before the first Write after Stop.
  virtual void Start() {}
  // The mixer waits: drops what the device still holds (silence by then).
  virtual void Stop() {}
};

// Keeps time and plays nothing.
class NullOutput : public Output {
 public:
  void Start() override { next_ = std::chrono::steady_clock::now(); }
  void Write(const std::int16_t*, int) override {
    next_ += kPeriod;
    std::this_thread::sleep_until(next_);
  }

 private:
  std::chrono::steady_clock::time_point next_ = std::chrono::steady_clock::now();
};

// ALSA prints its own errors on stderr; ours is the one log line of a failed open.
void IgnoreAlsaError(const char*, int, const char*, int, const char*, ...) {}

class AlsaOutput : public Output {
 public:
  static std::unique_ptr<Output> Open() {
    snd_lib_error_set_handler(IgnoreAlsaError);
    snd_pcm_t* pcm = nullptr;
    if (snd_pcm_open(&pcm, "default", SND_PCM_STREAM_PLAYBACK, 0) < 0) return nullptr;
    if (snd_pcm_set_params(pcm, SND_PCM_FORMAT_S16, SND_PCM_ACCESS_RW_INTERLEAVED, kOutputChannels,
                           kOutputRate, 1, kLatencyUs) < 0) {
      snd_pcm_close(pcm);
      return nullptr;
    }
    return std::unique_ptr<Output>(new AlsaOutput(pcm));
  }
  ~AlsaOutput() override { snd_pcm_close(pcm_); }

  void Start() override { snd_pcm_prepare(pcm_); }
  void Stop() override { snd_pcm_drop(pcm_); }
  void Write(const std::int16_t* frames, int count) override {
    while (count > 0) {
      const snd_pcm_sframes_t n = snd_pcm_writei(pcm_, frames, static_cast<snd_pcm_uframes_t>(count));
      if (n < 0) {
        if (snd_pcm_recover(pcm_, static_cast<int>(n), 1) < 0) {
          // A device that went away: playback goes on in silence, in time.
          if (!lost_) DebugLog("sound: the audio device failed; sounds are silent");
          lost_ = true;
          std::this_thread::sleep_for(kPeriod);
          return;
        }
        continue;
      }
      frames += n * kOutputChannels;
      count -= static_cast<int>(n);
    }
  }

 private:
  explicit AlsaOutput(snd_pcm_t* pcm) : pcm_(pcm) {}
  snd_pcm_t* pcm_;
  bool lost_ = false;
};

std::unique_ptr<Output> OpenOutput() {
  const char* chosen = std::getenv("ZW_AUDIO_OUTPUT");
  const std::string name = chosen ? chosen : "";
  if (name == "none") return nullptr;
  if (name == "null") return std::make_unique<NullOutput>();
  return AlsaOutput::Open();
}

}  // namespace

// The one audio device, the mixer thread while sounds play, and every sound with samples.
struct Sound::Audio {
  std::unique_ptr<Output> output;
  std::thread mixer;
  bool failed = false;  // no device: every sound is silent
  int closeDelayMs = kDefaultCloseDelayMs;
  QPointer<QTimer> quiet;

  // Shared with the mixer thread; written by the main thread only.
  std::mutex lock;
  std::condition_variable wake;
  bool paused = false;  // the mixer waits while nothing plays
  bool ending = false;  // the mixer thread is to end
  std::set<Sound*> sounds;

  static constexpr int kDefaultCloseDelayMs = 2000;
  // Time left after a sound's end before the check, so that its last period has been played.
  static constexpr int kMarginMs = 50;

  static Audio& Get() {
    // Never destroyed: sounds held by static caches may be destroyed after any static object.
    static Audio* audio = new Audio;
    return *audio;
  }

  // Opens the device (once) and starts the mixer (again after a quiet spell ended it).
  bool Ready() {
    if (failed) return false;
    if (!output) {
      output = OpenOutput();
      if (!output) {
        failed = true;
        DebugLog("sound: no audio device; sounds are silent");
        return false;
      }
      // Ends the mixer and closes the device as the program ends.
      static const struct AtExit {
        ~AtExit() { Sound::CloseAudio(); }
      } atExit;
    }
    if (!mixer.joinable()) {
      paused = false;
      ending = false;
      mixer = std::thread([this] { Mix(); });
    } else if (paused) {
      {
        const std::lock_guard<std::mutex> hold(lock);
        paused = false;
      }
      wake.notify_one();
    }
    return true;
  }

  // The mixer thread: a period of every playing sound at a time, until told to end.
  void Mix() {
    std::vector<float> mix(static_cast<std::size_t>(kPeriodFrames * kOutputChannels));
    std::vector<std::int16_t> out(mix.size());
    bool started = false;
    for (;;) {
      {
        std::unique_lock<std::mutex> hold(lock);
        if (paused && started) {
          output->Stop();
          started = false;
        }
        wake.wait(hold, [this] { return ending || !paused; });
        if (ending) break;
        std::fill(mix.begin(), mix.end(), 0.0f);
        for (Sound* s : sounds)
          if (s->playing_) MixSound(*s, mix.data());
      }
      std::transform(mix.begin(), mix.end(), out.begin(), [](float v) {
        return static_cast<std::int16_t>(std::lround(std::clamp(v, -32768.0f, 32767.0f)));
      });
      if (!started) output->Start();
      started = true;
      output->Write(out.data(), kPeriodFrames);
    }
    if (started) output->Stop();
  }

  // Adds a period of `s` at its gain, resampled linearly, and ends it at its last frame.
  static void MixSound(Sound& s, float* mix) {
    const std::uint64_t step = (static_cast<std::uint64_t>(s.rate_) << kFractionBits) / kOutputRate;
    const std::uint64_t end = s.frames_ << kFractionBits;
    const auto channels = static_cast<std::uint64_t>(s.channels_);
    for (int i = 0; i < kPeriodFrames && s.position_ < end; ++i, s.position_ += step) {
      const std::uint64_t at = s.position_ >> kFractionBits;
      const std::uint64_t next = std::min(at + 1, s.frames_ - 1);
      const float t = static_cast<float>(s.position_ & 0xffffffffULL) * 0x1p-32f;
      for (int c = 0; c < kOutputChannels; ++c) {
        const auto from = std::min(static_cast<std::uint64_t>(c), channels - 1);
        const float a = s.samples_[at * channels + from];
        const float b = s.samples_[next * channels + from];
        mix[i * kOutputChannels + c] += s.gain_ * (a + (b - a) * t);
      }
    }
    if (s.position_ >= end) s.playing_ = false;
  }

  // Checks again after `ms`; needs the event loop, without which the mixer simply stays.
  void CheckQuietAfter(int ms) {
    if (!QCoreApplication::instance()) return;
    if (!quiet) {
      quiet = new QTimer(QCoreApplication::instance());
      quiet->setSingleShot(true);
      QObject::connect(quiet.data(), &QTimer::timeout, [this] { CheckQuiet(); });
    }
    quiet->start(std::max(ms, 0));
  }

  // While something plays, waits for its end; then lets the mixer wait, and after the quiet
  // spell ends it.
  void CheckQuiet() {
    if (!mixer.joinable()) return;
    double longest = -1;
    {
      const std::lock_guard<std::mutex> hold(lock);
      for (const Sound* s : sounds) longest = std::max(longest, s->TimeLeft());
    }
    if (longest >= 0) {
      CheckQuietAfter(static_cast<int>(std::ceil(longest * 1000)) + kMarginMs);
    } else if (!paused) {
      {
        const std::lock_guard<std::mutex> hold(lock);
        paused = true;
      }
      wake.notify_one();
      CheckQuietAfter(closeDelayMs);
    } else {
      EndMixer();
    }
  }

  void EndMixer() {
    if (!mixer.joinable()) return;
    {
      const std::lock_guard<std::mutex> hold(lock);
      ending = true;
    }
    wake.notify_one();
    mixer.join();
    ending = false;
    paused = false;
  }
};

Sound::Sound() = default;

Sound::~Sound() {
  if (samples_.empty()) return;
  Audio& audio = Audio::Get();
  const std::lock_guard<std::mutex> hold(audio.lock);
  audio.sounds.erase(this);
}

double Sound::TimeLeft() const {
  const std::uint64_t end = frames_ << kFractionBits;
  if (!playing_ || position_ >= end) return -1;
  return std::ldexp(static_cast<double>(end - position_), -kFractionBits) / rate_;
}

std::shared_ptr<Sound> Sound::Load(const std::string& path) {
  auto sound = std::make_shared<Sound>();
  Audio& audio = Audio::Get();
  if (!audio.Ready()) return sound;
  SF_INFO info{};
  SNDFILE* file = sf_open(path.c_str(), SFM_READ, &info);
  if (!file) {
    DebugLog("sound: cannot read " + path + "; a silent stand-in plays instead");
    return sound;
  }
  std::vector<std::int16_t> samples;
  if (info.channels >= 1 && info.channels <= 2 && info.frames > 0 && info.samplerate > 0) {
    samples.resize(static_cast<std::size_t>(info.frames) * static_cast<std::size_t>(info.channels));
    const sf_count_t got = sf_readf_short(file, samples.data(), info.frames);
    samples.resize(static_cast<std::size_t>(std::max<sf_count_t>(got, 0)) *
                   static_cast<std::size_t>(info.channels));
    samples.shrink_to_fit();
  }
  sf_close(file);
  if (samples.empty()) {
    DebugLog("sound: " + path + " holds no playable samples; a silent stand-in plays instead");
    return sound;
  }
  sound->channels_ = info.channels;
  sound->rate_ = info.samplerate;
  sound->frames_ = samples.size() / static_cast<std::size_t>(info.channels);
  sound->duration_ = static_cast<double>(sound->frames_) / static_cast<double>(info.samplerate);
  sound->samples_ = std::move(samples);
  {
    const std::lock_guard<std::mutex> hold(audio.lock);
    audio.sounds.insert(sound.get());
  }
  // Loaded but not playing: the quiet spell starts now.
  audio.CheckQuietAfter(0);
  return sound;
}

void Sound::Play() {
  if (samples_.empty()) return;
  Audio& audio = Audio::Get();
  if (!audio.Ready()) return;
  {
    const std::lock_guard<std::mutex> hold(audio.lock);
    position_ = 0;
    playing_ = true;
  }
  audio.CheckQuietAfter(static_cast<int>(std::ceil(duration_ * 1000)) + Audio::kMarginMs);
}

void Sound::Stop() {
  if (samples_.empty()) return;
  Audio& audio = Audio::Get();
  {
    const std::lock_guard<std::mutex> hold(audio.lock);
    playing_ = false;
  }
  audio.CheckQuietAfter(Audio::kMarginMs);
}

bool Sound::IsPlaying() const {
  if (samples_.empty()) return false;
  const std::lock_guard<std::mutex> hold(Audio::Get().lock);
  return playing_;
}

void Sound::SetVolume(int volume) {
  volume_ = std::clamp(volume, 0, 100);
  const float gain = static_cast<float>(volume_) / 100.0f;
  if (samples_.empty()) {
    gain_ = gain;
    return;
  }
  const std::lock_guard<std::mutex> hold(Audio::Get().lock);
  gain_ = gain;
}

double Sound::Gain() const {
  if (samples_.empty()) return 0;
  const std::lock_guard<std::mutex> hold(Audio::Get().lock);
  return gain_;
}

AudioState Sound::State() {
  const Audio& audio = Audio::Get();
  if (!audio.output) return AudioState::Closed;
  if (!audio.mixer.joinable()) return AudioState::Open;
  return audio.paused ? AudioState::Paused : AudioState::Playing;
}

void Sound::SetQuietSpell(int ms) { Audio::Get().closeDelayMs = ms >= 0 ? ms : Audio::kDefaultCloseDelayMs; }

void Sound::CloseAudio() {
  Audio& audio = Audio::Get();
  if (audio.quiet) audio.quiet->stop();
  if (!audio.output) return;
  audio.EndMixer();
  // Every sound becomes a silent stand-in; its members keep working.
  for (Sound* s : audio.sounds) {
    s->samples_ = {};
    s->frames_ = 0;
    s->position_ = 0;
    s->playing_ = false;
  }
  audio.sounds.clear();
  audio.output.reset();
  audio.failed = false;
}

}  // namespace fw
