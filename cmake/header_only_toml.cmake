# toml++ for the lesson files, header-only, compiled into the programs: the browser build
# cannot link Debian's library, and the fuzz programs' coverage must reach into the parser.
# The emscripten sysroot cannot see the system's headers, so it gets a folder that holds
# only toml++'s.
function(smith_header_only_toml)
    find_path(toml_root toml++/toml.h PATHS /usr/include NO_CMAKE_FIND_ROOT_PATH REQUIRED)
    set(include_dir ${CMAKE_BINARY_DIR}/toml-include)
    file(MAKE_DIRECTORY ${include_dir})
    file(CREATE_LINK ${toml_root}/toml++ ${include_dir}/toml++ SYMBOLIC)
    add_library(tomlplusplus::tomlplusplus INTERFACE IMPORTED GLOBAL)
    target_include_directories(tomlplusplus::tomlplusplus SYSTEM INTERFACE ${include_dir})
    target_compile_definitions(tomlplusplus::tomlplusplus INTERFACE TOML_HEADER_ONLY=1)
endfunction()
