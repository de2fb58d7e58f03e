// Colour texts of the user's own: a template whose placeholders stand for
// the channels. Plain text, no window.
//
//   %r %g %b     the channel in decimal, 0..255
//   %RR %GG %BB  the channel as two hex digits, upper case
//   %rr %gg %bb  the channel as two hex digits, lower case
//   %fr %fg %fb  the channel as a fraction 0..1 with three decimals (0.235)
//   %%           a percent sign
// Anything else after a % is an error, and so is a % with nothing after it.
#pragma once

#include <string>
#include <string_view>

// Whether Text is meant as a template rather than a form's name: it holds a %.
bool IsColorTemplate(std::string_view Text);
// Checks a template; false with Problem naming the first placeholder it does
// not know ("unknown placeholder %x").
bool CheckColorTemplate(std::string_view Template, std::string& Problem);
// The template with its placeholders filled in; a template that does not
// pass the check comes back with its unknown parts left as they are.
std::string FillColorTemplate(std::string_view Template, int R, int G, int B);
