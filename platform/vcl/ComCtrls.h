// Common controls: up-down arrows attached to an edit, and the track bar.
#pragma once

#include "Controls.h"
#include "StdCtrls.h"

class TArrowKeyFilter;  // steps the position on the edit's arrow keys

// Up-down arrows that keep their value in the text of an attached edit: the
// position is read back by parsing that text, and written into it as decimal.
class TUpDown : public TWinControl {
 public:
  explicit TUpDown(TComponent* AOwner);
  ~TUpDown() override;

  TEdit* Associate() const { return associate_; }
  void SetAssociate(TEdit* e);
  int Min() const { return min_; }
  int Max() const { return max_; }
  void SetMin(int v) { min_ = v; }
  void SetMax(int v) { max_ = v; }
  int Increment() const { return increment_; }
  void SetIncrement(int v) { increment_ = v; }

  // The attached edit's text when it is a whole number in range, else the
  // last valid position.
  int Position() const;
  // Writes the value's decimal text into the edit only when the value changes.
  void SetPosition(int v);
  // One press of an arrow: up (+1) or down (-1), no wrap-around.
  void Step(int direction);

  // Parses text the way the position is read: digits only, within [lo, hi].
  static bool ParseWhole(const String& text, int lo, int hi, int& value);

 protected:
  void MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) override;
  void MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y) override;

 private:
  friend class UpDownWidget;
  TEdit* associate_ = nullptr;
  TArrowKeyFilter* keyFilter_ = nullptr;
  int min_ = 0, max_ = 100, increment_ = 1;
  mutable int position_ = 0;
  int pressed_ = 0;  // +1 or -1 while an arrow is held
};

// Track bar window styles.
constexpr DWORD TBS_AUTOTICKS = 0x0001;
constexpr DWORD TBS_VERT = 0x0002;
constexpr DWORD TBS_HORZ = 0x0000;
constexpr DWORD TBS_TOP = 0x0004;
constexpr DWORD TBS_BOTH = 0x0008;
constexpr DWORD TBS_NOTICKS = 0x0010;
constexpr DWORD TBS_ENABLESELRANGE = 0x0020;
constexpr DWORD TBS_FIXEDLENGTH = 0x0040;
constexpr DWORD TBS_NOTHUMB = 0x0080;
constexpr DWORD TBS_TOOLTIPS = 0x0100;

enum class TTickStyle { tsNone, tsAuto, tsManual };

class TTrackBar : public TWinControl {
 public:
  explicit TTrackBar(TComponent* AOwner);

  int Min() const { return min_; }
  int Max() const { return max_; }
  void SetMin(int v);
  void SetMax(int v);
  int Position() const { return position_; }
  // Clamps to the range; fires OnChange once, before returning, only on a change.
  void SetPosition(int v);
  int LineSize() const { return lineSize_; }
  void SetLineSize(int v) { lineSize_ = v; }
  int PageSize() const { return pageSize_; }
  void SetPageSize(int v) { pageSize_ = v; }
  int Frequency() const { return frequency_; }
  void SetFrequency(int v) { frequency_ = v; Invalidate(); }
  int ThumbLength() const { return thumbLength_; }
  void SetThumbLength(int v) { thumbLength_ = v; Invalidate(); }
  TTickStyle TickStyle() const { return tickStyle_; }
  void SetTickStyle(TTickStyle t);
  bool ShowSelRange() const { return showSelRange_; }
  void SetShowSelRange(bool s);
  int SelStart() const { return selStart_; }
  int SelEnd() const { return selEnd_; }
  void SetSelStart(int v) { selStart_ = v; Invalidate(); }
  void SetSelEnd(int v) { selEnd_ = v; Invalidate(); }

  // Whether the window draws the wide groove (selection range style) or the thin one.
  bool WideGroove() const { return wideGroove_; }
  // Geometry of the drawn parts, in client coordinates.
  TRect ChannelRect() const;
  TRect ThumbRect() const;

  TNotifyEvent OnChange;

 protected:
  void CreateParams(TCreateParams& Params) override;
  void CreateWindowHandle(const TCreateParams& Params) override;
  void KeyDown(Word& Key, TShiftState Shift) override;
  void KeyUp(Word& Key, TShiftState Shift) override;
  void MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) override;
  void MouseMove(TShiftState Shift, int X, int Y) override;
  void MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y) override;
  virtual void Changed();

 private:
  friend class TrackWidget;
  // A scroll notification from the user: store the position, then report it.
  void UserScroll(int v);
  int PositionAt(int x) const;
  int min_ = 0, max_ = 10, position_ = 0;
  int lineSize_ = 1, pageSize_ = 2, frequency_ = 1, thumbLength_ = 20;
  int selStart_ = 0, selEnd_ = 0;
  TTickStyle tickStyle_ = TTickStyle::tsAuto;
  bool showSelRange_ = true;
  bool wideGroove_ = false;
  bool tracking_ = false;
  int grabOffset_ = 0;
};
