// Stored layouts: the tables that describe a window's components, and the
// one routine that builds a window from them.
#pragma once

#include <cstddef>

#include "Controls.h"

class TForm;

// One row per component, in creation order.
struct TLayoutFont {
  const char* Name;
  int Height;
  TColor Color;
  TFontStyles Style;
};

constexpr TColor kNoColor = clNone;  // a row that leaves the control's colour alone
constexpr int kNoTab = -1;           // a row for a component without a place in the tab order

struct TLayoutRow {
  TComponent* (*Create)(TForm* form);  // makes the component and stores it in its field
  const char* Name;
  const char* Parent;  // nullptr: the window itself
  int Left, Top, Width, Height;
  const char16_t* Text;     // nullptr: none
  const TLayoutFont* Font;  // nullptr: the parent's font
  TColor Color;
  int Tag;
  int TabOrder;
  void (*Setup)(TForm* form, TComponent* c);  // settings particular to the class, event bindings
};

// Builds a window's components from its rows, parents before children.
void LoadLayout(TForm* form, const TLayoutRow* rows, size_t count);

// The first two entries of a row for the window's field `name`, a component
// of class T: its maker and its name. A window's table says which window it
// is with `using Form = TTheWindow;` in the table's scope.
#define LAYOUT_FIELD(T, name) &MakeInto<Form, T, &Form::name>, #name

template <class Form, class T, T* Form::*Field>
TComponent* MakeInto(TForm* form) {
  auto* self = static_cast<Form*>(form);
  T* c = new T(form);
  self->*Field = c;
  return c;
}
