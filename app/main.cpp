/*
 * Passes the arguments, without the program's name, to Program::Main and returns its result.
 */
#include <iostream>
#include <span>

#include "app/Program.h"

int main(int argc, char** argv) {
  const std::span<const char* const> args(argv + 1, argc > 0 ? static_cast<size_t>(argc - 1) : 0);
  return plk::Program::Main(args, std::cout, std::cerr);
}
