// Tests of sounds on OpenAL's null device (ALSOFT_DRIVERS=null) and of the silent stand-in.
#include <gtest/gtest.h>
#include <sndfile.h>

#include <QElapsedTimer>
#include <QTemporaryDir>
#include <QThread>
#include <cmath>
#include <vector>

#include "framework/ui/sound.h"

namespace {

std::string WriteTone(const QTemporaryDir& dir, double seconds) {
  const std::string path = dir.filePath("tone.wav").toStdString();
  SF_INFO info{};
  info.samplerate = 22050;
  info.channels = 1;
  info.format = SF_FORMAT_WAV | SF_FORMAT_PCM_16;
  SNDFILE* f = sf_open(path.c_str(), SFM_WRITE, &info);
  std::vector<short> s(static_cast<std::size_t>(seconds * 22050));
  for (std::size_t i = 0; i < s.size(); ++i) s[i] = static_cast<short>(8000 * std::sin(i * 0.125));
  sf_writef_short(f, s.data(), static_cast<sf_count_t>(s.size()));
  sf_close(f);
  return path;
}

TEST(Sound, PlaysToItsEndWithItsGain) {
  QTemporaryDir dir;
  auto sound = fw::Sound::Load(WriteTone(dir, 0.2));
  ASSERT_FALSE(sound->IsSilent()) << "needs OpenAL's null device";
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

}  // namespace
