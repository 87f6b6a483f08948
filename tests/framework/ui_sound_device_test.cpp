// Tests of the sound mixer over devices the test supplies: lost, missing, hung and slow devices.
#include <gtest/gtest.h>

#include <pthread.h>

#include <QTemporaryDir>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <condition_variable>
#include <future>
#include <mutex>
#include <optional>
#include <thread>

#include "framework/ui/audio_device.h"
#include "framework/ui/sound.h"
#include "support/sound_files.h"

namespace {

using namespace std::chrono_literals;

// What a scripted device does, shared by the test and every device it opens.
struct Script {
  // Results of the calls; without a write result a write takes what the budget allows.
  std::optional<long> write;
  int wait = 1;
  int recover = 0;
  // Frames the device may still take (negative: no limit); a write finds no room without it.
  long budget = -1;
  // Calls that block until Release: "open", "write" or "drop".
  std::string hangIn;
  bool released = false;
  std::atomic<int> opens = 0, writes = 0, closes = 0, nonzeroFrames = 0, taken = 0;
  std::atomic<bool> hanging = false;  // a call blocks now
  std::atomic<bool> openedOffTheMixer = false;
  std::mutex lock;
  std::condition_variable change;

  void Hang(const std::string& call) {
    if (call != hangIn) return;
    std::unique_lock<std::mutex> hold(lock);
    hanging = true;
    change.notify_all();
    change.wait(hold, [&] { return released; });
    hanging = false;
  }
  void Release() {
    const std::lock_guard<std::mutex> hold(lock);
    released = true;
    change.notify_all();
  }
  void Grant(long frames) {
    const std::lock_guard<std::mutex> hold(lock);
    budget += frames;
    change.notify_all();
  }
};

class ScriptedDevice : public fw::AudioDevice {
 public:
  explicit ScriptedDevice(std::shared_ptr<Script> s) : s_(std::move(s)) {}
  ~ScriptedDevice() override { ++s_->closes; }
  long Write(const std::int16_t* frames, int count) override {
    ++s_->writes;
    s_->Hang("write");
    if (s_->write) return *s_->write;
    long n = count;
    {
      const std::lock_guard<std::mutex> hold(s_->lock);
      if (s_->budget >= 0) {
        n = std::min<long>(n, s_->budget);
        s_->budget -= n;
      }
    }
    if (n == 0) return -EAGAIN;
    for (long i = 0; i < n; ++i)
      if (frames[2 * i] != 0 || frames[2 * i + 1] != 0) ++s_->nonzeroFrames;
    s_->taken += static_cast<int>(n);
    return n;
  }
  int Wait(int ms) override {
    std::unique_lock<std::mutex> hold(s_->lock);
    if (s_->budget >= 0)
      return s_->change.wait_for(hold, std::chrono::milliseconds(ms), [&] { return s_->budget > 0; }) ? 1 : 0;
    if (s_->wait == 0) s_->change.wait_for(hold, std::chrono::milliseconds(ms));
    return s_->wait;
  }
  int Recover(int) override { return s_->recover; }
  void Prepare() override {}
  void Drop() override { s_->Hang("drop"); }

