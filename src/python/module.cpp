#include <nanobind/nanobind.h>

NB_MODULE(brolt, m) {}
