# The layer graph: which folders of src/ each target's files may include from. Every
# target compiles with src/ as its one include path; the test Layers.IncludesFollowTheLinks
# (cmake/check_includes.cmake) holds each #include to the graph instead.

# Marks `target` as the library of the src/ folder `folder`: its headers are what it
# offers the targets that link it.
function(smith_layer target folder)
    set_property(TARGET ${target} PROPERTY SMITH_FOLDER ${folder})
endfunction()

# The folders that a target linking `target` may include from: its own, and those of
# the targets it passes on (PUBLIC and INTERFACE links).
function(smith_offered_folders target out)
    set(folders)
    get_target_property(folder ${target} SMITH_FOLDER)
    if(folder)
        list(APPEND folders ${folder})
    endif()
    get_target_property(passed ${target} INTERFACE_LINK_LIBRARIES)
    foreach(dependency IN LISTS passed)
        if(TARGET ${dependency})  # $<LINK_ONLY:...> (a PRIVATE link) offers no headers
            smith_offered_folders(${dependency} more)
            list(APPEND folders ${more})
        endif()
    endforeach()
    list(REMOVE_DUPLICATES folders)
    set(${out} ${folders} PARENT_SCOPE)
endfunction()

# Writes FILE: for each target of ARGN, its files (sources, and the headers of its folder)
# and the folders they may include from.
function(smith_write_layer_graph file)
    set(graph "# Written by CMake (cmake/layers.cmake): the layer graph of the build.\n")
    foreach(target IN LISTS ARGN)
        get_target_property(sources ${target} SOURCES)
        if(NOT sources)  # an interface library
            set(sources)
        endif()
        get_target_property(source_dir ${target} SOURCE_DIR)
        get_target_property(folder ${target} SMITH_FOLDER)
        set(files)
        foreach(source IN LISTS sources)
            get_filename_component(source ${source} ABSOLUTE BASE_DIR ${source_dir})
            list(APPEND files ${source})
        endforeach()
        set(reach)
        if(folder)
            file(GLOB headers ${CMAKE_SOURCE_DIR}/src/${folder}/*.h)
            list(APPEND files ${headers})
            list(APPEND reach ${folder})
        endif()
        get_target_property(type ${target} TYPE)
        if(type STREQUAL "INTERFACE_LIBRARY")  # its headers compile in its users
            get_target_property(linked ${target} INTERFACE_LINK_LIBRARIES)
        else()
            get_target_property(linked ${target} LINK_LIBRARIES)
        endif()
        foreach(dependency IN LISTS linked)
            if(TARGET ${dependency})
                smith_offered_folders(${dependency} more)
                list(APPEND reach ${more})
            endif()
        endforeach()
        list(REMOVE_DUPLICATES reach)
        string(APPEND graph "list(APPEND SMITH_TARGETS ${target})\n"
                            "set(SMITH_FILES_${target} \"${files}\")\n"
                            "set(SMITH_REACH_${target} \"${reach}\")\n")
    endforeach()
    file(CONFIGURE OUTPUT ${file} CONTENT "${graph}" @ONLY)
endfunction()
