// Writes panel_reference.txt, the table the hexagon panel's model is held to
// on every architecture: the darkening for every blackness and channel value,
// the hexagons' half widths, and a digest of the whole layout for every width
// (tests/PanelReference.h says what each line holds).
//
// The kept table was written once on amd64, by the model as it was while it
// computed in x87 extended precision (long double), before the portable
// arithmetic replaced it:
//   cmake --build build --target make_panel_reference
//   ./build/tests/unit/make_panel_reference > tests/unit/data/panel_reference.txt
// Run from a later model, it must write the same file.
#include <cstdio>

#include "PanelReference.h"

int main() {
  using namespace panel_reference;
  std::puts("# The hexagon panel's model as amd64 computed it in x87 extended precision;");
  std::puts("# written by make_panel_reference.cpp, checked by test_panel_reference.cpp.");
  std::puts(HalfWidthLine().c_str());
  for (int p = 0; p <= kLastPercent; ++p) std::puts(DarkenLine(p).c_str());
  for (int w = kFirstWidth; w <= kLastWidth; ++w) std::puts(LayoutLine(w).c_str());
  return std::fflush(stdout) == 0 ? 0 : 1;
}
