// The screen object: its size, the cursor table, the windows that exist.
#pragma once

#include <map>
#include <vector>

#include "Controls.h"

class TForm;

// The screen: its size in physical pixels, and the table of cursors by number with the cursor
// that shows over the whole application.
class TScreen : public TComponent {
 public:
  explicit TScreen(TComponent* AOwner);
  ~TScreen() override;
  int Width() const;
  int Height() const;

  // The handle in slot n; 0 for an empty slot.
  HCURSOR Cursors(TCursor n) const;
  // Stores a value in slot n, first destroying the cursor the slot held.
  void SetCursors(TCursor n, HCURSOR h);
  TCursor Cursor() const { return cursor_; }
  // Shows slot n's cursor over the whole application; crDefault hands the
  // cursor back to the window under the pointer.
  void SetCursor(TCursor n);

  // Every window that exists right now, in creation order.
  int FormCount() const { return static_cast<int>(forms_.size()); }
  TForm* Forms(int i) const { return forms_.at(static_cast<size_t>(i)); }

 private:
  friend class TForm;
  std::vector<TForm*> forms_;
  std::map<TCursor, HCURSOR> cursors_;
  TCursor cursor_ = crDefault;
};

extern TScreen* Screen;
