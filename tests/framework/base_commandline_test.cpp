// Tests of the command line: help, version, unknown options, "--" and the documents' bytes.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <optional>
#include <string>
#include <vector>

#include "framework/base/commandline.h"

namespace {

// The version and the three texts reappear in the expected outputs below, so a change here needs
// the same change in the version cases and the usage text.
const fw::CommandLineSyntax kSyntax{"9.8", "Plays a game.", "file", "A game to open."};

// The table fills this by position, so a field moved or inserted here shifts the values in each
// row.
struct Case {
  const char* what;
  std::vector<std::string> arguments;
  // When false, unknown options are only listed, with no message and no exit code; a value given
  // to "--help" is still refused with 2.
  bool reportErrors;
  // Empty means the program goes on, 0 that help or version was answered, 2 that the command line
  // was refused.
  std::optional<int> exitCode;
  std::string out;  // standard output, whole
  std::string err;  // standard error, whole
  // Expected empty whenever there is an exit code, even if a name was given: "--bogus a.pant"
  // yields no document.
  std::vector<std::string> documents;
  // Names without leading dashes or an attached value: "-style=fusion" is listed as "style".
  std::vector<std::string> unknown;
};

TEST(CommandLine, AnswersHelpAndVersionRefusesUnknownOptionsAndKeepsDocuments) {
  // The application name is global to the process, so it is kept here and put back after the loop.
  // The version line takes its capitalised "Zindlewick" from it, while usage and errors use the
  // lower-case name passed to the call.
  const QString name = QCoreApplication::applicationName();
  QCoreApplication::setApplicationName("Zindlewick");
  const std::string usage =
      "Usage: zindlewick [options] [file]\nPlays a game.\n\nOptions:\n"
      "  -h, --help     Shows this help.\n  -v, --version  Shows the version.\n\n"
      "Arguments:\n  file           A game to open.\n";
  const std::string tryHelp = "Try 'zindlewick --help' for more information.\n";
  const std::vector<Case> cases = {
      {"nothing", {}, true, std::nullopt, "", "", {}, {}},
      {"a document", {"week 3.pant"}, true, std::nullopt, "", "", {"week 3.pant"}, {}},
      {"--help", {"--help"}, true, 0, usage, "", {}, {}},
      {"-h with a document", {"a.pant", "-h"}, true, 0, usage, "", {}, {}},
      {"--version", {"--version"}, true, 0, "Zindlewick 9.8\n", "", {}, {}},
      {"-v", {"-v"}, true, 0, "Zindlewick 9.8\n", "", {}, {}},
      {"an unknown option",
       {"--bogus", "a.pant"},
       true,
       2,
       "",
       "zindlewick: Unknown option 'bogus'.\n" + tryHelp,
       {},
       {"bogus"}},
      {"a name beginning with '-' is an option",
       {"-x.pant"},
       true,
       2,
       "",
       "zindlewick: Unknown option 'x.pant'.\n" + tryHelp,
       {},
       {"x.pant"}},
      {"unknown options only listed",
       {"-style=fusion", "--bogus", "a.pant"},
       false,
       std::nullopt,
       "",
       "",
       {},
       {"style", "bogus"}},
      // Guards: an option's error that names no unknown option is nobody else's to take, so it
      // is refused on the first reading instead of starting a game that ignores it.
      {"a value given to --help",
       {"--help=all", "a.pant"},
       false,
       2,
       "",
       "zindlewick: Unexpected value after '--help'.\n" + tryHelp,
       {},
       {}},
      {"after --, a name beginning with '-'",
       {"--", "-x.pant", "--help"},
       true,
       std::nullopt,
       "",
       "",
       {"-x.pant", "--help"},
       {}},
      {"a name that is not UTF-8",
       {"bad\xff\xfe.pant"},
       true,
       std::nullopt,
       "",
       "",
       {"bad\xff\xfe.pant"},
       {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Both captures end before the first expectation, because GoogleTest prints failures to
    // standard output and they would otherwise land in the captured text.
    testing::internal::CaptureStdout();
    testing::internal::CaptureStderr();
    const fw::CommandLine line = fw::ReadCommandLine("zindlewick", c.arguments, kSyntax, c.reportErrors);
    const std::string out = testing::internal::GetCapturedStdout();
    const std::string err = testing::internal::GetCapturedStderr();
    EXPECT_EQ(line.exitCode, c.exitCode);
    EXPECT_EQ(out, c.out);
    EXPECT_EQ(err, c.err);
    EXPECT_EQ(line.documents, c.documents);
    EXPECT_EQ(line.unknownOptions, c.unknown);
  }
  QCoreApplication::setApplicationName(name);
}

}  // namespace
