// Tests of the intro: the tick table, the sound at tick 20, the finish at tick 488 and the
// skip by any key or click.
#include "hub/Window2.h"

#include <gtest/gtest.h>

#include <QColor>
#include <QCoreApplication>
#include <QFile>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdint>
#include <utility>
#include <vector>

#include "core/app_fixture.h"
#include "hub/initalwin.h"

namespace {

using zw::Integer;
namespace Module1 = zw::Module1;

// The application with transpa recorded instead of reaching the platform.
class IntroApp : public zw::App {
 public:
  void transpa(fw::Window& w, float alpha) override { opacity.push_back({&w, alpha}); }
  std::vector<std::pair<fw::Window*, float>> opacity;
};

// Grey levels of the fixture's in-memory logos (picture n is filled with n - 160).
constexpr int kLogo1 = 205 - 160;
constexpr int kLogo2 = 203 - 160;
constexpr int kLogo3 = 204 - 160;
constexpr int kLogo4 = 206 - 160;
constexpr int kWhite = 255;

// A mono 16-bit WAV of silence, long enough to be playing still at the end of a test.
void WriteSilence(const QString& path, int seconds) {
  const std::uint32_t rate = 8000;
  const std::uint32_t bytes = rate * 2 * static_cast<std::uint32_t>(seconds);
  QByteArray wav;
  auto u32 = [&](std::uint32_t v) {
    for (int i = 0; i < 4; ++i) wav.append(static_cast<char>((v >> (8 * i)) & 0xff));
  };
  auto u16 = [&](std::uint16_t v) {
    wav.append(static_cast<char>(v & 0xff));
    wav.append(static_cast<char>(v >> 8));
  };
  wav.append("RIFF");
  u32(36 + bytes);
  wav.append("WAVEfmt ");
  u32(16);
  u16(1);
  u16(1);
  u32(rate);
  u32(rate * 2);
  u16(2);
  u16(16);
  wav.append("data");
  u32(bytes);
  wav.append(QByteArray(static_cast<int>(bytes), '\0'));
  QFile f(path);
  ASSERT_TRUE(f.open(QIODevice::WriteOnly));
  f.write(wav);
}

class IntroTest : public zwtest::AppFixtureT<IntroApp> {
 protected:
  void SetUp() override {
    AppFixtureT::SetUp();
    ASSERT_TRUE(dir_.isValid());
    const QString path = dir_.filePath("intro.wav");
    WriteSilence(path, 3);
    const std::string file = path.toStdString();
    zw::media::SetSoundLoader(
        [file](int n) { return n == 173 ? fw::Sound::Load(file) : std::make_shared<fw::Sound>(); });
  }
  static int Grey(const std::shared_ptr<fw::Picture>& p, int x, int y) {
    return qRed(p->Image().pixel(x, y));
  }
  static void Tick(class zw::Window2& w, int n) {
    for (int i = 0; i < n; ++i) w.Timer1_Action();
  }
  bool StartShown() const {
    auto* s = fw::Existing<class zw::initalwin>();
    return s != nullptr && s->Visible();
  }
  QTemporaryDir dir_;
};

TEST_F(IntroTest, StoredLayout) {
  auto& w = zw::Window2();
  EXPECT_EQ(w.Width(), 640);
  EXPECT_EQ(w.Height(), 200);
  EXPECT_EQ(w.Kind(), fw::WindowKind::Modal);
  EXPECT_TRUE(w.Visible());
  EXPECT_EQ(w.animcount, 0);
  EXPECT_EQ(w.Timer1.Period(), 10);
  EXPECT_EQ(w.Timer1.Mode(), fw::TimerMode::Multiple);
  ASSERT_TRUE(w.backstuff);
  EXPECT_EQ(w.backstuff->Width(), 640);
  EXPECT_EQ(w.backstuff->Height(), 200);
  w.Close();
}

TEST_F(IntroTest, TickTableSlidesTheFirstLogoThenShowsTheOthers) {
  auto& w = zw::Window2();
  auto& buf = w.backstuff;
  // Tick, x where its logo's left edge stands, the logo's grey.
  const std::vector<std::tuple<int, int, int>> table = {
      {1, 636, kLogo1}, {19, 564, kLogo1}, {20, 560, kLogo1}, {21, 556, kLogo1},
      {159, 4, kLogo1}, {160, 0, kLogo2},  {207, 0, kLogo2},  {208, 0, kLogo3},
      {287, 0, kLogo3}, {288, 0, kLogo4},  {487, 0, kLogo4}};
  int at = 0;
  for (auto [tick, x, grey] : table) {
    SCOPED_TRACE(tick);
    Tick(w, tick - at);
    at = tick;
    EXPECT_EQ(w.animcount, tick);
    EXPECT_EQ(Grey(buf, x, 0), grey);
    EXPECT_EQ(Grey(buf, std::min(x + 63, 639), 63), grey);
    if (x > 0) {
      EXPECT_EQ(Grey(buf, x - 1, 0), kWhite);
    }
    if (x + 64 < 640) {
      EXPECT_EQ(Grey(buf, x + 64, 0), kWhite);
    }
    EXPECT_EQ(Grey(buf, std::min(x + 63, 639), 64), kWhite);  // below the 64-high logo
    // The canvas shows the back buffer whole.
    EXPECT_EQ(qRed(w.Canvas1.Backdrop()->Image().pixel(x, 0)), grey);
  }
  EXPECT_FALSE(StartShown());
}

TEST_F(IntroTest, SoundStartsAtTick20AndIsLeftPlayingAtTheFinish) {
  auto& w = zw::Window2();
  auto sound = zw::burgertime_dies();
  ASSERT_FALSE(sound->IsSilent()) << "needs the null audio output";
  Tick(w, 19);
  EXPECT_FALSE(sound->IsPlaying());
  Tick(w, 1);
  EXPECT_TRUE(sound->IsPlaying());
  Tick(w, 487 - 20);
  const QImage before = w.Canvas1.Backdrop()->Image().copy();
  Tick(w, 1);  // tick 488: finish, nothing drawn
  EXPECT_TRUE(w.Closed());
  EXPECT_EQ(fw::Existing<class zw::Window2>(), nullptr);
  EXPECT_EQ(w.Canvas1.Backdrop()->Image(), before);
  EXPECT_TRUE(sound->IsPlaying());
  EXPECT_TRUE(StartShown());
  EXPECT_TRUE(app->opacity.empty());  // translucency off: the start window stays opaque
  sound->Stop();
}

TEST_F(IntroTest, TheLogosAreLetGoOnceTheIntroHasClosed) {
  // Guards against the intro's logos staying in memory for the rest of the game.
  auto& w = zw::Window2();
  Tick(w, 300);  // every logo has been shown
  const std::vector<std::weak_ptr<fw::Picture>> logos = {zw::zwickslogo1(), zw::zwickslogo2(),
                                                         zw::zwickslogo3(), zw::zwickslogo4()};
  for (const auto& logo : logos) ASSERT_FALSE(logo.expired());
  Tick(w, 488 - 300);
  zwtest::CloseAllWindows();  // runs the deferred deletions
  for (std::size_t i = 0; i < logos.size(); ++i) EXPECT_TRUE(logos[i].expired()) << "logo " << i + 1;
  // They come back at their next use.
  EXPECT_EQ(Grey(zw::zwickslogo1(), 0, 0), kLogo1);
}

TEST_F(IntroTest, AKeyBeforeTick20SkipsWithoutSound) {
  auto& w = zw::Window2();
  auto sound = zw::burgertime_dies();
  Tick(w, 5);
  QKeyEvent key(QEvent::KeyPress, Qt::Key_Q, Qt::NoModifier, "q");
  QCoreApplication::sendEvent(w.Handle(), &key);
  EXPECT_TRUE(w.Closed());
  EXPECT_FALSE(sound->IsPlaying());
  EXPECT_TRUE(StartShown());
}

TEST_F(IntroTest, AClickWhileTheSoundPlaysStopsItAndSkips) {
  Module1::transparansee = true;
  auto& w = zw::Window2();
  auto sound = zw::burgertime_dies();
  Tick(w, 30);
  ASSERT_TRUE(sound->IsPlaying());
  QMouseEvent press(QEvent::MouseButtonPress, QPointF(300, 150), QPointF(300, 150), Qt::LeftButton,
                    Qt::LeftButton, Qt::NoModifier);
  QCoreApplication::sendEvent(w.Canvas1.Widget(), &press);
  EXPECT_TRUE(w.Closed());
  EXPECT_FALSE(sound->IsPlaying());
  EXPECT_TRUE(StartShown());
  ASSERT_EQ(app->opacity.size(), 1u);
  EXPECT_EQ(app->opacity[0].first, fw::Existing<class zw::initalwin>());
  EXPECT_FLOAT_EQ(app->opacity[0].second, 0.8f);
}

}  // namespace
