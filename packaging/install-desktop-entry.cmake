# Writes the desktop file at install time, when the prefix is known, naming the launcher
# by its absolute path. Set by the caller: SMITH_APP_ID, DESKTOP_TERMINAL, launcher_path
# (relative to the prefix, or absolute), entry_template, entry_folder, desktop_file.

if(IS_ABSOLUTE "${launcher_path}")
    set(launcher "${launcher_path}")
else()
    set(launcher "${CMAKE_INSTALL_PREFIX}/${launcher_path}")
endif()

# The desktop entry rules: a path with a blank or another reserved character is quoted,
# and inside the quotes " ` $ \ take a backslash; the file's own string rules then
# double every backslash. A % is a field code unless doubled.
string(REPLACE "%" "%%" LAUNCHER "${launcher}")
if(LAUNCHER MATCHES "[] \t\n\"'\\\\><~|&;$*?#()`[]")
    string(REGEX REPLACE "([\"`$\\\\])" "\\\\\\1" LAUNCHER "${LAUNCHER}")
    string(REPLACE "\\" "\\\\" LAUNCHER "${LAUNCHER}")
    set(LAUNCHER "\"${LAUNCHER}\"")
endif()

set(entry "$ENV{DESTDIR}${CMAKE_INSTALL_PREFIX}/${entry_folder}/${desktop_file}")
message(STATUS "Installing: ${entry}")
configure_file("${entry_template}" "${entry}" @ONLY)
list(APPEND CMAKE_INSTALL_MANIFEST_FILES "${entry}")
