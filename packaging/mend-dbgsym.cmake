# Run by cpack once the packages are made (CPACK_POST_BUILD_SCRIPTS): CMake 3.25 writes
# the debug symbols' package with its md5sums naming the files by their absolute paths
# in the build folder, which dpkg cannot check and which differ from folder to folder.
# The package is unpacked, its md5sums named as dpkg names files (relative to the root)
# and its split debug files given the mode of data, 0644, and it is packed again with
# dpkg-deb, the release's time on every member (SOURCE_DATE_EPOCH, set for cpack).
find_program(DPKG_DEB dpkg-deb REQUIRED)
foreach(package IN LISTS CPACK_PACKAGE_FILES)
    if(NOT package MATCHES "-dbgsym_[^/]*\\.ddeb$")
        continue()
    endif()
    set(unpacked "${package}.unpacked")
    file(REMOVE_RECURSE "${unpacked}")
    execute_process(COMMAND ${DPKG_DEB} --raw-extract "${package}" "${unpacked}"
                    COMMAND_ERROR_IS_FATAL ANY)
    file(STRINGS "${unpacked}/DEBIAN/md5sums" sums)
    set(mended "")
    foreach(line IN LISTS sums)
        string(REGEX REPLACE "^([0-9a-f]+  )/.*-dbgsym/" "\\1" line "${line}")
        string(APPEND mended "${line}\n")
    endforeach()
    file(WRITE "${unpacked}/DEBIAN/md5sums" "${mended}")
    file(GLOB_RECURSE debug_files "${unpacked}/usr/lib/debug/*.debug")
    foreach(file IN LISTS debug_files)
        file(CHMOD "${file}" PERMISSIONS OWNER_READ OWNER_WRITE GROUP_READ WORLD_READ)
    endforeach()
    execute_process(COMMAND ${DPKG_DEB} --root-owner-group --build "${unpacked}" "${package}"
                    OUTPUT_QUIET COMMAND_ERROR_IS_FATAL ANY)
    file(REMOVE_RECURSE "${unpacked}")
endforeach()
