// Extra controls: panel, paint box, image, timer.
#pragma once

#include <memory>

#include "Controls.h"

struct TPicture;   // a picture at its own resolution
class TTimerHost;  // the toolkit's timer behind a TTimer

enum class TBevelCut { bvNone, bvLowered, bvRaised };

// A panel that is a Tab stop is pressed by Space and Enter as by a click,
// and shows the focus frame round its edge when the keyboard focused it.
class TPanel : public TCustomControl {
 public:
  explicit TPanel(TComponent* AOwner);
  TBevelCut BevelOuter() const { return bevelOuter_; }
  TBevelCut BevelInner() const { return bevelInner_; }
  void SetBevelOuter(TBevelCut b) { bevelOuter_ = b; Invalidate(); }
  void SetBevelInner(TBevelCut b) { bevelInner_ = b; Invalidate(); }
  int BevelWidth() const { return bevelWidth_; }
  void SetBevelWidth(int w) { bevelWidth_ = w; Invalidate(); }
  // Whether the panel shows its parent's background instead of its own colour.
  bool ParentBackground() const { return parentBackground_; }
  void SetParentBackground(bool b);

 protected:
  void Paint() override;
  void TextChanged() override { Invalidate(); }
  void KeyDown(Word& Key, TShiftState Shift) override;
  void WndProc(TMessage& Message) override;

 private:
  TBevelCut bevelOuter_ = TBevelCut::bvRaised;
  TBevelCut bevelInner_ = TBevelCut::bvNone;
  int bevelWidth_ = 1;
};

class TPaintBox : public TGraphicControl {
 public:
  explicit TPaintBox(TComponent* AOwner);
  TNotifyEvent OnPaint;

 protected:
  void Paint() override;
};

// A picture. It can take the focus from the keyboard when it is made a Tab
// stop (its keys go to OnKeyDown), and then shows the focus frame round it.
class TImage : public TCustomControl {
 public:
  explicit TImage(TComponent* AOwner);
  ~TImage() override;
  // Loads the picture from the program's resources; false when it is missing.
  bool LoadPicture(const std::string& resource);
  bool HasPicture() const;
  int PictureWidth() const;
  int PictureHeight() const;
  bool Center() const { return center_; }
  void SetCenter(bool c) { center_ = c; Invalidate(); }
  bool Stretch() const { return stretch_; }
  void SetStretch(bool s) { stretch_ = s; Invalidate(); }
 protected:
  void Paint() override;
  void MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) override;

 private:
  std::unique_ptr<TPicture> picture_;
  bool center_ = false;
  bool stretch_ = false;
};

class TTimer : public TComponent {
 public:
  explicit TTimer(TComponent* AOwner);
  ~TTimer() override;
  bool Enabled() const { return enabled_; }
  void SetEnabled(bool e);
  int Interval() const { return interval_; }
  void SetInterval(int ms);
  TNotifyEvent OnTimer;

 private:
  void Update();
  TTimerHost* timer_;
  bool enabled_ = true;
  int interval_ = 1000;
};
