#pragma once

namespace brolt {

// The distribution's version, or "dev" for a plain development build.
const char* version();

}  // namespace brolt
