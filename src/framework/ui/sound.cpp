// Sound playback over OpenAL Soft; files are read with libsndfile.
#include "framework/ui/sound.h"

#include <AL/al.h>
#include <AL/alc.h>
#include <sndfile.h>

#include <algorithm>
#include <vector>

#include "framework/base/runtime.h"

namespace fw {
namespace {

// The one audio device and context, opened at the first sound. Never closed: sounds held by
// the game's caches may outlive any static object.
bool AudioReady() {
  static const bool ready = [] {
    ALCdevice* device = alcOpenDevice(nullptr);
    if (!device) {
      DebugLog("sound: no audio device; sounds are silent");
      return false;
    }
    ALCcontext* context = alcCreateContext(device, nullptr);
    if (!context || !alcMakeContextCurrent(context)) {
      DebugLog("sound: no audio context; sounds are silent");
      return false;
    }
    return true;
  }();
  return ready;
}

}  // namespace

Sound::Sound() = default;

Sound::~Sound() {
  if (source_) {
    alSourceStop(source_);
    alDeleteSources(1, &source_);
  }
  if (buffer_) alDeleteBuffers(1, &buffer_);
}

std::shared_ptr<Sound> Sound::Load(const std::string& path) {
  auto sound = std::make_shared<Sound>();
  if (!AudioReady()) return sound;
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
  alGenSources(1, &sound->source_);
  if (alGetError() != AL_NO_ERROR) {
    DebugLog("sound: OpenAL refused " + path + "; a silent stand-in plays instead");
    if (sound->source_) alDeleteSources(1, &sound->source_);
    if (sound->buffer_) alDeleteBuffers(1, &sound->buffer_);
    sound->source_ = 0;
    sound->buffer_ = 0;
    return sound;
  }
  alSourcei(sound->source_, AL_BUFFER, static_cast<ALint>(sound->buffer_));
  alSourcef(sound->source_, AL_GAIN, 1.0f);
  sound->duration_ = static_cast<double>(samples.size() / static_cast<std::size_t>(info.channels)) /
                     static_cast<double>(info.samplerate);
  return sound;
}

void Sound::Play() {
  if (!source_) return;
  alSourceStop(source_);
  alSourceRewind(source_);
  alSourcePlay(source_);
}

void Sound::Stop() {
  if (source_) alSourceStop(source_);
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
  if (!source_) return 0;
  ALfloat gain = 0;
  alGetSourcef(source_, AL_GAIN, &gain);
  return gain;
}

}  // namespace fw
