// shs: the engine from the command line. Everything but the wiring lives in shs_cli.
#include <iostream>
#include <string>
#include <vector>

#include "cli/Shs.h"
#include "cli/TerminalPhraseSource.h"

int main(int argc, char** argv) {
  const std::vector<std::string> args(argv + 1, argv + argc);
  shs::cli::TTerminalPhraseSource terminal;
  return shs::cli::RunShs(args, std::cin, std::cout, std::cerr, terminal);
}
