// The canvas and what it draws with: fonts, pens and brushes.
#pragma once

#include <array>
#include <cstddef>
#include <functional>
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
