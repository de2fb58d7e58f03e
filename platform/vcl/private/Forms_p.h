// Layer-internal: what the application asks of its forms when it starts running.
#pragma once

// The program ends as its close box would end it when another client destroys
// the main window (a session tool, a window manager's clean-up).
void CloseWhenMainWindowDestroyed();
