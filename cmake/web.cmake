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

# The console font of the text pages, built into the program: the same system font the
# window prefers, decompressed (the browser build has no zlib).
set(smith_web_font_source /usr/share/consolefonts/Uni2-VGA16.psf.gz)

function(smith_site)
    set(site ${CMAKE_BINARY_DIR}/site)
    set(font ${CMAKE_BINARY_DIR}/console-font.psf)
    add_custom_command(OUTPUT ${font}
                       COMMAND gzip -dc ${smith_web_font_source} > ${font}
                       DEPENDS ${smith_web_font_source}
                       COMMENT "Console font for the browser's text pages")
    add_custom_target(smith_web_font DEPENDS ${font})

    smith_module(smith_host_web hosts/web WITHOUT screen_captions.cpp)
    target_link_libraries(smith_host_web PUBLIC smith_console_picture smith_screen_captions
                                                smith_output)

    set(library ${CMAKE_SOURCE_DIR}/src/hosts/web/web_host.js)
    add_executable(smith-web src/page_main.cpp)
    add_dependencies(smith-web smith_web_font)
    target_compile_options(smith-web PRIVATE ${SMITH_WARNINGS})
    # The page's program reads only what the page passes it: no CLI11, no help, no other
    # host, no lesson-file commands (a third of the download they were).
    smith_module(smith_page_arguments cli ONLY page_arguments.cpp adapter_names.cpp
                                               run_plan.cpp)
    target_link_libraries(smith_page_arguments PUBLIC smith_shell smith_lessons smith_workbench)
    target_link_libraries(smith-web PRIVATE smith_page_arguments smith_lessons smith_workbench
                                            smith_host_web smith_output)
    set_target_properties(smith-web PROPERTIES OUTPUT_NAME smith-tutor RUNTIME_OUTPUT_DIRECTORY ${site}
                                               LINK_DEPENDS ${library})
    # Asyncify turns the tutorial's blocking waits into yields to the browser. It must
    # instrument every function that can be on the stack during a wait; left out are
    # those that never are (streams, strings, containers, sorting and formatting, the
    # library's internals, the drawing of a picture, the reading and checking of lesson
    # files before the tutorial starts), a third of the download.
    set(never_waiting
        # The library: streams, strings, containers, sorting, formatting, its internals
        # (also where a return type comes before the name).
        "std::__2::basic_*stream*" "std::__2::locale*" "*std::__2::num_*" "std::__2::*ctype*"
        "*std::__2::basic_filebuf*" "*std::__2::basic_ios*" "*std::__2::ios_base*"
        "*std::__2::codecvt*" "*std::__2::messages*" "*std::__2::__pad_and_output*"
        "std::__2::ostreambuf_iterator*" "*std::__2::__double_or_nothing*"
        "std::__2::__*" "void std::__2::__*" "bool std::__2::__*" "unsigned int std::__2::__*"
        "__*" "*printf*" "*scanf*" "std::__2::basic_string*" "std::__2::to_string*"
        "std::__2::vector*" "std::__2::time_*" "std::__2::money_*" "std::__2::deque*"
        "void std::__2::sort*" "void std::__2::stable_sort*" "*__stable_sort*" "*__inplace_merge*"
        # The page's arguments, and its host before the run, while it draws and when it
        # hears of a call.
        "smith::platform::emitTrace*" "smith::(anonymous namespace)::WebHost::traceEvent*"
        "smith::readPageArguments*" "smith::adapterNames*" "smith::resolveAdapter*"
        "smith::makeWebHost*" "smith::(anonymous namespace)::WebHost::WebHost*"
        "smith::(anonymous namespace)::WebHost::show*"
        "smith::(anonymous namespace)::WebHost::describeScreen*"
        "smith::(anonymous namespace)::WebHost::nameScreen*"
        "smith::(anonymous namespace)::WebHost::offer*"
        "smith::(anonymous namespace)::loadEmbeddedFont*"
        "smith::console_picture::*" "smith::web::*" "smith::screenLines*" "smith::ScreenLine*"
        # Lesson files: read and checked before the tutorial starts.
        "*toml::*" "smith::TomlChecker*" "smith::*Lesson*" "*smith::LessonBook*"
        "*smith::LessonProblem*" "smith::(anonymous namespace)::HazardScanner*"
        "smith::firstParserHazard*" "smith::lesson_reading::*" "smith::lesson_format::*"
        "smith::filesNamedBy*" "smith::Files*" "smith_lesson_named_files"
        "smith::touchstoneNameProblem*" "smith::fillPage*"
        "smith::*FromUtf8*"
        "smith::(anonymous namespace)::fillParagraph*"
        "smith::(anonymous namespace)::collectWords*"
        "smith::(anonymous namespace)::describeUnshown*"
        "smith::(anonymous namespace)::nearestKey*" "smith::sweepValueMessage*"
        "smith::withControlsEscaped*"
        "smith::(anonymous namespace)::unitAdviceOfKey*"
        "smith::(anonymous namespace)::firstFault*"
        "smith::readTouchstone*"
        # The workbench's form: filled, edited and drawn between its key waits.
        "smith::FormEditor::*" "smith::formFromSetup*" "smith::fieldText*"
        "smith::formNumberText*" "smith::cycleChoice*" "smith::fieldApplies*"
        "smith::drawFormPage*" "smith::partFieldOf*"
        "smith::(anonymous namespace)::numberColumnHeading*"
        # The schematic page in words, made before its wait.
        "smith::(anonymous namespace)::partWords*"
        "smith::(anonymous namespace)::kindWords*" "smith::(anonymous namespace)::linkWords*"
        "smith::(anonymous namespace)::loadWords*" "smith::(anonymous namespace)::quantityWords*"
        "smith::(anonymous namespace)::readoutWords*"
        # The drawings of how a match is built, drawn between the live chart's waits, and
        # the node table's and band page's figures, worked out before their waits (those
        # the optimiser keeps apart).
        "smith::KeptPixels::*" "void smith::walkPixels*" "smith::drawMatchPath*"
        "smith::slotHoldsPart*" "smith::nodeLetter*" "smith::withdrawChartDrawings*"
        "smith::drawChartDrawings*" "smith::nodeTable*" "smith::vswrAt*" "smith::sampleFrequency*"
        "smith::bandBelow*" "smith::FixedText::*" "smith::(anonymous namespace)::letterCell*"
        "smith::(anonymous namespace)::drawCircle*" "smith::(anonymous namespace)::edgeBetween*"
        "smith::(anonymous namespace)::drawScale*")
    list(JOIN never_waiting "','" never_waiting)
    # emmalloc: the smaller allocator; the program allocates little while it runs. An ES
    # module whose default export makes the program, for the page's import.
    target_link_options(smith-web PRIVATE ${smith_web_link_options} -sENVIRONMENT=web
                                          -sMODULARIZE=1 -sEXPORT_ES6=1
                                          -sEXPORT_NAME=createTutor
                                          "-sEXPORTED_RUNTIME_METHODS=['FS','callMain','ccall']"
                                          -sMALLOC=emmalloc -sASYNCIFY
                                          "-sASYNCIFY_IMPORTS=['smith_web_wait']"
                                          "-sASYNCIFY_REMOVE=['${never_waiting}']"
                                          --js-library ${library}
                                          --embed-file ${font}@/console-font.psf)
    # The page around the program, and a service worker whose cache is named after the
    # build, so that a new build replaces every file of the old one.
    # The site's icon: the product's picture, drawn by a small program under node.
    add_executable(chart-icon-svg tools/icons/chart_icon_svg.cpp)
    target_compile_options(chart-icon-svg PRIVATE ${SMITH_WARNINGS})
    target_link_libraries(chart-icon-svg PRIVATE smith_icon)
    target_link_options(chart-icon-svg PRIVATE ${smith_web_link_options} -sENVIRONMENT=node)
    add_custom_command(OUTPUT ${site}/icon.svg
                       COMMAND node --no-experimental-fetch $<TARGET_FILE:chart-icon-svg>
                               > ${site}/icon.svg
                       DEPENDS chart-icon-svg
                       COMMENT "The site's icon")

    # The icons of an installed app and of a phone's home screen, as PNG.
    add_executable(chart-icon-rgba tools/web/chart_icon_rgba.cpp)
    target_compile_options(chart-icon-rgba PRIVATE ${SMITH_WARNINGS})
    target_link_libraries(chart-icon-rgba PRIVATE smith_icon)
    target_link_options(chart-icon-rgba PRIVATE ${smith_web_link_options} -sENVIRONMENT=node
                                                -sNODERAWFS=1)
    set(png_icons ${site}/icon-192.png ${site}/icon-512.png ${site}/icon-maskable-512.png
                  ${site}/apple-touch-icon.png)
    add_custom_command(OUTPUT ${png_icons}
                       COMMAND node --no-experimental-fetch ${CMAKE_SOURCE_DIR}/tools/web/png_icons.mjs
                               $<TARGET_FILE:chart-icon-rgba> ${site}
                       DEPENDS chart-icon-rgba ${CMAKE_SOURCE_DIR}/tools/web/png_icons.mjs
                       COMMENT "The site's PNG icons")

    # The facts the page takes from the program's headers (page_contract.h).
    add_executable(page-constants-js tools/web/page_constants.cpp)
    target_compile_options(page-constants-js PRIVATE ${SMITH_WARNINGS})
    target_link_libraries(page-constants-js PRIVATE smith_host_web smith_page_arguments)
    target_link_options(page-constants-js PRIVATE ${smith_web_link_options} -sENVIRONMENT=node)
    add_custom_command(OUTPUT ${site}/page-constants.js
                       COMMAND node --no-experimental-fetch $<TARGET_FILE:page-constants-js>
                               > ${site}/page-constants.js
                       DEPENDS page-constants-js
                       COMMENT "The page's constants")

    # The site's lesson files (examples/) and their list for the page's Lessons, read by
    # the program's own reader.
    add_executable(lesson-index tools/web/lesson_index.cpp)
    target_compile_options(lesson-index PRIVATE ${SMITH_WARNINGS})
    target_link_libraries(lesson-index PRIVATE smith_lessons)
    target_link_options(lesson-index PRIVATE ${smith_web_link_options} -sENVIRONMENT=node
                                             -sNODERAWFS=1)
    set(examples ${CMAKE_SOURCE_DIR}/examples)
    file(GLOB example_lessons CONFIGURE_DEPENDS RELATIVE ${examples} ${examples}/*.toml)
    file(GLOB example_files CONFIGURE_DEPENDS ${examples}/*.toml ${examples}/*.s1p)
    add_custom_command(OUTPUT ${site}/examples/index.json
                       COMMAND ${CMAKE_COMMAND} -E make_directory ${site}/examples
                       COMMAND node --no-experimental-fetch $<TARGET_FILE:lesson-index>
                               ${example_lessons} > ${site}/examples/index.json
                       WORKING_DIRECTORY ${examples}
                       DEPENDS lesson-index ${example_files}
                       COMMENT "The site's list of lesson files")

    file(GLOB page_files CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/web/*)
    add_custom_command(OUTPUT ${site}/site-build.js
                       COMMAND ${CMAKE_COMMAND} -DSOURCE=${CMAKE_SOURCE_DIR}/web -DSITE=${site}
                               -DEXAMPLES=${examples}
                               -P ${CMAKE_SOURCE_DIR}/cmake/web_site.cmake
                       DEPENDS smith-web ${site}/icon.svg ${png_icons} ${site}/page-constants.js
                               ${site}/examples/index.json ${example_files}
                               ${page_files} ${CMAKE_SOURCE_DIR}/cmake/web_site.cmake
                       COMMENT "The site: build-web/site")
    add_custom_target(smith_site ALL DEPENDS ${site}/site-build.js)
endfunction()

function(smith_web_programs)
    smith_node_program()
    smith_site()
endfunction()
