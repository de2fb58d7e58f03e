// Placing a top-level window by its outer frame. Before the window maps, the
// frame is the one the window manager says it will draw (or none); at the
// window's first exposure, the one it did draw, and the window moves once if
// it does not stand where that frame puts it. After that the window manager
// has the last word.
#pragma once

#include <QPoint>
#include <QRect>
#include <QSize>

#include <functional>

class QWidget;

// Where the frame's corner goes, for an outer frame of a given size.
using FrameCorner = std::function<QPoint(QSize outer)>;

// The corner that centres a frame of size `outer` in `area`.
QPoint CentredIn(const QRect& area, QSize outer);

// The corner that puts a frame of size `outer` beside the frame `other`,
// `gap` pixels away, their tops level: right of it where the screen has
// room, else left of it, else on the side with more room; kept inside
// `screen` all the same.
QPoint BesideFrame(const QRect& other, const QRect& screen, QSize outer, int gap);

// A top-level window's outer frame as it stands on the screen now.
QRect OuterFrame(QWidget* w);

// Places the top-level window `w` (its native window made) by its frame: at
// once when it shows already, else as it shows, with the size it has then,
// and again at its first exposure. `placed` hears the frame's corner each
// time one is chosen.
void PlaceByFrame(QWidget* w, FrameCorner corner, std::function<void(QPoint)> placed = {});

// Whether the window is still being placed: it has not been exposed yet, or
// its frame is still followed for a moment after its first exposure.
bool BeingPlaced(QWidget* w);
