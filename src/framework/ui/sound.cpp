// Sound playback over OpenAL Soft; files are read with libsndfile.
//
// The device opens at the first sound and closes at the end of the run. Its context (OpenAL
// Soft 1.19 allocates 8 MB of voices with it, whatever the attributes) and the mixer thread
// live only while sounds play: when the last sound ends the device is paused, and after a quiet
// spell the context is destroyed. The sounds' buffers belong to the device and stay; their
// sources are made again at the next Play.
#include "framework/ui/sound.h"

#include <AL/al.h>
#include <AL/alc.h>
#include <AL/alext.h>
#include <AL/efx.h>
#include <sndfile.h>

#include <QCoreApplication>
#include <QPointer>
#include <QTimer>
#include <algorithm>
#include <cmath>
#include <set>
#include <vector>

#include "framework/base/runtime.h"

#ifdef __GLIBC__
#include <malloc.h>
#endif

namespace fw {

// The one audio device, its context while sounds play, and every sound with a buffer.
struct Sound::Audio {
  ALCdevice* device = nullptr;
  ALCcontext* context = nullptr;
  bool failed = false;  // no device or no context: every sound is silent
  bool paused = false;  // the device is paused by us while nothing plays
  LPALCDEVICEPAUSESOFT pause = nullptr;
  LPALCDEVICERESUMESOFT resume = nullptr;
  int closeDelayMs = kDefaultCloseDelayMs;
  std::set<Sound*> sounds;
  std::vector<ALuint> orphans;  // buffers of sounds destroyed while no context was open
  QPointer<QTimer> quiet;

  static constexpr int kDefaultCloseDelayMs = 2000;
  // Time left after a sound's end before the check, so that the source has stopped.
  static constexpr int kMarginMs = 50;

  static Audio& Get() {
    // Never destroyed: sounds held by static caches may be destroyed after any static object.
    static Audio* audio = new Audio;
    return *audio;
  }

  // Opens the device (once) and the context (again after a quiet spell closed it).
  bool Ready() {
    if (failed) return false;
    if (!device) {
      device = alcOpenDevice(nullptr);
      if (!device) {
        failed = true;
        DebugLog("sound: no audio device; sounds are silent");
        return false;
      }
      if (alcIsExtensionPresent(device, "ALC_SOFT_pause_device")) {
        pause = reinterpret_cast<LPALCDEVICEPAUSESOFT>(alcGetProcAddress(device, "alcDevicePauseSOFT"));
        resume = reinterpret_cast<LPALCDEVICERESUMESOFT>(alcGetProcAddress(device, "alcDeviceResumeSOFT"));
      }
      // Closes the device as the program ends, before the library's own clean-up complains.
      static const struct AtExit {
        ~AtExit() { Sound::CloseAudio(); }
      } atExit;
    }
    if (!context) {
      // The game uses no effects: no auxiliary sends keeps each voice smaller.
      const ALCint attributes[] = {ALC_MAX_AUXILIARY_SENDS, 0, 0};
      context = alcCreateContext(device, attributes);
      if (!context || !alcMakeContextCurrent(context)) {
        if (context) alcDestroyContext(context);
        context = nullptr;
        failed = true;
        DebugLog("sound: no audio context; sounds are silent");
        return false;
      }
      if (!orphans.empty()) alDeleteBuffers(static_cast<ALsizei>(orphans.size()), orphans.data());
      orphans.clear();
    }
    // A paused device stays paused across contexts until resumed.
    if (paused && resume) resume(device);
    paused = false;
    return true;
  }

  // Checks again after `ms`; needs the event loop, without which the context simply stays.
  void CheckQuietAfter(int ms) {
    if (!QCoreApplication::instance()) return;
    if (!quiet) {
      quiet = new QTimer(QCoreApplication::instance());
      quiet->setSingleShot(true);
      QObject::connect(quiet.data(), &QTimer::timeout, [this] { CheckQuiet(); });
    }
    quiet->start(std::max(ms, 0));
  }

  // While something plays, waits for its end; then pauses the device, and after the quiet
  // spell closes the context.
  void CheckQuiet() {
    if (!context) return;
    double longest = -1;
    for (const Sound* s : sounds) {
      if (!s->IsPlaying()) continue;
      ALfloat at = 0;
      alGetSourcef(s->source_, AL_SEC_OFFSET, &at);
      longest = std::max(longest, s->duration_ - static_cast<double>(at));
    }
    if (longest >= 0) {
      CheckQuietAfter(static_cast<int>(std::ceil(longest * 1000)) + kMarginMs);
    } else if (!paused) {
      if (pause) pause(device);
      paused = true;
      CheckQuietAfter(closeDelayMs);
    } else {
      CloseContext();
    }
  }

