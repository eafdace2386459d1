#pragma once

#include "brolt/venv.hpp"

namespace brolt::build {

// Builds the project's source distribution with the build front end in
// `venv` (into dist/). Without a usable environment: an "Error: " line and
// a request to end with status 1. RuntimeError when the front end fails.
void build_sdist(const venv::VirtualEnvironment& venv);

// Removes build artefacts, .venv, every __pycache__ directory and every
// stray .pyc file below the working directory.
void clean();

}  // namespace brolt::build
