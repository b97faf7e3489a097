# Writes the desktop file at install time, when the prefix is known, naming the launcher
# by its absolute path. Set by the caller: SMITH_APP_ID, DESKTOP_TERMINAL, launcher_path
# (relative to the prefix, or absolute), entry_template, entry_folder, desktop_file, and
# entry_staging (a folder of the build's for the written file).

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

# Written beside the build, then installed as every other file is: its mode and its
# folder's whatever the umask, DESTDIR honoured, listed in the install's manifest. Each
# place installed into has a file of its own there: installs may run at once.
string(SHA1 place "$ENV{DESTDIR}${CMAKE_INSTALL_PREFIX}")
set(entry "${entry_staging}/${place}/${desktop_file}")
configure_file("${entry_template}" "${entry}" @ONLY)
file(INSTALL "${entry}" DESTINATION "${CMAKE_INSTALL_PREFIX}/${entry_folder}"
     PERMISSIONS OWNER_READ OWNER_WRITE GROUP_READ WORLD_READ)
