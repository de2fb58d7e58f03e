// The entry point of the program's toolkit part (velmora-toolkit.so), which
// the start (Ostrel.cpp) loads by this name once the command line asks for
// a window or a pick (platform/session/ToolkitPart.h). It runs the program
// from the display check on, takes over the grab the start took for a pick
// (null: none), and answers the exit status.
#pragma once

#include "X11PickGrab.h"

constexpr const char* kToolkitMainName = "VelmoraToolkitMain";
extern "C" int VelmoraToolkitMain(int argc, char** argv, TX11PickGrab* Grab);
using TToolkitMain = decltype(&VelmoraToolkitMain);
