// Sound playback: files read with libsndfile, mixed by a thread of ours and written to ALSA's
// default device. ZW_AUDIO_OUTPUT=null gives a silent device that keeps time instead (for
// machines without sound hardware, as in the tests); ZW_AUDIO_OUTPUT=none gives no device.
//
// The mixer thread runs only while sounds play and for a quiet spell after them; it opens the
// device at its start and closes it at its end, so that the game's stream exists only around its
// sounds. No call of the GUI thread waits on the device: the mixer makes every device call out of
// the audio lock, writes without blocking, and is waited for at most half a second at the end of
// the run. A device that fails or takes nothing is closed, the sounds go on in silence, and a Play
// a few seconds later tries the device again. (OpenAL Soft, used before, allocated 7.4 MB of
// voices with its context; the mixer here needs a few kilobytes.)
#include "framework/ui/sound.h"

#include <alsa/asoundlib.h>
#include <pthread.h>
#include <sndfile.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <cmath>
#include <condition_variable>
#include <cstdlib>
#include <filesystem>
#include <mutex>
#include <new>
#include <set>
#include <thread>

#include "framework/base/runtime.h"
#include "framework/ui/audio_device.h"

namespace fw {

namespace {

using Clock = std::chrono::steady_clock;
using std::chrono::milliseconds;

constexpr int kRate = AudioDevice::kRate;
constexpr int kChannels = AudioDevice::kChannels;
constexpr int kPeriodFrames = 512;             // one mix, about 12 ms
constexpr unsigned int kLatencyUs = 60000;     // what the device holds ahead
constexpr int kFractionBits = 32;              // of a sound's position
constexpr auto kBusyWait = milliseconds(500);  // for a device another program holds
constexpr int kWaitSliceMs = 100;              // between looks at the end of the run
constexpr auto kStall = milliseconds(3000);    // without room: the device has gone
constexpr auto kExitWait = milliseconds(500);
constexpr int kDefaultQuietMs = 2000;
constexpr int kDefaultRetryMs = 3000;

// What a sound may hold: a minute at a rate the mixer can step through.
constexpr int kMaxSeconds = 60;
constexpr int kMinFileRate = 4000;
constexpr int kMaxFileRate = 192000;
constexpr sf_count_t kChunkFrames = 16384;

// Keeps time and plays nothing: takes a period once the previous one would have been played.
class NullDevice : public AudioDevice {
 public:
  long Write(const std::int16_t*, int count) override {
    const auto now = Clock::now();
    if (now < next_) return -EAGAIN;
    next_ = std::max(next_, now) + std::chrono::microseconds(1000000LL * count / kRate);
    return count;
  }
  int Wait(int ms) override {
    const auto until = std::min(next_, Clock::now() + milliseconds(ms));
    std::this_thread::sleep_until(until);
    return Clock::now() >= next_ ? 1 : 0;
  }
  int Recover(int) override { return 0; }
  void Prepare() override { next_ = Clock::now(); }
  void Drop() override {}

 private:
  Clock::time_point next_ = Clock::now();
};

// ALSA prints its own errors on stderr; ours are the log lines of a missing or failed device.
void IgnoreAlsaError(const char*, int, const char*, int, const char*, ...) {}

class AlsaDevice : public AudioDevice {
 public:
  static std::unique_ptr<AudioDevice> Open() {
    snd_lib_error_set_handler(IgnoreAlsaError);
    snd_pcm_t* pcm = nullptr;
    const auto until = Clock::now() + kBusyWait;
    int r;
    while ((r = snd_pcm_open(&pcm, "default", SND_PCM_STREAM_PLAYBACK, SND_PCM_NONBLOCK)) == -EBUSY ||
           r == -EAGAIN) {
      if (Clock::now() >= until) return nullptr;
      std::this_thread::sleep_for(milliseconds(20));
    }
    if (r < 0) return nullptr;
    // Playback starts with the first period, and a wait ends once a period fits: the defaults
    // (whole periods of the device's own size) may never be reached by writes of ours that do
    // not block, and a stream that never starts never has room.
    snd_pcm_sw_params_t* sw = nullptr;
    snd_pcm_sw_params_alloca(&sw);
    if (snd_pcm_set_params(pcm, SND_PCM_FORMAT_S16, SND_PCM_ACCESS_RW_INTERLEAVED, kChannels, kRate, 1,
                           kLatencyUs) < 0 ||
        snd_pcm_sw_params_current(pcm, sw) < 0 ||
        snd_pcm_sw_params_set_start_threshold(pcm, sw, kPeriodFrames) < 0 ||
        snd_pcm_sw_params_set_avail_min(pcm, sw, kPeriodFrames) < 0 || snd_pcm_sw_params(pcm, sw) < 0) {
      snd_pcm_close(pcm);
      return nullptr;
    }
    return std::unique_ptr<AudioDevice>(new AlsaDevice(pcm));
  }
  ~AlsaDevice() override { snd_pcm_close(pcm_); }

