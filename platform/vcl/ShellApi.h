// Handing an address to the desktop, as the shell's "open" verb does.
#pragma once

#include <functional>

#include "WinApi.h"

constexpr int SW_SHOWNORMAL = 1;
// Results of ShellExecuteW at or below 32 are errors.
constexpr int SE_ERR_FNF = 2;        // nothing to open
constexpr int SE_ERR_NOASSOC = 31;   // nothing here opens that kind of file or address

// Opens File with the verb "open" (or no verb). Only a web address (http or
// https) is opened: it goes to the desktop's opener as one address, never
// through a shell; everything else is refused. Parameters, Directory and
// ShowCmd have no use for an address. Answers a value above 32 when the
// address was handed on, an error code otherwise.
HINSTANCE ShellExecuteW(HWND hwnd, const char16_t* Operation, const char16_t* File, const char16_t* Parameters,
                        const char16_t* Directory, int ShowCmd);

// Whatever opens a web address in the user's browser; true when it took the
// address. Tests put one of their own in place; null restores the desktop's.
using TUrlOpener = std::function<bool(const String& Address)>;
TUrlOpener SetUrlOpener(TUrlOpener opener);
// Whether ShellExecuteW would hand this address on.
bool IsWebAddress(const String& Address);
