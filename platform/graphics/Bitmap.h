// Bitmaps: off-screen pictures with a canvas of their own.
#pragma once

#include <memory>
#include <string>

#include "Canvas.h"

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
