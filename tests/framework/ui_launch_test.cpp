// Tests of the per-user channel that forwards a second launch's document to the running program.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <QCoreApplication>
#include <QLocalSocket>

#include "framework/ui/application.h"
#include "framework/ui/launch.h"

namespace {

template <class F>
bool PumpUntil(F done, int turns = 2000) {
  for (int i = 0; i < turns && !done(); ++i) QCoreApplication::processEvents(QEventLoop::AllEvents);
  return done();
}

std::string UniqueName(const char* what) {
  return std::string("fwtest-") + what + "-" + std::to_string(getpid());
}

class Receiver : public fw::Application {
 public:
  void NewDocument() override { ++newDocuments; }
  void OpenDocument(const fw::FolderItem& item) override { opened.push_back(item.NativePath()); }
  int newDocuments = 0;
  std::vector<std::string> opened;
};

TEST(LaunchTest, ASecondLaunchHandsItsDocumentToTheRunningProgram) {
  Receiver running;
  running.SetInstanceName(UniqueName("forward"));
  ASSERT_TRUE(running.Launch({}));  // the first launch: plain, and now listening
  ASSERT_TRUE(running.ListeningForOpenRequests());
  ASSERT_TRUE(PumpUntil([&] { return running.newDocuments == 1; }));

  // The second launch's side, in the same process: it forwards and ends its launch.
  EXPECT_TRUE(fw::InstanceChannel::Forward(running.InstanceName(), "/home/p/My Games/save é 1.pant"));
  EXPECT_TRUE(PumpUntil([&] { return running.opened.size() == 1; }));
  EXPECT_EQ(running.opened[0], "/home/p/My Games/save é 1.pant");
  EXPECT_EQ(running.newDocuments, 1);
}

TEST(LaunchTest, ALaunchWithADocumentForwardsInsteadOfStarting) {
  Receiver running;
  running.SetInstanceName(UniqueName("second"));
  ASSERT_TRUE(running.Launch({}));
  {
    // A second application object cannot exist beside the first; the launch logic is the
    // channel's: a running program answers, so the document goes there.
    EXPECT_TRUE(fw::InstanceChannel::IsRunning(running.InstanceName()));
    EXPECT_TRUE(fw::InstanceChannel::Forward(running.InstanceName(), "/tmp/a.pant"));
  }
  EXPECT_TRUE(PumpUntil([&] { return running.opened.size() == 1; }));
}

TEST(LaunchTest, NothingListeningMeansNoForward) {
  const std::string name = UniqueName("nobody");
  EXPECT_FALSE(fw::InstanceChannel::IsRunning(name));
  EXPECT_FALSE(fw::InstanceChannel::Forward(name, "/tmp/a.pant"));
}

TEST(LaunchTest, TheSocketIsTheUsersAlone) {
  fw::InstanceChannel channel;
  const std::string name = UniqueName("mode");
  ASSERT_TRUE(channel.Listen(name, [](const std::string&) {}));
  struct stat st {};
  ASSERT_EQ(stat(fw::InstanceChannel::SocketPath(name).c_str(), &st), 0);
  EXPECT_TRUE(S_ISSOCK(st.st_mode));
  EXPECT_EQ(st.st_mode & (S_IRWXG | S_IRWXO), 0u);
  EXPECT_EQ(st.st_uid, getuid());
}

TEST(LaunchTest, EachLineIsOneRequestAndAnOverlongSenderIsCutOff) {
  fw::InstanceChannel channel;
  const std::string name = UniqueName("lines");
  std::vector<std::string> got;
  ASSERT_TRUE(channel.Listen(name, [&](const std::string& p) { got.push_back(p); }));
  QLocalSocket client;
  client.connectToServer(QString::fromStdString(fw::InstanceChannel::SocketPath(name)));
  ASSERT_TRUE(client.waitForConnected(1000));
  client.write("/a.pant\n/b.pant\n");
  client.write(QByteArray(70 * 1024, 'x'));  // no newline: never a request
  client.flush();
  EXPECT_TRUE(PumpUntil([&] { return client.state() == QLocalSocket::UnconnectedState; }));
  EXPECT_EQ(got, (std::vector<std::string>{"/a.pant", "/b.pant"}));
}

}  // namespace