  // Writes what fits: asked for more than there is room for, ALSA takes nothing, and a stream
  // that must be full to start (PulseAudio's) would wait for ever for its last few frames.
  long Write(const std::int16_t* frames, int count) override {
    const snd_pcm_sframes_t room = snd_pcm_avail_update(pcm_);
    if (room < 0) return room;
    if (room == 0) return -EAGAIN;
    return snd_pcm_writei(pcm_, frames,
                          static_cast<snd_pcm_uframes_t>(std::min<snd_pcm_sframes_t>(count, room)));
  }
  int Wait(int ms) override { return snd_pcm_wait(pcm_, ms); }
  int Recover(int error) override { return snd_pcm_recover(pcm_, error, 1); }
  void Prepare() override { snd_pcm_prepare(pcm_); }
  void Drop() override { snd_pcm_drop(pcm_); }

 private:
  explicit AlsaDevice(snd_pcm_t* pcm) : pcm_(pcm) {}
  snd_pcm_t* pcm_;
};

// The opener a test installed, if any.
std::mutex g_openerLock;
AudioDeviceOpener g_opener;

std::unique_ptr<AudioDevice> OpenChosenDevice() {
  const char* chosen = std::getenv("ZW_AUDIO_OUTPUT");
  const std::string name = chosen ? chosen : "";
  if (name == "none") return nullptr;
  if (name == "null") return OpenNullDevice();
  return OpenAlsaDevice();
}

// Runs `f` with the lock released: device calls may take their time.
template <class F>
void Unlocked(std::unique_lock<std::mutex>& hold, F f) {
  hold.unlock();
  f();
  hold.lock();
}

// Bytes a sample takes in a file whose size bounds its frames; 0 for compressed formats.
int BytesPerSample(int format) {
  if ((format & SF_FORMAT_TYPEMASK) == SF_FORMAT_FLAC) return 0;
  switch (format & SF_FORMAT_SUBMASK) {
    case SF_FORMAT_PCM_S8:
    case SF_FORMAT_PCM_U8:
    case SF_FORMAT_ULAW:
    case SF_FORMAT_ALAW:
      return 1;
    case SF_FORMAT_PCM_16:
      return 2;
    case SF_FORMAT_PCM_24:
      return 3;
    case SF_FORMAT_PCM_32:
    case SF_FORMAT_FLOAT:
      return 4;
    case SF_FORMAT_DOUBLE:
      return 8;
    default:
      return 0;
  }
}

}  // namespace

std::unique_ptr<AudioDevice> OpenAlsaDevice() { return AlsaDevice::Open(); }
std::unique_ptr<AudioDevice> OpenNullDevice() { return std::make_unique<NullDevice>(); }

void SetAudioDeviceOpener(AudioDeviceOpener opener) {
  const std::lock_guard<std::mutex> hold(g_openerLock);
  g_opener = std::move(opener);
}

// Every sound with samples, and the mixer thread while sounds play.
struct Sound::Audio {
  std::mutex lock;
  std::condition_variable wake;   // the mixer waits on it for a sound or its end
  std::condition_variable ended;  // a mixer thread has ended
  std::set<Sound*> sounds;
  int quietMs = kDefaultQuietMs;
  int retryMs = kDefaultRetryMs;
  bool running = false;  // the current mixer has not ended
  bool idle = false;     // the current mixer waits with the device stopped: nothing plays
  int live = 0;          // mixer threads, one left to end by itself included
  // The current mixer ends when `ending` is set; one whose generation has passed was left.
  std::atomic<bool> ending = false;
  std::atomic<std::uint64_t> generation = 0;
  Clock::time_point retryAt{};   // no device is tried before
  Clock::time_point lastPlay{};  // of any sound
  bool reported = false;         // the missing or failed device has its log line
  std::thread mixer;             // the current or last mixer; the GUI thread's only

