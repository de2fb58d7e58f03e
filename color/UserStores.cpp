/*
 * Function-local statics build each store once, on its first call, even if threads race.
 */
#include "UserStores.h"

THistoryStore& UserHistory() {
  static THistoryStore history(HistoryFolder());
  return history;
}

TPaletteStore& UserPalettes() {
  static TPaletteStore palettes(PaletteFolder());
  return palettes;
}
