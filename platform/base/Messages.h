// Window messages a control can handle itself: painting, focus loss, which
// keys it keeps from the dialog around it, and the hover hint.
#pragma once

#include <cstdint>

#include "Types.h"

class TControl;

using WPARAM = std::uintptr_t;
using LPARAM = std::intptr_t;
using LRESULT = std::intptr_t;

struct TMessage {
  UINT Msg = 0;
  WPARAM WParam = 0;
  LPARAM LParam = 0;
  LRESULT Result = 0;
};

constexpr UINT WM_KILLFOCUS = 0x0008;
constexpr UINT WM_PAINT = 0x000F;        // WParam: a device context to draw into, or 0
constexpr UINT WM_GETDLGCODE = 0x0087;   // WParam: the key asked about; Result: DLGC_* bits
constexpr UINT CM_BASE = 0xB000;
constexpr UINT CM_DIALOGKEY = CM_BASE + 5;   // WParam: key; LParam: shift state; Result != 0: taken
constexpr UINT CM_HINTSHOW = CM_BASE + 48;   // LParam: THintInfo*; Result != 0: no hint

// Keys a control keeps for itself instead of leaving them to the dialog
// (focus moves on arrows and Tab, default and cancel buttons on Enter and Escape).
constexpr LRESULT DLGC_WANTARROWS = 0x0001;
constexpr LRESULT DLGC_WANTTAB = 0x0002;
constexpr LRESULT DLGC_WANTALLKEYS = 0x0004;
constexpr LRESULT DLGC_WANTCHARS = 0x0080;

// What a hover hint shows, where and for how long. A control's CM_HINTSHOW
// handler may change any of it.
struct THintInfo {
  TControl* HintControl = nullptr;
  TPoint HintPos;        // screen position of the hint window
  int HintMaxWidth = 0;
  TColor HintColor = clInfoBk;
  TRect CursorRect;      // client coordinates; the hint goes when the pointer leaves it
  TPoint CursorPos;      // the pointer, client coordinates
  int ReshowTimeout = 0;
  int HideTimeout = 2500;  // milliseconds the hint stays up
  String HintStr;
  void* HintData = nullptr;
};

inline HDC PaintDCOf(const TMessage& m) { return reinterpret_cast<HDC>(m.WParam); }
inline THintInfo* HintInfoOf(const TMessage& m) { return reinterpret_cast<THintInfo*>(m.LParam); }