  static Audio& Get() {
    // Never destroyed: sounds held by static caches may be destroyed after any static object,
    // and a mixer left at the end of the run may still use it.
    static Audio* audio = new Audio;
    return *audio;
  }

  bool Over(std::uint64_t mine) const { return ending || generation != mine; }

  bool AnyPlaying() const {
    return std::any_of(sounds.begin(), sounds.end(), [](const Sound* s) { return s->playing_; });
  }

  // Starts a mixer; the caller has marked it running.
  void Start() {
    // One that ended by itself after its quiet spell is joined at once.
    if (mixer.joinable()) mixer.join();
    const std::uint64_t mine = generation;
    mixer = std::thread([this, mine] { Mix(mine); });
    // Ends the mixer and closes the device as the program ends.
    static const struct AtExit {
      ~AtExit() { Sound::CloseAudio(); }
    } atExit;
  }

  void Mix(std::uint64_t mine) {
    pthread_setname_np(pthread_self(), "zw sound");
    try {
      Run(mine);
    } catch (...) {
      DebugLog("sound: the mixer failed; sounds are silent");
    }
    const std::lock_guard<std::mutex> hold(lock);
    --live;
    if (generation == mine) running = false;
    ended.notify_all();
  }

  // The mixer: a period of every playing sound at a time, until nothing has played for the
  // quiet spell or it is told to end. The device is opened here and closed at the end.
  void Run(std::uint64_t mine) {
    std::unique_ptr<AudioDevice> device;
    bool silent = false;   // `device` stands in for a missing or lost one
    bool started = false;  // prepared and written since the last drop
    std::vector<float> mix(static_cast<std::size_t>(kPeriodFrames * kChannels));
    std::vector<std::int16_t> out(mix.size());
    std::unique_lock<std::mutex> hold(lock);
    while (!Over(mine)) {
      if (!AnyPlaying()) {
        idle = true;
        if (started) {
          started = false;
          Unlocked(hold, [&] { device->Drop(); });
          continue;
        }
        // The spell counts from here; a change of its length applies at once.
        const auto quietSince = Clock::now();
        while (!Over(mine) && !AnyPlaying() && Clock::now() < quietSince + milliseconds(quietMs))
          wake.wait_until(hold, quietSince + milliseconds(quietMs));
        if (!Over(mine) && !AnyPlaying()) {
          // The quiet spell has passed: the device closes, and the mixer ends unless a sound
          // came meanwhile.
          Unlocked(hold, [&] { device.reset(); });
          silent = false;
          if (!AnyPlaying()) break;
        }
        continue;
      }
      idle = false;
      if (!device || (silent && lastPlay >= retryAt)) {
        Open(hold, device, silent, mine);
        started = false;
        continue;
      }
      std::fill(mix.begin(), mix.end(), 0.0f);
      for (Sound* s : sounds)
        if (s->playing_) MixSound(*s, mix.data());
      std::transform(mix.begin(), mix.end(), out.begin(), [](float v) {
        return static_cast<std::int16_t>(std::lround(std::clamp(v, -32768.0f, 32767.0f)));
      });
      const bool prepare = !started;
      started = true;
      bool written = true;
      Unlocked(hold, [&] {
        if (prepare) device->Prepare();
        written = WritePeriod(*device, out.data(), mine);
      });
      if (!written && !Over(mine)) {
        // A device that went away: playback goes on in silence, in time.
        GoSilent("sound: the audio device failed; sounds are silent");
        Unlocked(hold, [&] { device.reset(); });
        device = OpenNullDevice();
        silent = true;
        started = false;
      }
    }
    Unlocked(hold, [&] { device.reset(); });
  }

  // Marks the device missing or lost: said once until a device opens, tried again after the
  // retry delay.
  void GoSilent(const char* why) {
    if (!reported) DebugLog(why);
    reported = true;
    retryAt = Clock::now() + milliseconds(retryMs);
  }

  // Opens the device, or a silent stand-in when it cannot be had or is not to be tried yet.
  void Open(std::unique_lock<std::mutex>& hold, std::unique_ptr<AudioDevice>& device, bool& silent,
            std::uint64_t mine) {
    std::unique_ptr<AudioDevice> opened;
    if (Clock::now() >= retryAt) {
      Unlocked(hold, [&] {
        device.reset();
        AudioDeviceOpener open;
        {
          const std::lock_guard<std::mutex> chosen(g_openerLock);
          open = g_opener ? g_opener : AudioDeviceOpener(OpenChosenDevice);
        }
        try {
          opened = open();
        } catch (...) {
          opened = nullptr;
        }
      });
      if (Over(mine)) {
        device = std::move(opened);
        return;
      }
      if (!opened) GoSilent("sound: no audio device; sounds are silent");
    }
    silent = !opened;
    if (opened) reported = false;
    device = opened ? std::move(opened) : OpenNullDevice();
  }

