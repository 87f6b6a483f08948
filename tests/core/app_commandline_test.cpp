// Tests of the program's command line, run as the command itself: help, version, Qt's options.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QProcess>
#include <QProcessEnvironment>
#include <string>

#include "core/version.h"

namespace {

struct Outcome {
  int code = -1;
  std::string out, err;
};

// Runs the program with `arguments`; without a display, Qt could not start a window system.
Outcome Program(const QStringList& arguments, bool display) {
  QProcess program;
  QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
  if (!display) {
    env.remove("DISPLAY");
    env.remove("WAYLAND_DISPLAY");
    env.insert("QT_QPA_PLATFORM", "xcb");
  }
  program.setProcessEnvironment(env);
  program.start(QCoreApplication::applicationDirPath() + "/zindlewick", arguments);
  if (!program.waitForFinished(30000)) return {};
  return {program.exitStatus() == QProcess::NormalExit ? program.exitCode() : -1,
          program.readAllStandardOutput().toStdString(), program.readAllStandardError().toStdString()};
}

TEST(ProgramCommandLine, AnswersHelpAndVersionWithoutAWindowSystemAndRefusesUnknownOptions) {
  const std::string version = std::string("Zindlewick ") + zw::kVersion + "\n";
  struct Case {
    QStringList arguments;
    bool display;
    int code;
    std::string out;  // standard output begins with it
    std::string err;  // standard error holds it
  };
  const Case cases[] = {
      {{"--help"}, false, 0, "Usage: zindlewick [options] [file]\n", ""},
      {{"--version"}, false, 0, version, ""},
      {{"-v"}, false, 0, version, ""},
      // Qt takes its own options; what it leaves is read as before.
      {{"-style=fusion", "--version"}, true, 0, version, ""},
      {{"--bogus"}, true, 2, "", "zindlewick: Unknown option 'bogus'.\nTry 'zindlewick --help'"},
      {{"-style", "fusion", "--bogus", "a.pant"}, true, 2, "", "zindlewick: Unknown option 'bogus'."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.arguments.join(' ').toStdString());
    const Outcome run = Program(c.arguments, c.display);
    EXPECT_EQ(run.code, c.code) << run.err;
    EXPECT_EQ(run.out.substr(0, c.out.size()), c.out);
    EXPECT_NE(run.err.find(c.err), std::string::npos) << run.err;
  }
}

}  // namespace
