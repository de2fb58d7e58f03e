# Run by `cmake --install` (resources/CMakeLists.txt): writes the desktop
# entry with Exec= naming the binary at its installed absolute path, from
# the prefix of this install and the build's binary folder (GNUInstallDirs'
# CMAKE_INSTALL_BINDIR). Set by the caller: entry_template (the entry with
# @VELMORA_INSTALLED_EXEC@ left in it), entry_file (where it goes before
# it is installed), entry_bindir.
if(IS_ABSOLUTE "${entry_bindir}")
  set(binary "${entry_bindir}/velmora")
else()
  set(binary "${CMAKE_INSTALL_PREFIX}/${entry_bindir}/velmora")
endif()
cmake_path(NORMAL_PATH binary)
if(binary MATCHES "[\n\r\t]")
  message(FATAL_ERROR "the install's binary path cannot be named in a desktop entry: ${binary}")
endif()
# Exec= reserves some characters: a path with any of them is written in
# double quotes, where a quote, a backquote, a dollar and a backslash are
# escaped by a backslash. The entry's string escapes then double every
# backslash, and a % is written %%.
if(binary MATCHES "[^A-Za-z0-9_./+,:@=-]")
  string(REPLACE "\\" "\\\\" binary "${binary}")
  string(REPLACE "\"" "\\\"" binary "${binary}")
  string(REPLACE "`" "\\`" binary "${binary}")
  string(REPLACE "$" "\\$" binary "${binary}")
  set(binary "\"${binary}\"")
  string(REPLACE "\\" "\\\\" binary "${binary}")
  string(REPLACE "%" "%%" binary "${binary}")
endif()
set(VELMORA_INSTALLED_EXEC "${binary}")
configure_file("${entry_template}" "${entry_file}" @ONLY)
