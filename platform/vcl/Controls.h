// Controls: the visual component tree. Every control stands on one native
// widget of the toolkit; windowed controls hold children, a tab order and focus.
#pragma once

#include <memory>
#include <vector>

#include "Classes.h"
#include "Graphics.h"
#include "Messages.h"

class TWinControl;
class TPopupMenu;

enum class TAlign { alNone, alTop, alBottom, alLeft, alRight, alClient };

struct TSizeConstraints {
  int MinWidth = 0, MinHeight = 0, MaxWidth = 0, MaxHeight = 0;  // 0: no limit
};

using TKeyEvent = std::function<void(TObject* Sender, Word& Key, TShiftState Shift)>;
using TMouseEvent = std::function<void(TObject* Sender, TMouseButton Button, TShiftState Shift, int X, int Y)>;

// Dragging: whether a press starts it on its own, and the events at its two ends.
enum class TDragMode { dmManual, dmAutomatic };
class TDragObject;
using TStartDragEvent = std::function<void(TObject* Sender, TDragObject*& DragObject)>;
using TEndDragEvent = std::function<void(TObject* Sender, TObject* Target, int X, int Y)>;

// A context menu asked for: by a right click at MousePos (client coordinates)
// or by the context-menu key, MousePos (-1, -1). Handled keeps the control's
// pop-up menu shut.
using TContextPopupEvent = std::function<void(TObject* Sender, TPoint MousePos, bool& Handled)>;

class TControl : public TComponent {
 public:
  explicit TControl(TComponent* AOwner);
  ~TControl() override;

  TWinControl* Parent() const { return parent_; }
  virtual void SetParent(TWinControl* p);

  int Left() const { return left_; }
  int Top() const { return top_; }
  int Width() const { return width_; }
  int Height() const { return height_; }
  void SetLeft(int v) { SetBounds(v, top_, width_, height_); }
  void SetTop(int v) { SetBounds(left_, v, width_, height_); }
  void SetWidth(int v) { SetBounds(left_, top_, v, height_); }
  void SetHeight(int v) { SetBounds(left_, top_, width_, v); }
  virtual void SetBounds(int l, int t, int w, int h);
  TRect BoundsRect() const { return Rect(left_, top_, left_ + width_, top_ + height_); }
  virtual int ClientWidth() const { return width_; }
  virtual int ClientHeight() const { return height_; }
  TRect ClientRect() const { return Rect(0, 0, ClientWidth(), ClientHeight()); }

  TAlign Align() const { return align_; }
  void SetAlign(TAlign a);
  TSizeConstraints& Constraints() { return constraints_; }
  void SetConstraints(const TSizeConstraints& c);

  bool Visible() const { return visible_; }
  virtual void SetVisible(bool v);
  void Show() { SetVisible(true); }
  void Hide() { SetVisible(false); }
  bool Enabled() const { return enabled_; }
  void SetEnabled(bool e);
  // Visible and enabled, and so are all its parents.
  bool Showing() const;

  TColor Color() const { return color_; }
  void SetColor(TColor c);
  TFont* Font() { return &font_; }

  // Caption or Text, whichever the control has.
  virtual String Text() const { return text_; }
  virtual void SetText(const String& t);
  String Caption() const { return Text(); }
  void SetCaption(const String& t) { SetText(t); }

  TCursor Cursor() const { return cursor_; }
  void SetCursor(TCursor c);
  String Hint() const { return hint_; }
  // A hover hint, and what an assistive technology reads as the control's description.
  void SetHint(const String& h);
  bool ShowHint() const { return showHint_; }
  void SetShowHint(bool s) { showHint_ = s; }

  // Sends a message straight to the control's WndProc and answers its result.
  LRESULT Perform(UINT Msg, WPARAM WParam = 0, LPARAM LParam = 0);

  void Invalidate();
  void Repaint();
  void Refresh() { Repaint(); }
  // Converts between this control's client coordinates and the screen's
  // physical pixels (the pointer's and the screen reader's coordinates).
  TPoint ClientToScreen(TPoint p) const;
  TPoint ScreenToClient(TPoint p) const;
  // Device pixels per logical pixel where the control shows: 1 on an
  // unscaled screen, 2 on a screen scaled to 200%.
  double ScaleFactor() const;

  TNotifyEvent OnClick;
  TNotifyEvent OnDblClick;
  TMouseEvent OnMouseDown;
  TMouseEvent OnMouseUp;
  TNotifyEvent OnResize;

  TDragMode DragMode() const { return dragMode_; }
  void SetDragMode(TDragMode m) { dragMode_ = m; }
  TStartDragEvent OnStartDrag;
  TEndDragEvent OnEndDrag;

  // The menu a right click on the control opens at the pointer, and the
  // context-menu key (Menu, Shift+F10) at the control's middle while it or a
  // control inside it has the focus. OnContextPopup comes first and may
  // handle the request itself. A menu that goes away is unset here.
  TPopupMenu* PopupMenu() const { return popupMenu_; }
  void SetPopupMenu(TPopupMenu* Menu);
  TContextPopupEvent OnContextPopup;

