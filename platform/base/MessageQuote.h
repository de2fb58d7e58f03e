// Outside input (an argument, a display name, the toolkit's own line about
// one) written into a message on a terminal: control characters and bytes
// that are not UTF-8 would reach the terminal as they are, and a huge value
// would fill it. Plain C++.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

// `text` with C0 and C1 control characters, DEL, the characters that reorder
// or break the line (bidirectional controls U+061C, U+200E, U+200F,
// U+202A-U+202E, U+2066-U+2069; U+2028, U+2029) and every byte that is not
// part of valid UTF-8 written as escapes (\n, \t, \e, \xNN, \u0085), and a
// backslash as \\, so every escape reads back unambiguously. At most
// `maxChars` characters come out, an escape counting its every character: a
// longer text is cut before a whole character or escape and ends in "..."
// (with a limit under 3, in as many dots as fit).
std::string Escaped(std::string_view text, std::size_t maxChars);

// The same between single quotes, cut at 60 characters: how a message names
// a value it was given.
std::string Quoted(std::string_view text);
