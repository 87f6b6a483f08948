// Tests of the sound mixer on ALSA's own file plugin: what it writes to the default device, when
// it opens and closes it, and a device that stalls (a FIFO nobody reads) at a call and at exit.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <fcntl.h>
#include <QCoreApplication>
#include <QProcess>
#include <QProcessEnvironment>
#include <QTemporaryDir>
#include <array>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <thread>

#include "framework/ui/audio_device.h"
#include "framework/ui/sound.h"
#include "support/sound_files.h"

namespace {

using namespace std::chrono_literals;
using Frame = std::array<int, 2>;

// An ALSA configuration whose default device writes raw frames to `target` (a file or FIFO).
std::string WriteAlsaConfig(const QTemporaryDir& dir, const std::string& target) {
  const std::string path = dir.filePath("asoundrc").toStdString();
  std::ofstream(path) << "pcm.!default { type file slave.pcm { type null } file \"" << target
                      << "\" format \"raw\" }\n";
  return path;
}

// Whether this process holds `path` open.
bool HoldsOpen(const std::string& path) {
  std::error_code ec;
  for (const auto& fd : std::filesystem::directory_iterator("/proc/self/fd", ec)) {
    std::error_code link;
    if (std::filesystem::read_symlink(fd.path(), link) == path) return true;
  }
  return false;
}

// Holds the mixer until the test lets it go: at the device's open, and at one of its writes.
struct Gate {
  std::mutex lock;
  std::condition_variable change;
  bool openMay = false, writeMay = false, writeHeld = false;
  int holdAtWrite = 0;  // 0: none

  void Pass(bool& may) {
    std::unique_lock<std::mutex> hold(lock);
    change.wait(hold, [&] { return may; });
  }
  void Let(bool& may) {
    const std::lock_guard<std::mutex> hold(lock);
    may = true;
    change.notify_all();
  }
};

class GatedDevice : public fw::AudioDevice {
 public:
  GatedDevice(std::unique_ptr<fw::AudioDevice> inner, Gate& gate) : inner_(std::move(inner)), gate_(gate) {}
  long Write(const std::int16_t* frames, int count) override {
    if (++writes_ == gate_.holdAtWrite) {
      {
        const std::lock_guard<std::mutex> hold(gate_.lock);
        gate_.writeHeld = true;
      }
      gate_.Pass(gate_.writeMay);
    }
    return inner_->Write(frames, count);
  }
  int Wait(int ms) override { return inner_->Wait(ms); }
  int Recover(int error) override { return inner_->Recover(error); }
  void Prepare() override { inner_->Prepare(); }
  void Drop() override { inner_->Drop(); }

 private:
  std::unique_ptr<fw::AudioDevice> inner_;
  Gate& gate_;
  int writes_ = 0;
};

class AlsaFile : public ::testing::Test {
 protected:
  void SetUp() override {
    out_ = dir_.filePath("out.raw").toStdString();
    setenv("ALSA_CONFIG_PATH", WriteAlsaConfig(dir_, out_).c_str(), 1);
    fw::SetAudioDeviceOpener([this]() -> std::unique_ptr<fw::AudioDevice> {
      gate_.Pass(gate_.openMay);
      auto device = fw::OpenAlsaDevice();
      if (!device) return nullptr;
      return std::make_unique<GatedDevice>(std::move(device), gate_);
    });
    fw::Sound::SetQuietSpell(0);
  }
  void TearDown() override {
    gate_.Let(gate_.openMay);
    gate_.Let(gate_.writeMay);
    fw::Sound::CloseAudio();
    EXPECT_TRUE(fw::Sound::MixerEnded(10000));
    fw::SetAudioDeviceOpener(nullptr);
    fw::Sound::SetQuietSpell(-1);
    unsetenv("ALSA_CONFIG_PATH");
  }

  std::shared_ptr<fw::Sound> Load(int channels, int rate, int frames,
                                  const std::function<std::int16_t(int, int)>& sample) {
    const std::string path = dir_.filePath(QString::number(++files_) + ".wav").toStdString();
    return fw::Sound::Load(zwtest::WriteWav(path, channels, rate, frames, sample));
  }
  // The frames the device got, once the mixer has ended.
  std::vector<Frame> Output() {
    EXPECT_TRUE(fw::Sound::MixerEnded(10000));
    std::ifstream in(out_, std::ios::binary);
    std::vector<Frame> frames;
    std::int16_t s[2];
    while (in.read(reinterpret_cast<char*>(s), sizeof s)) frames.push_back({s[0], s[1]});
    return frames;
  }

