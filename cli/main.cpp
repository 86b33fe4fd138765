// shs: the engine from the command line. Everything but the wiring lives in shs_cli.
#include <unistd.h>

#include <iostream>
#include <string>
#include <vector>

#include "TerminalPhraseSource.h"
#include "cli/FdInput.h"
#include "cli/Shs.h"
#include "engine/CoreDumps.h"

int main(int argc, char** argv) {
  // First of all, before anything secret is held: no core dump, no other process reading it.
  shs::TurnCoreDumpsOff();
  const std::vector<std::string> args(argv + 1, argv + argc);
  shs::cli::TTerminalPhraseSource terminal;
  shs::cli::TFdInputBuffer standardInput(STDIN_FILENO);
  std::istream in(&standardInput);
  return shs::cli::RunShs(args, in, std::cout, std::cerr, terminal);
}
