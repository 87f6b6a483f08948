// Tests of sounds on the null audio output (ZW_AUDIO_OUTPUT=null) and of the silent stand-in.
#include <gtest/gtest.h>
#include <sndfile.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QProcess>
#include <QProcessEnvironment>
#include <QTemporaryDir>
#include <QThread>
#include <cmath>
#include <cstdlib>
#include <vector>

#include "framework/ui/sound.h"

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
  QThread::msleep(100);
  // Playback cannot run ahead of the clock: before half its length has passed it still plays.
  if (clock.elapsed() < 200) EXPECT_TRUE(sound->IsPlaying());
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
  ASSERT_TRUE(WaitFor([] { return fw::Sound::State() == fw::AudioState::Open; }));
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
  EXPECT_TRUE(WaitFor([] { return fw::Sound::State() == fw::AudioState::Open; }));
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

// The child half of the next test: plays a sound and leaves it to the end of the run.
TEST(SoundAtExit, Child) {
  if (!std::getenv("ZW_SOUND_EXIT_CHILD")) GTEST_SKIP() << "run by ExitClosesTheDevice";
  static QTemporaryDir dir;
  static auto sound = fw::Sound::Load(WriteTone(dir, 0.5));
  ASSERT_FALSE(sound->IsSilent());
  sound->Play();
}

// Regression: the device was left open, and every exit logged "1 device not closed".
TEST(SoundAtExit, ExitClosesTheDevice) {
  QProcess child;
  QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
  env.insert("ZW_SOUND_EXIT_CHILD", "1");
  env.insert("ZW_AUDIO_OUTPUT", "null");
  child.setProcessEnvironment(env);
  child.start(QCoreApplication::applicationFilePath(), {"--gtest_filter=SoundAtExit.Child"});
  ASSERT_TRUE(child.waitForFinished(30000));
  const QString err = QString::fromLocal8Bit(child.readAllStandardError());
  const QString out = QString::fromLocal8Bit(child.readAllStandardOutput());
  EXPECT_EQ(child.exitCode(), 0) << out.toStdString();
  EXPECT_TRUE(out.contains("[  PASSED  ] 1 test")) << out.toStdString();
  EXPECT_FALSE(err.contains("not closed")) << err.toStdString();
}

}  // namespace
