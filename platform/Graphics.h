// Drawing: fonts, pens, brushes, bitmaps and their canvas, device contexts,
// system colours and the Win32 blit routines.
#pragma once

#include <memory>
#include <string>

#include "Classes.h"
#include "Types.h"

class QImage;

enum TFontStyle : unsigned { fsBold = 1, fsItalic = 2, fsUnderline = 4, fsStrikeOut = 8 };
using TFontStyles = unsigned;

class TFont : public TPersistent {
 public:
  std::string Name() const { return name_; }
  void SetName(const std::string& n) { name_ = n; Changed(); }
  // Negative: character height in pixels (the em box); positive: cell height.
  int Height() const { return height_; }
  void SetHeight(int h) { height_ = h; Changed(); }
  TColor Color() const { return color_; }
  void SetColor(TColor c) { color_ = c; Changed(); }
  TFontStyles Style() const { return style_; }
  void SetStyle(TFontStyles s) { style_ = s; Changed(); }
  void Assign(const TFont& f) { name_ = f.name_; height_ = f.height_; color_ = f.color_; style_ = f.style_; Changed(); }
  std::function<void()> OnChange;

 private:
  void Changed() { if (OnChange) OnChange(); }
  std::string name_ = "MS Sans Serif";
  int height_ = -11;
  TColor color_ = clWindowText;
  TFontStyles style_ = 0;
};

enum class TPenMode { pmCopy, pmXor, pmNot };
enum class TPenStyle { psSolid, psClear };
enum class TBrushStyle { bsSolid, bsClear };

struct TPen {
  TColor Color = clBlack;
  int Width = 1;
  TPenMode Mode = TPenMode::pmCopy;
  TPenStyle Style = TPenStyle::psSolid;
};

struct TBrush {
  TColor Color = clWhite;
  TBrushStyle Style = TBrushStyle::bsSolid;
};

// A drawing surface: a bitmap, a control's face or the desktop.
class TCanvas : public TPersistent {
 public:
  explicit TCanvas(HDC dc) : dc_(dc) {}
  HDC Handle() const { return dc_; }

  TPen Pen;
  TBrush Brush;
  TFont Font;

  // The Pixels property: reading outside the surface answers CLR_INVALID.
  TColor GetPixel(int x, int y) const;
  void SetPixel(int x, int y, TColor c);
  // Fills [Left, Right) x [Top, Bottom) with the brush.
  void FillRect(const TRect& r);

 private:
  HDC dc_;
};

// An off-screen picture, 32 bits per pixel.
class TBitmap : public TPersistent {
 public:
  TBitmap();
  ~TBitmap() override;
  int Width() const;
  int Height() const;
  void SetWidth(int w);
  void SetHeight(int h);
  void SetSize(int w, int h);
  TCanvas* Canvas() { return canvas_.get(); }
  // Loads a picture of the program's resources (":/name.png"); false when missing.
  bool LoadFromResource(const std::string& path);
  const QImage& Image() const;
  QImage& Image();

 private:
  std::unique_ptr<TDeviceContext> dc_;
  std::unique_ptr<TCanvas> canvas_;
};

// Resolves a system colour (top bit set) to the desktop theme's colour;
// plain colours pass unchanged.
TColor ColorToRGB(TColor c);
// The theme's colour for a COLOR_* index; 0 for an index with no colour.
DWORD GetSysColor(int index);

BOOL StretchBlt(HDC dst, int x, int y, int w, int h, HDC src, int sx, int sy, int sw, int sh, DWORD rop);
BOOL BitBlt(HDC dst, int x, int y, int w, int h, HDC src, int sx, int sy, DWORD rop);
