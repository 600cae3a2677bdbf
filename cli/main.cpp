// korvane: the command-line front end over the program's core.

#include "cli/command.h"
#include "common/settings_table.h"
#include "cli/interrupt.h"
#include "cli/options.h"
#include "cli/stored_site.h"
#include "cli/terminal_text.h"
#include "common/program_folder.h"

#include <QCoreApplication>
#include <QGuiApplication>

#include <iostream>
#include <memory>

namespace {

// Qt's own debug output and warnings (a missing XDG_RUNTIME_DIR, font and
// platform notes) say nothing about what the user asked for, so they stay
// off the terminal; korvane writes its own messages itself. Qt's critical
// and fatal messages are kept: they come before something fails.
void qtMessage(QtMsgType type, const QMessageLogContext &, const QString &message) {
  if (type == QtCriticalMsg || type == QtFatalMsg)
    std::cerr << "korvane: " << korvane::cli::terminalLine(message.toStdString()) << std::endl;
}

} // namespace

int main(int argc, char **argv) {
  using namespace korvane::cli;
  qInstallMessageHandler(qtMessage);
  const std::vector<std::string> args = argumentList(argc, argv);
  // A command that tunes starts from the tune the window keeps (the LNB, its
  // oscillators, the switch and the wiring); its options apply on top.
  korvane::TuneSettings storedTune;
  if (tunes(args)) {
    const auto store = korvane::openNativeSettings(korvane::kBrandWord);
    storedTune = korvane::tuneSettingsFromStored(korvane::readStoredTuner(*store), korvane::readStoredWiring(*store));
  }
  ParseResult parsed = parseOptions(args, storedTune);
  if (!parsed) {
    std::cerr << "korvane: " << terminalLine(parsed.error) << '\n';
    for (const std::string &line : parsed.candidates)
      std::cerr << line << '\n';
    return kExitUsage;
  }
  ParsedCommand &command = *parsed.command;
  for (const std::string &note : command.notes)
    std::cerr << "korvane: " << note << '\n';
  // Downloads run the application's event loop. The installation sheet is
  // painted with fonts, which need the GUI application; it paints off the
  // screen, so it needs no display.
  std::unique_ptr<QCoreApplication> app;
  if (command.command == Command::Sheet) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    app = std::make_unique<QGuiApplication>(argc, argv);
  } else {
    app = std::make_unique<QCoreApplication>(argc, argv);
  }
  if (takesSite(command) && !(command.latitudeGiven && command.longitudeGiven)) {
    const auto store = korvane::openNativeSettings(korvane::kBrandWord);
    for (const std::string &note : applyStoredSite(command, korvane::readStoredSite(*store)))
      std::cerr << "korvane: " << note << '\n';
    command.storedZone = korvane::readStoredZone(*store);
  }
  installInterruptHandler();
  const std::string programFolder = korvane::executableFolder();
  CommandContext ctx{std::cout, std::cerr, programFolder, korvane::readSystemClock(),
                     korvane::userFiles(programFolder)};
  const CommandOutcome outcome = runCommand(command, ctx);
  std::cout.flush();
  if (outcome.status != 0)
    std::cerr << "korvane: " << terminalLine(outcome.error) << '\n';
  return outcome.status;
}
