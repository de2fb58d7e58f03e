#include "Program.h"

#include <utility>

namespace {
// Made on first use: the program may describe itself from a static initialiser.
TProgramDescription& Description() {
  static TProgramDescription description;
  return description;
}
}  // namespace

void DescribeProgram(TProgramDescription description) { Description() = std::move(description); }

const TProgramDescription& Program() { return Description(); }
