#include "EyedropperOptions.h"

#include "ColorText.h"

String MagnifierText(int R, int G, int B, bool OutOfGamut) {
  return ColorFormText(TColorForm::Html, R, G, B) + (OutOfGamut ? u" !" : u"");
}

TScreenPickOptions EyedropperOptions(int Average, bool Magnifier) {
  TScreenPickOptions o;
  o.Average = Average;
  o.Magnifier = Magnifier;
  o.MagnifierText = MagnifierText;
  o.Cursor = kEyedropperCursor;
  return o;
}