  void CloseContext() {
    if (!context) return;
    for (Sound* s : sounds) s->DeleteSource();
    alcMakeContextCurrent(nullptr);
    alcDestroyContext(context);
    context = nullptr;
#ifdef __GLIBC__
    // The voices were one large block; give its pages back rather than keep them for reuse.
    malloc_trim(0);
#endif
  }
};

Sound::Sound() = default;

Sound::~Sound() {
  if (!buffer_) return;
  Audio& audio = Audio::Get();
  audio.sounds.erase(this);
  DeleteSource();
  // Buffers belong to the device, but deleting one needs a current context.
  if (audio.context)
    alDeleteBuffers(1, &buffer_);
  else if (audio.device)
    audio.orphans.push_back(buffer_);
}

void Sound::DeleteSource() {
  if (!source_) return;
  alSourceStop(source_);
  alDeleteSources(1, &source_);
  source_ = 0;
}

bool Sound::MakeSource() {
  if (source_) return true;
  alGetError();
  alGenSources(1, &source_);
  if (alGetError() != AL_NO_ERROR) {
    source_ = 0;
    return false;
  }
  alSourcei(source_, AL_BUFFER, static_cast<ALint>(buffer_));
  alSourcef(source_, AL_GAIN, static_cast<float>(volume_) / 100.0f);
  return true;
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
  std::vector<short> samples;
  if (info.channels >= 1 && info.channels <= 2 && info.frames > 0 && info.samplerate > 0) {
    samples.resize(static_cast<std::size_t>(info.frames) * static_cast<std::size_t>(info.channels));
    const sf_count_t got = sf_readf_short(file, samples.data(), info.frames);
    samples.resize(static_cast<std::size_t>(std::max<sf_count_t>(got, 0)) *
                   static_cast<std::size_t>(info.channels));
  }
  sf_close(file);
  if (samples.empty()) {
    DebugLog("sound: " + path + " holds no playable samples; a silent stand-in plays instead");
    return sound;
  }
  alGetError();
  alGenBuffers(1, &sound->buffer_);
  alBufferData(sound->buffer_, info.channels == 2 ? AL_FORMAT_STEREO16 : AL_FORMAT_MONO16, samples.data(),
               static_cast<ALsizei>(samples.size() * sizeof(short)), info.samplerate);
  if (alGetError() != AL_NO_ERROR || !sound->MakeSource()) {
    DebugLog("sound: OpenAL refused " + path + "; a silent stand-in plays instead");
    sound->DeleteSource();
    if (sound->buffer_) alDeleteBuffers(1, &sound->buffer_);
    sound->buffer_ = 0;
    return sound;
  }
  audio.sounds.insert(sound.get());
  sound->duration_ = static_cast<double>(samples.size() / static_cast<std::size_t>(info.channels)) /
                     static_cast<double>(info.samplerate);
  // Loaded but not playing: the quiet spell starts now.
  audio.CheckQuietAfter(0);
  return sound;
}

void Sound::Play() {
  if (!buffer_) return;
  Audio& audio = Audio::Get();
  if (!audio.Ready() || !MakeSource()) return;
  alSourceStop(source_);
  alSourceRewind(source_);
  alSourcePlay(source_);
  audio.CheckQuietAfter(static_cast<int>(std::ceil(duration_ * 1000)) + Audio::kMarginMs);
}

void Sound::Stop() {
  if (!source_) return;
  alSourceStop(source_);
  Audio::Get().CheckQuietAfter(Audio::kMarginMs);
}

bool Sound::IsPlaying() const {
  if (!source_) return false;
  ALint state = AL_STOPPED;
  alGetSourcei(source_, AL_SOURCE_STATE, &state);
  return state == AL_PLAYING;
}

void Sound::SetVolume(int volume) {
  volume_ = std::clamp(volume, 0, 100);
  if (source_) alSourcef(source_, AL_GAIN, static_cast<float>(volume_) / 100.0f);
}

double Sound::Gain() const {
  if (!buffer_) return 0;
  // Between quiet spells the source is made again with this gain.
  if (!source_) return static_cast<float>(volume_) / 100.0f;
  ALfloat gain = 0;
  alGetSourcef(source_, AL_GAIN, &gain);
  return gain;
}

AudioState Sound::State() {
  const Audio& audio = Audio::Get();
  if (!audio.device) return AudioState::Closed;
  if (!audio.context) return AudioState::Open;
  return audio.paused ? AudioState::Paused : AudioState::Playing;
}

void Sound::SetQuietSpell(int ms) { Audio::Get().closeDelayMs = ms >= 0 ? ms : Audio::kDefaultCloseDelayMs; }

void Sound::CloseAudio() {
  Audio& audio = Audio::Get();
  if (audio.quiet) audio.quiet->stop();
  if (!audio.device) return;
  // Every sound becomes a silent stand-in; its members keep working. Without a context the
  // device releases the buffers as it closes.
  for (Sound* s : audio.sounds) {
    if (audio.context) {
      s->DeleteSource();
      alDeleteBuffers(1, &s->buffer_);
    }
    s->buffer_ = 0;
  }
  audio.sounds.clear();
  audio.orphans.clear();
  audio.CloseContext();
  alcCloseDevice(audio.device);
  audio.device = nullptr;
  audio.failed = false;
  audio.pause = nullptr;
  audio.resume = nullptr;
}

}  // namespace fw
