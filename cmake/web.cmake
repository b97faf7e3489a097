# The WebAssembly build: one build of the libraries, linked twice: node/smith-tutor (the
# headless host under node, with the native command line) and site/ (the browser page).

# CLI11 is header-only; the emscripten sysroot cannot see the system's headers, so it
# gets a folder that holds only CLI11's.
function(smith_header_only_cli11)
    find_path(cli11_root CLI/CLI.hpp PATHS /usr/include NO_CMAKE_FIND_ROOT_PATH REQUIRED)
    set(include_dir ${CMAKE_BINARY_DIR}/cli11-include)
    file(MAKE_DIRECTORY ${include_dir})
    file(CREATE_LINK ${cli11_root}/CLI ${include_dir}/CLI SYMBOLIC)
    add_library(CLI11::CLI11 INTERFACE IMPORTED GLOBAL)
    target_include_directories(CLI11::CLI11 SYSTEM INTERFACE ${include_dir})
endfunction()

set(smith_web_link_options -sALLOW_MEMORY_GROWTH=1 -sEXIT_RUNTIME=1)

function(smith_node_program)
    # The real file system (vq.cfg in the working folder, --out DIR) through NODERAWFS.
    set_target_properties(smith-tutor PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/node)
    target_link_options(smith-tutor PRIVATE ${smith_web_link_options} -sNODERAWFS=1
                                            -sENVIRONMENT=node)
    configure_file(${CMAKE_SOURCE_DIR}/web/node-launcher.sh ${CMAKE_BINARY_DIR}/node/smith-tutor
                   FILE_PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ
                                    GROUP_EXECUTE WORLD_READ WORLD_EXECUTE
                   @ONLY)
endfunction()

function(smith_web_programs)
    smith_node_program()
endfunction()