 protected:
  virtual void Click();
  virtual void DblClick();
  virtual void MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y);
  virtual void MouseMove(TShiftState Shift, int X, int Y);
  virtual void MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y);
  // Every message to the control passes here; an override handles its own
  // messages and hands the rest to the inherited WndProc.
  virtual void WndProc(TMessage& Message);
  virtual void Resize();
  // A custom-drawn control draws its face here; the canvas is the control's surface.
  virtual void Paint() {}
  virtual void ColorChanged();
  virtual void FontChanged();
  virtual void TextChanged() {}
  virtual void VisibleChanged() {}
  // A context menu asked for (MousePos as in TContextPopupEvent): runs
  // OnContextPopup, then opens the pop-up menu; true when either answered.
  virtual bool DoContextPopup(TPoint MousePos);
  // The colour the control shows where it draws its own background.
  TColor EffectiveBackground() const;
  // The font's colour, resolved, as drawn over Background: a colour the
  // desktop gives over a background the layout fixes is kept while it reads
  // there at 4.5:1, else it becomes black or white (Contrast.h). A colour the
  // layout fixes, or one over the desktop's own background, is kept.
  TColor TextColorOver(TColor Background) const;
  bool parentBackground_ = true;  // panels show the parent's colour unless told otherwise

 private:
  friend struct ControlAccess;
  friend class TPopupMenu;
  void DetachFromParent();
  void ApplyGeometry();
  void RealignChildren();

  TWinControl* parent_ = nullptr;
  struct Impl;
  std::unique_ptr<Impl> d_;
  int left_ = 0, top_ = 0, width_ = 0, height_ = 0;
  TAlign align_ = TAlign::alNone;
  TSizeConstraints constraints_;
  bool visible_ = true;
  bool enabled_ = true;
  TColor color_ = clBtnFace;
  TFont font_;
  String text_;
  TCursor cursor_ = crDefault;
  String hint_;
  bool showHint_ = false;
  TDragMode dragMode_ = TDragMode::dmManual;
  TPopupMenu* popupMenu_ = nullptr;
};

// A control whose face the program draws itself on a canvas of its surface.
class TGraphicControl : public TControl {
 public:
  explicit TGraphicControl(TComponent* AOwner);
  ~TGraphicControl() override;
  TCanvas* Canvas() const { return canvas_.get(); }

 protected:
  friend struct ControlAccess;
  std::unique_ptr<TDeviceContext> surface_;
  std::unique_ptr<TCanvas> canvas_;
};

struct TCreateParams {
  DWORD Style = 0;
  DWORD ExStyle = 0;
  std::string WinClassName;
};

class TWinControl : public TControl {
 public:
  explicit TWinControl(TComponent* AOwner);
  ~TWinControl() override;

  int ControlCount() const { return static_cast<int>(controls_.size()); }
  TControl* Controls(int i) const { return controls_.at(static_cast<size_t>(i)); }

  int TabOrder() const;
  void SetTabOrder(int n);
  bool TabStop() const { return tabStop_; }
  void SetTabStop(bool t);
  bool DoubleBuffered() const { return doubleBuffered_; }
  // A double-buffered control paints every pixel itself: its background is
  // not erased before a paint.
  void SetDoubleBuffered(bool b);

  // The control's window, for capture and painting.
  HWND Handle() const;

  virtual bool CanFocus() const;
  virtual void SetFocus();
  bool Focused() const;

  // The style bits the control's window was last created with.
  DWORD WindowStyle() const { return style_; }
  bool HandleAllocated() const { return handleAllocated_; }
  void HandleNeeded();
  // Throws the window away and creates it again from fresh parameters.
  void RecreateWnd();

  // The tab-order walk: the next control after `current` that can take the focus.
  TWinControl* FindNextControl(TWinControl* current, bool forward) const;
  // Moves the focus there as Tab (forward) or Shift+Tab does: as keyboard
  // focus, which the control then shows.
  void SelectNext(TWinControl* current, bool forward);

  TKeyEvent OnKeyDown;

 protected:
  virtual void CreateParams(TCreateParams& Params);
  // Applies freshly computed parameters to the native widget.
  virtual void CreateWindowHandle(const TCreateParams& Params) { (void)Params; }
  virtual void KeyDown(Word& Key, TShiftState Shift);
  // Without an override: WM_PAINT on a bare window validates it and draws
  // nothing, WM_GETDLGCODE keeps no keys, CM_DIALOGKEY goes on to the children.
  void WndProc(TMessage& Message) override;
  virtual void KeyUp(Word& Key, TShiftState Shift) { (void)Key; (void)Shift; }
  virtual void DoEnter() {}
  virtual void DoExit() {}

 private:
  friend class TControl;
  friend struct ControlAccess;
  void CollectTabOrder(std::vector<TWinControl*>& out) const;

  std::vector<TControl*> controls_;
  std::vector<TWinControl*> tabList_;
  std::unique_ptr<TWindowHandle> handle_;
  bool tabStop_ = false;
  bool doubleBuffered_ = false;
  bool handleAllocated_ = false;
  DWORD style_ = 0;
};

// Painting a window outside a device context handed in by its paint message.
// BeginPaint answers a context that draws straight onto the window while the
// window is being painted, and one that keeps nothing at any other time.
struct PAINTSTRUCT {
  HDC hdc = nullptr;
  BOOL fErase = 0;
  TRect rcPaint;
};
HDC BeginPaint(HWND Wnd, PAINTSTRUCT* Paint);
BOOL EndPaint(HWND Wnd, const PAINTSTRUCT* Paint);
// How many BeginPaint calls the program has made so far.
int PaintsBegun();

// A windowed control that draws its own face on a canvas.
class TCustomControl : public TWinControl {
 public:
  explicit TCustomControl(TComponent* AOwner);
  ~TCustomControl() override;
  TCanvas* Canvas() const { return canvas_.get(); }

 protected:
  friend struct ControlAccess;
  std::unique_ptr<TDeviceContext> surface_;
  std::unique_ptr<TCanvas> canvas_;
};
