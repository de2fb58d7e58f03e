// A file the user named for an export (a palette as CSS, say): written
// whole or not at all. The bytes go into a new file beside it, which is
// flushed to the disk and then renamed over the name, and the folder is
// flushed so the rename lasts; a failure leaves whatever was there as it
// was and no stray file behind. The file gets the modes the user's umask
// gives a new file, as any program's saved file does. A name that is a
// symbolic link is replaced by the file, as an editor's save replaces it.
// POSIX calls, no toolkit.
#pragma once

#include <string>
#include <string_view>

// Empty, or why the file could not be written ("No space left on device").
std::string WriteExportFile(const std::string& Path, std::string_view Bytes);
