// A registered App with MenuBar1 and its handlers, over a fresh game state, for the App tests.
#pragma once

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QEvent>
#include <QTemporaryDir>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "core/app.h"
#include "core/media.h"
#include "core/menubar1.h"
#include "core/module1.h"
#include "core/startup.h"
#include "framework/ui/picture.h"
#include "framework/ui/plugins.h"
#include "framework/ui/window.h"

namespace zwtest {

// Closes every window and lets the deferred deletions run.
inline void CloseAllWindows() {
  for (fw::Window* w : fw::AllWindows()) w->Close();
  for (int i = 0; i < 3; ++i) {
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QCoreApplication::processEvents();
  }
}

// Pictures made in memory: picture n is 64 by 64 and filled with grey level n - 160, so a
// test can tell which picture was drawn where.
inline std::shared_ptr<fw::Picture> GreyPicture(int n) {
  auto p = std::make_shared<fw::Picture>(64, 64);
  const int level = n - 160;
  p->Image().fill(QColor(level, level, level));
  return p;
}

template <class AppClass = class zw::App>
class AppFixtureT : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(config_.isValid());
    setenv("XDG_CONFIG_HOME", config_.path().toUtf8().constData(), 1);
    zw::Module1::ResetToProgramStart();
    zw::media::ResetToProgramStart();
    zw::media::SetPictureLoader(GreyPicture);
    zw::media::SetSoundLoader([](int) { return std::make_shared<fw::Sound>(); });
    fw::InitializePlugInControls();
    app = std::make_unique<AppClass>();
    app->SetMenuBar(zw::MenuBar1Instance());
    zw::ApplicationAddMenuHandlers(*app);
  }
  void TearDown() override {
    CloseAllWindows();
    app.reset();
    zw::media::ResetToProgramStart();
    zw::Module1::ResetToProgramStart();
  }

  QTemporaryDir config_;
  std::unique_ptr<AppClass> app;
};

using AppFixture = AppFixtureT<>;

}  // namespace zwtest
