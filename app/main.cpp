/*
 * Hands the arguments after the program name to RunCommandLine; an empty argv gives none.
 */
#include <algorithm>
#include <iostream>
#include <string>
#include <vector>

#include "app/command_line.hpp"

int main(int argc, char** argv) {
  const std::vector<std::string> args(argv + std::min(argc, 1), argv + argc);
  return busdrive::RunCommandLine(args, std::cout, std::cerr);
}