 private:
  std::shared_ptr<Script> s_;
};

// Installs an opener of scripted devices: the first from `first`, the later ones from `later`
// (nil scripts open no device).
void UseDevices(std::shared_ptr<Script> first, std::shared_ptr<Script> later = nullptr) {
  if (!later) later = first;
  auto count = std::make_shared<std::atomic<int>>(0);
  fw::SetAudioDeviceOpener([first, later, count]() -> std::unique_ptr<fw::AudioDevice> {
    auto s = (*count)++ == 0 ? first : later;
    if (!s) return nullptr;
    ++s->opens;
    char name[16] = {};
    pthread_getname_np(pthread_self(), name, sizeof name);
    if (name != zwtest::kMixerThread) s->openedOffTheMixer = true;
    s->Hang("open");
    return std::make_unique<ScriptedDevice>(s);
  });
}

// Whether `f` returns within a few seconds (it runs on a thread of its own, left if it hangs).
bool ReturnsSoon(std::function<void()> f) {
  auto done = std::make_shared<std::promise<void>>();
  auto future = done->get_future();
  std::thread([f = std::move(f), done] {
    f();
    done->set_value();
  }).detach();
  return future.wait_for(10s) == std::future_status::ready;
}

class SoundDevice : public ::testing::Test {
 protected:
  void TearDown() override {
    for (auto& s : scripts_) s->Release();
    fw::Sound::CloseAudio();
    EXPECT_TRUE(fw::Sound::MixerEnded(10000));
    fw::SetAudioDeviceOpener(nullptr);
    fw::Sound::SetQuietSpell(-1);
    fw::Sound::SetRetryDelay(-1);
  }
  std::shared_ptr<Script> NewScript() { return scripts_.emplace_back(std::make_shared<Script>()); }
  std::shared_ptr<fw::Sound> Tone(double seconds) {
    const std::string path = dir_.filePath(QString::number(++files_) + ".wav").toStdString();
    return fw::Sound::Load(
        zwtest::WriteWav(path, 1, 22050, static_cast<int>(seconds * 22050),
                         [](int f, int) { return static_cast<std::int16_t>(1000 + f % 100); }));
  }
  static bool Ends(const fw::Sound& s) {
    return zwtest::WaitUntil([&] { return !s.IsPlaying(); });
  }

