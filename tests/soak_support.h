// Resident memory of this process, for the soak tests: the sanitizers hold
// freed memory back on purpose, so under them growth is reported but not judged.
#pragma once

#include <cstdio>

// Anonymous resident memory (heap, stacks, private maps), in kB. Pages of
// libraries and fonts that a long run happens to touch for the first time
// are left out: they are shared and come back from the files.
inline long ResidentKb() {
  long kb = -1;
  if (std::FILE* f = std::fopen("/proc/self/status", "r")) {
    char line[256];
    while (std::fgets(line, sizeof line, f))
      if (std::sscanf(line, "RssAnon: %ld", &kb) == 1) break;
    std::fclose(f);
  }
  return kb;
}

#ifdef VELMORA_SANITIZED
constexpr bool kJudgeMemory = false;
#else
constexpr bool kJudgeMemory = true;
#endif
