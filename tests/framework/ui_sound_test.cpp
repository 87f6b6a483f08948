// Tests of sounds on the null audio output (ZW_AUDIO_OUTPUT=null) and of the silent stand-in.
#include <gtest/gtest.h>
#include <sndfile.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <QThread>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <vector>

#include <sys/resource.h>

#include <fstream>
#include <string>

#include "framework/ui/sound.h"
#include "support/sound_files.h"

namespace {

std::string WriteTone(const QTemporaryDir& dir, double seconds, int channels = 1, int rate = 22050) {
  const std::string path = dir.filePath("tone.wav").toStdString();
  SF_INFO info{};
  info.samplerate = rate;
  info.channels = channels;
  info.format = SF_FORMAT_WAV | SF_FORMAT_PCM_16;
  SNDFILE* f = sf_open(path.c_str(), SFM_WRITE, &info);
  std::vector<short> s(static_cast<std::size_t>(seconds * rate) * static_cast<std::size_t>(channels));
  for (std::size_t i = 0; i < s.size(); ++i) s[i] = static_cast<short>(8000 * std::sin(i * 0.125));
  sf_writef_short(f, s.data(), static_cast<sf_count_t>(s.size() / static_cast<std::size_t>(channels)));
  sf_close(f);
  return path;
}

TEST(Sound, PlaysToItsEndWithItsGain) {
  QTemporaryDir dir;
  auto sound = fw::Sound::Load(WriteTone(dir, 0.2));
  ASSERT_FALSE(sound->IsSilent()) << "needs the null audio output";
  EXPECT_NEAR(sound->Duration(), 0.2, 0.001);
  sound->SetVolume(25);
  EXPECT_EQ(sound->Volume(), 25);
  EXPECT_FLOAT_EQ(sound->Gain(), 0.25);
  sound->SetVolume(150);
  EXPECT_EQ(sound->Volume(), 100);
  sound->SetVolume(40);
  sound->Play();
  EXPECT_TRUE(sound->IsPlaying());
  sound->Play();  // restarts
  EXPECT_TRUE(sound->IsPlaying());
  QElapsedTimer clock;
  clock.start();
  while (sound->IsPlaying() && clock.elapsed() < 3000) QThread::msleep(5);
  EXPECT_FALSE(sound->IsPlaying());
  EXPECT_FLOAT_EQ(sound->Gain(), 0.4);
  sound->Play();
  sound->Stop();
  EXPECT_FALSE(sound->IsPlaying());
}

// Regression: an output that does not keep time (ALSA's "null" device) ends every sound at once.
TEST(Sound, TheNullOutputPlaysAStereoSoundForItsLength) {
  QTemporaryDir dir;
  auto sound = fw::Sound::Load(WriteTone(dir, 0.4, 2, 44100));
  ASSERT_FALSE(sound->IsSilent()) << "needs the null audio output";
  EXPECT_NEAR(sound->Duration(), 0.4, 0.001);
  QElapsedTimer clock;
  clock.start();
  sound->Play();
  // Playback cannot run ahead of the clock (the device's pace is tested with a device of the
  // test's own): the sound lasts its length.
  while (sound->IsPlaying() && clock.elapsed() < 3000) QThread::msleep(5);
  EXPECT_FALSE(sound->IsPlaying());
  EXPECT_GE(clock.elapsed(), 350);
}

TEST(Sound, UnreadableFileGivesASilentStandInWhoseMembersWork) {
  auto sound = fw::Sound::Load("/nonexistent/none.wav");
  ASSERT_NE(sound, nullptr);
  EXPECT_TRUE(sound->IsSilent());
  sound->SetVolume(30);
  EXPECT_EQ(sound->Volume(), 30);
  sound->Play();
  EXPECT_FALSE(sound->IsPlaying());
  sound->Stop();
}

// A FLAC file of a stream header alone, claiming `frames` stereo frames at 44,100 Hz: 42 bytes.
std::string FlacHeaderOnly(std::uint64_t frames) {
  std::string b = "fLaC";
  b += std::string("\x80\x00\x00\x22", 4);  // the last block: stream info, 34 bytes
  b += std::string("\x10\x00\x10\x00", 4);  // block sizes
  b += std::string(6, '\0');                // frame sizes unknown
  const std::uint64_t v =
      (44100ULL << 44) | (1ULL << 41) | (15ULL << 36) | frames;  // rate, 2 channels, 16 bits
  for (int i = 7; i >= 0; --i) b += static_cast<char>((v >> (8 * i)) & 0xff);
  b += std::string(16, '\0');  // MD5
  return b;
}

long PeakKilobytes() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  return usage.ru_maxrss;
}