  // Writes a period, waiting for room in slices so that the end of the run is seen. False when
  // the device has gone: a write fails again right after a recovery, takes nothing, or finds no
  // room for a long time.
  bool WritePeriod(AudioDevice& device, const std::int16_t* frames, std::uint64_t mine) const {
    int count = kPeriodFrames;
    bool recovered = false;
    auto stallAt = Clock::now() + kStall;
    while (count > 0 && !Over(mine)) {
      long n = device.Write(frames, count);
      if (n == -EAGAIN) {
        if (Clock::now() >= stallAt) return false;
        const int w = device.Wait(kWaitSliceMs);
        if (w >= 0) continue;
        n = w;
      }
      if (n < 0) {
        if (recovered || device.Recover(static_cast<int>(n)) < 0) return false;
        recovered = true;
        continue;
      }
      if (n == 0 || n > count) return false;
      frames += n * kChannels;
      count -= static_cast<int>(n);
      recovered = false;
      stallAt = Clock::now() + kStall;
    }
    return true;
  }

  // Adds a period of `s` at its gain, resampled linearly, and ends it at its last frame.
  static void MixSound(Sound& s, float* mix) {
    const std::uint64_t step = (static_cast<std::uint64_t>(s.rate_) << kFractionBits) / kRate;
    const std::uint64_t end = s.frames_ << kFractionBits;
    const auto channels = static_cast<std::uint64_t>(s.channels_);
    for (int i = 0; i < kPeriodFrames && s.position_ < end; ++i, s.position_ += step) {
      const std::uint64_t at = s.position_ >> kFractionBits;
      const std::uint64_t next = std::min(at + 1, s.frames_ - 1);
      const float t = static_cast<float>(s.position_ & 0xffffffffULL) * 0x1p-32f;
      for (int c = 0; c < kChannels; ++c) {
        const auto from = std::min(static_cast<std::uint64_t>(c), channels - 1);
        const float a = s.samples_[at * channels + from];
        const float b = s.samples_[next * channels + from];
        mix[i * kChannels + c] += s.gain_ * (a + (b - a) * t);
      }
    }
    if (s.position_ >= end) s.playing_ = false;
  }
};

namespace {

// Reads the samples of `path` into `samples`, in chunks and no more than the file can hold;
// says what is wrong with it, or nothing.
std::string Decode(const std::string& path, std::vector<std::int16_t>& samples, SF_INFO& info) {
  SNDFILE* file = sf_open(path.c_str(), SFM_READ, &info);
  if (!file) return "cannot be read";
  struct Closer {
    SNDFILE* f;
    ~Closer() { sf_close(f); }
  } closer{file};
  if (info.channels < 1 || info.channels > 2 || info.samplerate < kMinFileRate ||
      info.samplerate > kMaxFileRate)
    return "holds no playable samples";
  sf_count_t limit = std::min<sf_count_t>(info.frames, sf_count_t{kMaxSeconds} * info.samplerate);
  if (const int width = BytesPerSample(info.format)) {
    std::error_code ec;
    const auto size = std::filesystem::file_size(path, ec);
    if (ec) return "cannot be read";
    limit = std::min<sf_count_t>(
        limit, static_cast<sf_count_t>(size / static_cast<std::uintmax_t>(width * info.channels)));
    samples.reserve(static_cast<std::size_t>(std::max<sf_count_t>(limit, 0) * info.channels));
  }
  sf_count_t frames = 0;
  while (frames < limit) {
    const sf_count_t want = std::min(kChunkFrames, limit - frames);
    samples.resize(static_cast<std::size_t>((frames + want) * info.channels));
    const sf_count_t got = sf_readf_short(file, samples.data() + frames * info.channels, want);
    frames += std::max<sf_count_t>(got, 0);
    if (got < want) break;
  }
  samples.resize(static_cast<std::size_t>(frames * info.channels));
  if (sf_error(file) != SF_ERR_NO_ERROR) return "is damaged";
  if (frames == 0) return "holds no playable samples";
  if (frames == sf_count_t{kMaxSeconds} * info.samplerate && frames < info.frames)
    DebugLog("sound: " + path + " is longer than a minute; its first minute plays");
  return {};
}

}  // namespace

Sound::Sound() = default;

Sound::~Sound() {
  if (samples_.empty()) return;
  Audio& audio = Audio::Get();
  const std::lock_guard<std::mutex> hold(audio.lock);
  audio.sounds.erase(this);
}

std::shared_ptr<Sound> Sound::Load(const std::string& path) {
  auto sound = std::make_shared<Sound>();
  std::vector<std::int16_t> samples;
  SF_INFO info{};
  std::string wrong;
  try {
    wrong = Decode(path, samples, info);
  } catch (const std::bad_alloc&) {
    wrong = "is too large";
  }
  if (!wrong.empty()) {
    DebugLog("sound: " + path + " " + wrong + "; a silent stand-in plays instead");
    return sound;
  }
  samples.shrink_to_fit();
  sound->channels_ = info.channels;
  sound->rate_ = info.samplerate;
  sound->frames_ = samples.size() / static_cast<std::size_t>(info.channels);
  sound->duration_ = static_cast<double>(sound->frames_) / static_cast<double>(info.samplerate);
  sound->samples_ = std::move(samples);
  Audio& audio = Audio::Get();
  const std::lock_guard<std::mutex> hold(audio.lock);
  audio.sounds.insert(sound.get());
  return sound;
}

void Sound::Play() {
  if (samples_.empty()) return;
  Audio& audio = Audio::Get();
  bool start = false;
  {
    const std::lock_guard<std::mutex> hold(audio.lock);
    position_ = 0;
    playing_ = true;
    audio.lastPlay = Clock::now();
    audio.idle = false;
    if (!audio.running) {
      audio.running = true;
      ++audio.live;
      start = true;
    }
  }
  if (start)
    audio.Start();
  else
    audio.wake.notify_all();
}

void Sound::Stop() {
  if (samples_.empty()) return;
  const std::lock_guard<std::mutex> hold(Audio::Get().lock);
  playing_ = false;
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
  Audio& audio = Audio::Get();
  const std::lock_guard<std::mutex> hold(audio.lock);
  if (!audio.running) return AudioState::Closed;
  return audio.idle ? AudioState::Paused : AudioState::Playing;
}

void Sound::SetQuietSpell(int ms) {
  Audio& audio = Audio::Get();
  const std::lock_guard<std::mutex> hold(audio.lock);
  audio.quietMs = ms >= 0 ? ms : kDefaultQuietMs;
  audio.wake.notify_all();
}

void Sound::SetRetryDelay(int ms) {
  Audio& audio = Audio::Get();
  const std::lock_guard<std::mutex> hold(audio.lock);
  audio.retryMs = ms >= 0 ? ms : kDefaultRetryMs;
  audio.retryAt = {};
}

void Sound::CloseAudio() {
  Audio& audio = Audio::Get();
  std::unique_lock<std::mutex> hold(audio.lock);
  if (audio.running) {
    audio.ending = true;
    audio.wake.notify_all();
    const bool ended = audio.ended.wait_for(hold, kExitWait, [&] { return !audio.running; });
    if (!ended) {
      // Held by a device that does not answer: the mixer ends by itself if it ever returns.
      DebugLog("sound: the audio device does not answer; the mixer is left behind");
      ++audio.generation;
      audio.running = false;
    }
    audio.ending = false;
    Unlocked(hold, [&] {
      if (ended)
        audio.mixer.join();
      else
        audio.mixer.detach();
    });
  } else if (audio.mixer.joinable()) {
    // One that ended by itself after its quiet spell.
    Unlocked(hold, [&] { audio.mixer.join(); });
  }
  // Every sound becomes a silent stand-in; its members keep working.
  for (Sound* s : audio.sounds) {
    s->samples_ = {};
    s->frames_ = 0;
    s->position_ = 0;
    s->playing_ = false;
  }
  audio.sounds.clear();
  audio.idle = false;
  audio.retryAt = {};
  audio.reported = false;
}

bool Sound::MixerEnded(int ms) {
  Audio& audio = Audio::Get();
  std::unique_lock<std::mutex> hold(audio.lock);
  if (!audio.ended.wait_for(hold, milliseconds(ms), [&] { return audio.live == 0; })) return false;
  Unlocked(hold, [&] {
    if (audio.mixer.joinable()) audio.mixer.join();
  });
  return true;
}

}  // namespace fw
