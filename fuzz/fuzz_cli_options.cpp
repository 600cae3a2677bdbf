// The command line of the command-line program.
//
// Input: the arguments, separated by NUL or newline bytes. Property: a refused
// command line says why in one line.

#include "cli/options.h"
#include "fuzz_target.h"

KORVANE_FUZZ_TARGET(cli_options) {
  using namespace korvane;
  const std::vector<std::string> args = fuzz::splitAt(data, size, std::string_view("\0\n", 2));
  const cli::ParseResult result = cli::parseOptions(args);
  if (!result) {
    FUZZ_CHECK(!result.error.empty());
    FUZZ_CHECK(result.error.find('\n') == std::string::npos);
  }
  return 0;
}
