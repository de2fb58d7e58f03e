// The Win32 routines that draw on a device context: DrawEdge's 3-D frames,
// the focus rectangle and DrawTextW.
#pragma once

#include "Types.h"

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