// Regression: a 42-byte file whose header claimed 2^36 - 1 frames made Load allocate them
// (out of memory: no window, a process left listening), one claiming 500 M frames took 1 GB,
// and every Load started a mixer that never ended when the file did not decode.
TEST(Sound, ADamagedFileGivesTheStandInWithoutTakingItsHeaderAtItsWord) {
  QTemporaryDir dir;
  auto wav = [&](int channels, int rate, int frames) {
    const std::string path = dir.filePath("w.wav").toStdString();
    zwtest::WriteWav(path, channels, rate, frames,
                     [](int f, int) { return static_cast<std::int16_t>(f % 500); });
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
  };
  struct Case {
    const char* name;
    std::string bytes;
    double duration;  // 0: the stand-in
  };
  const Case cases[] = {
      {"a FLAC header claiming 2^36 - 1 frames", FlacHeaderOnly((1ULL << 36) - 1), 0},
      {"a FLAC header claiming 500 M frames", FlacHeaderOnly(500000000), 0},
      {"an empty file", "", 0},
      {"text", "not a sound at all\n", 0},
      {"a WAV cut inside its header", wav(1, 22050, 100).substr(0, 30), 0},
      {"a WAV of three channels", wav(3, 22050, 100), 0},
      {"a WAV at 1,000 Hz", wav(1, 1000, 100), 0},
      {"a WAV of 61 s plays its first minute", wav(1, 4000, 61 * 4000), 60},
  };
  // From a quiet start: no mixer left by an earlier test.
  fw::Sound::CloseAudio();
  ASSERT_TRUE(fw::Sound::MixerEnded(5000));
  const long before = PeakKilobytes();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string path = dir.filePath("damaged.wav").toStdString();
    std::ofstream(path, std::ios::binary) << c.bytes;
    auto sound = fw::Sound::Load(path);
    ASSERT_NE(sound, nullptr);
    EXPECT_EQ(sound->IsSilent(), c.duration == 0);
    EXPECT_DOUBLE_EQ(sound->Duration(), c.duration);
  }
  EXPECT_LT(PeakKilobytes() - before, 64 * 1024);
  // Loading opens no device and starts no mixer.
  EXPECT_EQ(fw::Sound::State(), fw::AudioState::Closed);
  EXPECT_FALSE(zwtest::ThreadRuns(zwtest::kMixerThread));
}

// Runs the event loop (the audio device's quiet checks run there) until `done` holds or the
// sound's own time has long passed.
template <class F>
bool WaitFor(F done, int ms = 3000) {
  QElapsedTimer clock;
  clock.start();
  while (!done() && clock.elapsed() < ms) QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
  return done();
}

class QuietSound : public ::testing::Test {
 protected:
  void TearDown() override { fw::Sound::SetQuietSpell(-1); }
  QTemporaryDir dir_;
};

TEST_F(QuietSound, DevicePausesOnceNothingPlaysAndResumesForTheNextSound) {
  fw::Sound::SetQuietSpell(60000);
  auto sound = fw::Sound::Load(WriteTone(dir_, 0.1));
  ASSERT_FALSE(sound->IsSilent()) << "needs the null audio output";
  sound->Play();
  EXPECT_EQ(fw::Sound::State(), fw::AudioState::Playing);
  EXPECT_TRUE(WaitFor([] { return fw::Sound::State() == fw::AudioState::Paused; }));
  EXPECT_FALSE(sound->IsPlaying());
  // A paused device would hold the sound at its start for ever.
  sound->Play();
  EXPECT_EQ(fw::Sound::State(), fw::AudioState::Playing);
  EXPECT_TRUE(sound->IsPlaying());
  EXPECT_TRUE(WaitFor([&] { return !sound->IsPlaying(); }));
}

TEST_F(QuietSound, ContextClosesAfterTheQuietSpellAndSoundsKeepTheirVolume) {
  fw::Sound::SetQuietSpell(0);
  auto first = fw::Sound::Load(WriteTone(dir_, 0.1));
  auto second = fw::Sound::Load(WriteTone(dir_, 0.1));
  ASSERT_FALSE(first->IsSilent()) << "needs the null audio output";
  first->SetVolume(40);
  second->SetVolume(70);
  first->Play();
  ASSERT_TRUE(WaitFor([] { return fw::Sound::State() == fw::AudioState::Closed; }));
  EXPECT_FALSE(first->IsPlaying());
  EXPECT_FALSE(first->IsSilent());
  EXPECT_FLOAT_EQ(first->Gain(), 0.4);
  for (auto* s : {first.get(), second.get()}) {
    s->Play();
    EXPECT_TRUE(s->IsPlaying());
  }
  EXPECT_EQ(fw::Sound::State(), fw::AudioState::Playing);
  EXPECT_FLOAT_EQ(first->Gain(), 0.4);
  EXPECT_FLOAT_EQ(second->Gain(), 0.7);
  EXPECT_TRUE(WaitFor([&] { return !first->IsPlaying() && !second->IsPlaying(); }));
  EXPECT_TRUE(WaitFor([] { return fw::Sound::State() == fw::AudioState::Closed; }));
}

TEST(Sound, ClosingTheDeviceLeavesSilentStandInsAndALaterLoadOpensItAgain) {
  QTemporaryDir dir;
  auto sound = fw::Sound::Load(WriteTone(dir, 0.2));
  ASSERT_FALSE(sound->IsSilent()) << "needs the null audio output";
  sound->SetVolume(30);
  sound->Play();
  fw::Sound::CloseAudio();
  EXPECT_EQ(fw::Sound::State(), fw::AudioState::Closed);
  EXPECT_TRUE(sound->IsSilent());
  EXPECT_FALSE(sound->IsPlaying());
  sound->Play();
  sound->SetVolume(60);
  EXPECT_EQ(sound->Volume(), 60);
  EXPECT_FALSE(sound->IsPlaying());
  auto again = fw::Sound::Load(WriteTone(dir, 0.2));
  EXPECT_FALSE(again->IsSilent());
  again->Play();
  EXPECT_TRUE(again->IsPlaying());
}

}  // namespace