  QTemporaryDir dir_;
  std::string out_;
  Gate gate_;
  int files_ = 0;
};

std::int16_t Constant(int value) { return static_cast<std::int16_t>(value); }

TEST_F(AlsaFile, TheMixerWritesEachSoundAtItsGainAndRateUntilItsEnd) {
  struct Played {
    int channels, rate, frames, volume;
    std::function<std::int16_t(int frame, int channel)> sample;
  };
  struct Case {
    const char* name;
    std::vector<Played> sounds;
    int frames;  // of the mix, whole periods of 512
    std::function<Frame(int)> expected;
  };
  const Case cases[] = {
      {"a mono sound at volume 40 on both channels",
       {{1, 44100, 1000, 40, [](int, int) { return Constant(10000); }}},
       1024,
       [](int i) {
         return i < 1000 ? Frame{4000, 4000} : Frame{0, 0};
       }},
      {"a stereo sound keeps its channels",
       {{2, 44100, 700, 100, [](int, int c) { return Constant(c ? -7000 : 12000); }}},
       1024,
       [](int i) {
         return i < 700 ? Frame{12000, -7000} : Frame{0, 0};
       }},
      {"a 22,050 Hz sound is resampled to the device's 44,100 Hz",
       {{1, 22050, 600, 100, [](int f, int) { return Constant(8 * f); }}},
       1536,
       [](int i) {
         const int v = i < 1199 ? 4 * i : i == 1199 ? 8 * 599 : 0;
         return Frame{v, v};
       }},
      {"two sounds at once add up",
       {{1, 44100, 800, 100, [](int, int) { return Constant(5000); }},
        {2, 44100, 300, 50, [](int, int c) { return Constant(c ? 2000 : 1000); }}},
       1024,
       [](int i) {
         return i < 300 ? Frame{5500, 6000} : i < 800 ? Frame{5000, 5000} : Frame{0, 0};
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    gate_.openMay = false;
    std::vector<std::shared_ptr<fw::Sound>> sounds;
    for (const Played& p : c.sounds) {
      sounds.push_back(Load(p.channels, p.rate, p.frames, p.sample));
      sounds.back()->SetVolume(p.volume);
    }
    // Every sound starts in the first period: the device opens once all have been played.
    for (auto& s : sounds) s->Play();
    gate_.Let(gate_.openMay);
    const std::vector<Frame> out = Output();
    ASSERT_EQ(out.size(), static_cast<std::size_t>(c.frames));
    int wrong = 0;
    for (int i = 0; i < c.frames; ++i)
      if (out[static_cast<std::size_t>(i)] != c.expected(i) && wrong++ < 3)
        ADD_FAILURE() << "frame " << i << ": " << out[static_cast<std::size_t>(i)][0] << ", "
                      << out[static_cast<std::size_t>(i)][1];
    EXPECT_EQ(wrong, 0);
    for (auto& s : sounds) EXPECT_FALSE(s->IsPlaying());
    EXPECT_FALSE(HoldsOpen(out_));
  }
}

TEST_F(AlsaFile, StopEndsTheSoundAfterThePeriodMixedAlready) {
  auto sound = Load(1, 44100, 441000, [](int, int) { return Constant(10000); });
  gate_.holdAtWrite = 2;
  sound->Play();
  gate_.Let(gate_.openMay);
  ASSERT_TRUE(zwtest::WaitUntil([&] {
    const std::lock_guard<std::mutex> hold(gate_.lock);
    return gate_.writeHeld;
  }));
  sound->Stop();
  EXPECT_FALSE(sound->IsPlaying());
  gate_.Let(gate_.writeMay);
  const std::vector<Frame> out = Output();
  ASSERT_EQ(out.size(), 1024u);
  EXPECT_EQ(std::count(out.begin(), out.end(), Frame{10000, 10000}), 1024);
}

TEST_F(AlsaFile, TheDeviceClosesAfterTheQuietSpellAndOpensAgainForTheNextSound) {
  gate_.Let(gate_.openMay);
  auto sound = Load(1, 44100, 600, [](int, int) { return Constant(3000); });
  for (int round = 0; round < 2; ++round) {
    SCOPED_TRACE(round);
    EXPECT_FALSE(HoldsOpen(out_));
    fw::Sound::SetQuietSpell(60000);
    sound->Play();
    ASSERT_TRUE(zwtest::WaitUntil([] { return fw::Sound::State() == fw::AudioState::Paused; }));
    // Nothing plays: the device is stopped but still open for the quiet spell.
    EXPECT_TRUE(HoldsOpen(out_));
    fw::Sound::SetQuietSpell(0);
    const std::vector<Frame> out = Output();
    EXPECT_EQ(fw::Sound::State(), fw::AudioState::Closed);
    EXPECT_FALSE(HoldsOpen(out_));
    // Opened afresh: the file holds this round's sound alone.
    ASSERT_EQ(out.size(), 1024u);
    EXPECT_EQ(std::count(out.begin(), out.end(), Frame{3000, 3000}), 600);
  }
}

// The child half of the tests below: plays into the device the parent set up, then ends.
TEST(SoundChild, PlaysAndEnds) {
  const char* mode = std::getenv("ZW_SOUND_CHILD");
  if (!mode) GTEST_SKIP() << "run by the tests below";
  static QTemporaryDir dir;
  const std::string out = std::getenv("ZW_SOUND_OUT");
  if (std::string(mode) == "exit") {
    // Runs after the sound's own end-of-run close, which registers at the first Play.
    static std::string target = out;
    std::atexit([] {
      const bool thread = zwtest::ThreadRuns(zwtest::kMixerThread), open = HoldsOpen(target);
      std::printf(thread || open ? "sound left at exit: thread %d, device %d\n" : "sound closed at exit\n",
                  thread, open);
      std::fflush(stdout);
    });
  }
  auto sound = fw::Sound::Load(zwtest::WriteWav(dir.filePath("s.wav").toStdString(), 1, 22050, 44100,
                                                [](int f, int) { return Constant(1000 + f % 300); }));
  ASSERT_FALSE(sound->IsSilent());
  sound->Play();
  if (std::string(mode) == "stall") {
    // The null device under the file plugin takes a second of sound at once: a sound still
    // playing after a second is one whose mixer the device holds.
    EXPECT_FALSE(zwtest::WaitUntil([&] { return !sound->IsPlaying(); }, 1s));
  }
  EXPECT_TRUE(sound->IsPlaying());
  sound->SetVolume(50);
  sound->Stop();
  sound->Play();
  if (std::string(mode) == "exit") {
    // The device is open and the sound reached it before the run ends.
    EXPECT_TRUE(zwtest::WaitUntil([&] {
      std::error_code ec;
      return std::filesystem::file_size(out, ec) > 0 && !ec;
    }));
  }
}

// Runs the child in `mode` with ALSA's default device writing to `target`.
struct Child {
  QProcess process;
  QString out, err;
  Child(const std::string& mode, const std::string& config, const std::string& target) {
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("ZW_SOUND_CHILD", QString::fromStdString(mode));
    env.insert("ZW_SOUND_OUT", QString::fromStdString(target));
    env.insert("ZW_AUDIO_OUTPUT", "alsa");
    env.insert("ALSA_CONFIG_PATH", QString::fromStdString(config));
    process.setProcessEnvironment(env);
    process.start(QCoreApplication::applicationFilePath(), {"--gtest_filter=SoundChild.PlaysAndEnds"});
  }
  bool Finished() {
    const bool done = process.waitForFinished(30000);
    out = QString::fromLocal8Bit(process.readAllStandardOutput());
    err = QString::fromLocal8Bit(process.readAllStandardError());
    return done;
  }
};

// Regression: the device was opened on the GUI thread in blocking mode at the first Load, and
// the end of the run joined a mixer stuck in a write: with a FIFO nobody reads, no window came,
// and Quit left the process running.
TEST(SoundOnAStalledDevice, NeitherTheCallsNorTheEndOfTheRunWaitForIt) {
  for (const bool reader : {false, true}) {
    SCOPED_TRACE(reader ? "a reader that never reads" : "nobody opens the FIFO");
    QTemporaryDir dir;
    const std::string fifo = dir.filePath("fifo").toStdString();
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    const int held = reader ? open(fifo.c_str(), O_RDONLY | O_NONBLOCK) : -1;
    Child child("stall", WriteAlsaConfig(dir, fifo), fifo);
    ASSERT_TRUE(child.Finished()) << "the child hangs";
    EXPECT_EQ(child.process.exitCode(), 0) << child.out.toStdString();
    EXPECT_TRUE(child.out.contains("[  PASSED  ] 1 test")) << child.out.toStdString();
    // The mixer was stuck in the device, and left.
    EXPECT_TRUE(child.err.contains("does not answer")) << child.err.toStdString();
    if (held >= 0) close(held);
  }
}

// Regression: the device was left open, and every exit logged "1 device not closed".
TEST(SoundAtExit, ExitClosesTheDevice) {
  QTemporaryDir dir;
  const std::string out = dir.filePath("out.raw").toStdString();
  Child child("exit", WriteAlsaConfig(dir, out), out);
  ASSERT_TRUE(child.Finished());
  EXPECT_EQ(child.process.exitCode(), 0) << child.out.toStdString();
  EXPECT_TRUE(child.out.contains("[  PASSED  ] 1 test")) << child.out.toStdString();
  EXPECT_TRUE(child.out.contains("sound closed at exit")) << child.out.toStdString();
}

}  // namespace
