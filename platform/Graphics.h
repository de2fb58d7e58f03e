// Drawing: fonts, pens, brushes, bitmaps and their canvas, device contexts,
// system colours and the Win32 blit routines.
#pragma once

#include <array>
#include <cstddef>
#include <memory>
#include <string>

#include "Classes.h"
#include "Types.h"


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
  // All four at once, with one change notification.
  void Set(const std::string& name, int height, TColor color, TFontStyles style) {
    name_ = name; height_ = height; color_ = color; style_ = style; Changed();
  }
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
//
// Figures follow the Windows coverage rules: Rectangle and FillRect leave out
// the right and bottom edge, a polygon's fill holds the pixels on its left and
// top edges only, and a line leaves out its end point. Nothing is smoothed.
// Under pmXor the pen inverts each pixel of an outline once, and a fill
// leaves the outline's pixels to the pen.
class TCanvas : public TPersistent {
 public:
  explicit TCanvas(HDC dc);
  HDC Handle() const { return dc_; }

  TPen Pen;
  TBrush Brush;
  TFont Font;

  // The Pixels property: reading outside the surface answers CLR_INVALID.
  TColor GetPixel(int x, int y) const;
  void SetPixel(int x, int y, TColor c);
  // Fills [Left, Right) x [Top, Bottom) with the brush.
  void FillRect(const TRect& r);
  // Outlines [X1, X2) x [Y1, Y2) with the pen and fills the inside with the brush.
  void Rectangle(int X1, int Y1, int X2, int Y2);
  void Rectangle(const TRect& r) { Rectangle(r.Left, r.Top, r.Right, r.Bottom); }
  // The closed polygon through the points: filled with the brush (alternate
  // rule), outlined with the pen.
  void Polygon(const TPoint* Points, int Count);
  template <std::size_t N>
  void Polygon(const std::array<TPoint, N>& Points) { Polygon(Points.data(), static_cast<int>(N)); }
  // The dotted focus frame along the rectangle's inside edge; drawing it twice removes it.
  void DrawFocusRect(const TRect& r);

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
  // Device pixels per logical pixel (1 by default). The canvas still speaks
  // logical pixels; a bitmap drawn for a scaled screen at its ratio comes out
  // sharp there. A change of ratio starts the picture afresh.
  double ScaleFactor() const;
  void SetScaleFactor(double scale);
  TCanvas* Canvas() { return canvas_.get(); }
  // Loads a picture of the program's resources (":/name.png"); false when missing.
  bool LoadFromResource(const std::string& path);

 private:
  void Reallocate(int w, int h, double scale);
  std::unique_ptr<TDeviceContext> dc_;
  std::unique_ptr<TCanvas> canvas_;
};

// Resolves a system colour (top bit set) to the desktop theme's colour;
// plain colours pass unchanged.
TColor ColorToRGB(TColor c);
// The theme's colour for a COLOR_* index; 0 for an index with no colour.
DWORD GetSysColor(int index);

// DrawEdge: which borders, on which sides, and how.
constexpr UINT BDR_RAISEDOUTER = 0x0001, BDR_SUNKENOUTER = 0x0002, BDR_RAISEDINNER = 0x0004,
               BDR_SUNKENINNER = 0x0008;
constexpr UINT EDGE_RAISED = BDR_RAISEDOUTER | BDR_RAISEDINNER;  // 5
constexpr UINT EDGE_SUNKEN = BDR_SUNKENOUTER | BDR_SUNKENINNER;  // 10
constexpr UINT EDGE_ETCHED = BDR_SUNKENOUTER | BDR_RAISEDINNER;  // 6
constexpr UINT EDGE_BUMP = BDR_RAISEDOUTER | BDR_SUNKENINNER;    // 9
constexpr UINT BF_LEFT = 0x0001, BF_TOP = 0x0002, BF_RIGHT = 0x0004, BF_BOTTOM = 0x0008;
constexpr UINT BF_RECT = BF_LEFT | BF_TOP | BF_RIGHT | BF_BOTTOM;
constexpr UINT BF_MIDDLE = 0x0800, BF_SOFT = 0x1000, BF_ADJUST = 0x2000;
// A one-pixel outer and inner border in the system's 3-D colours, the middle
// in the button face colour with BF_MIDDLE. BF_ADJUST leaves the rectangle
// inside the borders in `rc`.
BOOL DrawEdge(HDC dc, TRect* rc, UINT edge, UINT flags);
BOOL DrawFocusRect(HDC dc, const TRect* rc);

// DrawTextW: placing of the text in its rectangle.
constexpr UINT DT_LEFT = 0x0000, DT_CENTER = 0x0001, DT_RIGHT = 0x0002, DT_VCENTER = 0x0004,
               DT_BOTTOM = 0x0008, DT_SINGLELINE = 0x0020, DT_NOCLIP = 0x0100;
// One line of text in the font and font colour of the context's canvas, on
// the canvas's brush colour unless its brush is clear, clipped to `rc`.
// Count -1 takes the text to its terminating zero. Answers the line's height.
int DrawTextW(HDC dc, const char16_t* text, int count, TRect* rc, UINT format);

BOOL StretchBlt(HDC dst, int x, int y, int w, int h, HDC src, int sx, int sy, int sw, int sh, DWORD rop);
BOOL BitBlt(HDC dst, int x, int y, int w, int h, HDC src, int sx, int sy, DWORD rop);
