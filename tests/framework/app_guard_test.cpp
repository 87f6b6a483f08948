// Tests of the guard around Qt's event delivery; the program's own Qt application is made by
// this executable's main, as the program's main makes it.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QEvent>
#include <QObject>
#include <cstdlib>
#include <new>
#include <string>

#include "framework/base/runtime.h"
#include "framework/ui/application.h"

namespace {

// An object whose handler of user events fails as Qt's own code does without memory.
class FailingObject : public QObject {
 public:
  bool event(QEvent* e) override {
    if (e->type() == QEvent::User) throw std::bad_alloc();
    return QObject::event(e);
  }
};

// Guards the fault where an allocation failure outside Dispatch ended the program.
TEST(GuardedApplication, AnExceptionLeavingAnyEventHandlerReachesTheRoutine) {
  std::string kind;
  int reports = 0;
  fw::SetUnhandledExceptionRoutine([&](const std::string& k, const std::string&) {
    kind = k;
    ++reports;
  });
  FailingObject target;
  QEvent sent(QEvent::User);
  EXPECT_NO_THROW(QCoreApplication::sendEvent(&target, &sent));
  EXPECT_EQ(kind, fw::kOutOfMemoryKind);
  // A posted event, delivered by the event loop.
  QCoreApplication::postEvent(&target, new QEvent(QEvent::User));
  EXPECT_NO_THROW(QCoreApplication::sendPostedEvents(&target));
  EXPECT_EQ(reports, 2);
  fw::SetUnhandledExceptionRoutine(nullptr);
}

}  // namespace

int main(int argc, char** argv) {
  if (std::getenv("QT_QPA_PLATFORM") == nullptr) setenv("QT_QPA_PLATFORM", "offscreen", 1);
  fw::RunTime runtime(argc, argv, "Zindlewick");
  ::testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