  QTemporaryDir dir_;
  int files_ = 0;
  std::vector<std::shared_ptr<Script>> scripts_;
};

TEST_F(SoundDevice, TheDeviceOpensAtTheFirstPlayOnTheMixerThreadNotAtLoad) {
  fw::Sound::SetQuietSpell(60000);
  auto script = NewScript();
  UseDevices(script);
  auto sound = Tone(0.1);
  ASSERT_FALSE(sound->IsSilent());
  EXPECT_EQ(script->opens, 0);
  EXPECT_EQ(fw::Sound::State(), fw::AudioState::Closed);
  EXPECT_FALSE(zwtest::ThreadRuns(zwtest::kMixerThread));
  sound->Play();
  EXPECT_TRUE(zwtest::WaitUntil([&] { return script->nonzeroFrames >= 2205; }));
  EXPECT_EQ(script->opens, 1);
  EXPECT_FALSE(script->openedOffTheMixer);
  EXPECT_TRUE(zwtest::ThreadRuns(zwtest::kMixerThread));
}

// Regression: a write that failed again after a recovery that "succeeded" looped for ever on
// the mixer thread, which then never ended.
TEST_F(SoundDevice, ALostDeviceIsClosedAndTheSoundEndsInSilence) {
  struct Case {
    const char* name;
    long write;
    int wait;
    int recover;
  };
  const Case cases[] = {
      {"every write fails with EPIPE and each recovery succeeds", -EPIPE, 1, 0},
      {"writes take nothing", 0, 1, 0},
      {"the recovery fails", -EIO, 1, -EIO},
      {"the wait for room fails as well", -EAGAIN, -EPIPE, 0},
      {"there is never room", -EAGAIN, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    fw::Sound::SetRetryDelay(60000);
    auto script = NewScript();
    script->write = c.write;
    script->wait = c.wait;
    script->recover = c.recover;
    UseDevices(script);
    auto sound = Tone(0.3);
    sound->Play();
    EXPECT_TRUE(zwtest::WaitUntil([&] { return script->closes == 1; }));
    EXPECT_TRUE(Ends(*sound));
    EXPECT_LT(script->writes, 100);  // no spinning on the dead device (one write per wait at most)
    const int writes = script->writes;
    // The mixer ends as usual.
    fw::Sound::CloseAudio();
    EXPECT_TRUE(fw::Sound::MixerEnded(5000));
    EXPECT_EQ(script->writes, writes);
    EXPECT_EQ(script->opens, 1);  // not tried again before the back-off
  }
}

// Regression: a lost device kept its mark for the rest of the run, and a missing one was never
// tried again.
TEST_F(SoundDevice, ALostOrMissingDeviceIsTriedAgainAtAPlayAfterTheBackOff) {
  for (const bool missing : {true, false}) {
    SCOPED_TRACE(missing ? "missing at the first sound" : "lost during the first sound");
    fw::Sound::SetQuietSpell(60000);
    auto bad = NewScript();
    bad->write = -EPIPE;
    auto good = NewScript();
    UseDevices(missing ? nullptr : bad, good);
    auto sound = Tone(0.2);
    // Within the back-off a Play stays silent and tries no device.
    fw::Sound::SetRetryDelay(60000);
    sound->Play();
    EXPECT_TRUE(Ends(*sound));
    sound->Play();
    EXPECT_TRUE(Ends(*sound));
    EXPECT_EQ(good->opens, 0);
    EXPECT_EQ(bad->opens, missing ? 0 : 1);
    // Once it has passed, the next Play opens the device again and is heard.
    fw::Sound::SetRetryDelay(0);
    sound->Play();
    EXPECT_TRUE(zwtest::WaitUntil([&] { return good->nonzeroFrames >= 2 * 4410; }));
    EXPECT_EQ(good->opens, 1);
    fw::Sound::CloseAudio();
    EXPECT_TRUE(fw::Sound::MixerEnded(5000));
  }
}

// Regression: the GUI thread opened the device, joined the mixer without a deadline and stopped
// the device under the audio lock, so a device that hung froze the game and its exit.
TEST_F(SoundDevice, ADeviceThatHangsBlocksNoCallAndNotTheEnd) {
  for (const char* call : {"open", "write", "drop"}) {
    SCOPED_TRACE(call);
    auto script = NewScript();
    script->hangIn = call;
    UseDevices(script);
    auto sound = Tone(0.05);
    auto other = Tone(0.05);
    sound->Play();
    ASSERT_TRUE(zwtest::WaitUntil([&] { return script->hanging.load(); }));
    EXPECT_TRUE(ReturnsSoon([&] {
      other->Play();
      other->IsPlaying();
      other->SetVolume(30);
      other->Stop();
      sound->Play();
      fw::Sound::State();
    }));
    // The end of the run waits for it a short time, then leaves it.
    EXPECT_TRUE(ReturnsSoon([] { fw::Sound::CloseAudio(); }));
    EXPECT_FALSE(fw::Sound::MixerEnded(0));
    // A device that answers at last is closed by the mixer left behind, which then ends.
    script->Release();
    EXPECT_TRUE(fw::Sound::MixerEnded(10000));
    EXPECT_EQ(script->closes, script->opens.load());
  }
}

// A sound plays only as fast as the device takes it: its play position is the device's.
TEST_F(SoundDevice, ASoundPlaysAtThePaceOfTheDevice) {
  auto script = NewScript();
  script->budget = 0;
  UseDevices(script);
  QTemporaryDir dir;
  auto sound =
      fw::Sound::Load(zwtest::WriteWav(dir.filePath("s.wav").toStdString(), 2, 44100, 17640,
                                       [](int, int c) { return static_cast<std::int16_t>(c ? -900 : 900); }));
  sound->Play();
  // A tenth of a second of a 0.4 s sound, then the device has no room.
  script->Grant(4410);
  ASSERT_TRUE(zwtest::WaitUntil([&] { return script->taken == 4410; }));
  EXPECT_TRUE(sound->IsPlaying());
  script->Grant(1000000);
  EXPECT_TRUE(Ends(*sound));
  EXPECT_EQ(script->nonzeroFrames, 17640);
}

}  // namespace
