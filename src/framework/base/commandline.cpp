// The program's command line, read with QCommandLineParser.
#include "framework/base/commandline.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QStringList>
#include <algorithm>
#include <cstdio>

namespace fw {
namespace {

// Arguments go through Latin-1 both ways: every byte becomes one character and comes back
// unchanged, so a file name that is not UTF-8 keeps its bytes (the options are ASCII).
QString FromBytes(const std::string& bytes) {
  return QString::fromLatin1(bytes.data(), static_cast<qsizetype>(bytes.size()));
}
std::string ToBytes(const QString& text) { return text.toLatin1().toStdString(); }

void Print(std::FILE* stream, const std::string& text) {
  std::fputs(text.c_str(), stream);
  std::fflush(stream);
}

}  // namespace

CommandLine ReadCommandLine(const std::string& program, const std::vector<std::string>& arguments,
                            const CommandLineSyntax& syntax, bool reportErrors) {
  QCommandLineParser parser;
  // "-style" is one option, as Qt's own options are written, not the letters s, t, y, l, e.
  parser.setSingleDashWordOptionMode(QCommandLineParser::ParseAsLongOptions);
  parser.setApplicationDescription(QString::fromStdString(syntax.description));
  const QCommandLineOption help({"h", "help"}, "Shows this help.");
  const QCommandLineOption version({"v", "version"}, "Shows the version.");
  parser.addOption(help);
  parser.addOption(version);
  if (!syntax.argumentName.empty())
    parser.addPositionalArgument(QString::fromStdString(syntax.argumentName),
                                 QString::fromStdString(syntax.argumentHelp),
                                 QString::fromStdString("[" + syntax.argumentName + "]"));

  QStringList list{FromBytes(program)};
  for (const std::string& a : arguments) list << FromBytes(a);
  CommandLine line;
  if (!parser.parse(list)) {
    for (const QString& option : parser.unknownOptionNames()) line.unknownOptions.push_back(ToBytes(option));
    // An error that names no unknown option (a value given to --help, say) is no option of
    // anyone else's: it is refused at once.
    if (reportErrors || line.unknownOptions.empty()) {
      Print(stderr, program + ": " + ToBytes(parser.errorText()) + "\nTry '" + program +
                        " --help' for more information.\n");
      line.exitCode = kUsageExitCode;
    }
    return line;
  }
  if (parser.isSet(help)) {
    // The parser's usage line names the program by the application's first argument, or by a
    // placeholder before there is an application: this one names the command as it was run.
    const std::string text = parser.helpText().toStdString();
    std::string usage = "Usage: " + program + " [options]";
    if (!syntax.argumentName.empty()) usage += " [" + syntax.argumentName + "]";
    Print(stdout, usage + text.substr(std::min(text.find('\n'), text.size())));
    line.exitCode = 0;
  } else if (parser.isSet(version)) {
    Print(stdout, QCoreApplication::applicationName().toStdString() + " " + syntax.version + "\n");
    line.exitCode = 0;
  } else {
    for (const QString& a : parser.positionalArguments()) line.documents.push_back(ToBytes(a));
  }
  return line;
}

}  // namespace fw
