// The program's command line: --help and --version answered, unknown options refused, and the
// documents it names.
#pragma once

#include <optional>
#include <string>
#include <vector>

namespace fw {

// What the program's command line holds besides its options, for the help and the version.
struct CommandLineSyntax {
  std::string version;       // what --version prints after the application's name
  std::string description;   // the line under the usage
  std::string argumentName;  // the one argument's name in the usage, as "[file]"
  std::string argumentHelp;
};

// The command line read.
struct CommandLine {
  // Set when the command line has been answered (help, version, or a wrong option) and the
  // program ends with this code without starting.
  std::optional<int> exitCode;
  // The arguments that are no options, as the system's bytes (a file name need not be UTF-8);
  // after "--" every argument is one, also when it begins with '-'.
  std::vector<std::string> documents;
  // The options not recognised (without their dashes).
  std::vector<std::string> unknownOptions;
};

// The exit code of a command line with an unknown option.
inline constexpr int kUsageExitCode = 2;

// Reads `arguments` (without the program's own name). -h/--help prints the usage and
// -v/--version the name and version on standard output (exit code 0). An unknown option is
// reported on standard error with kUsageExitCode when `reportErrors`; otherwise only listed.
// Any other error (a value given to an option that takes none) is always reported.
// `program` is the command's name shown in the usage and the messages.
CommandLine ReadCommandLine(const std::string& program, const std::vector<std::string>& arguments,
                            const CommandLineSyntax& syntax, bool reportErrors);

}  // namespace fw
