#pragma once

#include <memory>
#include <string>
#include <vector>

#include "brolt/argparse/parser.hpp"

namespace brolt::cli {

using argparse::ArgumentParser;
using argparse::Namespace;

// Parses `argv` (the arguments after the program name), enters --directory
// and runs the chosen command's handler, returning its status.
int main(const std::vector<std::string>& argv);

// The command line: the top-level parser with its eight commands.
std::unique_ptr<ArgumentParser> make_parser();

}  // namespace brolt::cli
