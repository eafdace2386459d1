#pragma once

namespace brolt::build {

// Removes build artefacts, .venv, every __pycache__ directory and every
// stray .pyc file below the working directory.
void clean();

}  // namespace brolt::build
