# SPDX-License-Identifier: GPL-3.0-or-later
# Each library names the headers it offers. They are reachable through an include root
# of the library's own in the build folder, which holds links to exactly those headers
# under their folder's name ("model/litrec.h"). A library sees its own headers and, by
# linking, those of the libraries below it; nothing else is on its include path, so an
# include that runs upwards through the layers does not compile.
#
#   quillora_headers(<target> [PUBLIC <header>...] [PRIVATE <header>...])
#
# PUBLIC headers are for whoever links the target; PRIVATE ones for its own sources only.
# Header paths are relative to the calling folder.
function(quillora_headers target)
    cmake_parse_arguments(H "" "" "PUBLIC;PRIVATE" ${ARGN})
    file(RELATIVE_PATH folder ${PROJECT_SOURCE_DIR} ${CMAKE_CURRENT_SOURCE_DIR})
    foreach(scope PUBLIC PRIVATE)
        string(TOLOWER ${scope} kind)
        set(root ${PROJECT_BINARY_DIR}/include/${target}/${kind})
        # Start afresh, so a header taken off the list is no longer reachable.
        file(REMOVE_RECURSE ${root})
        file(MAKE_DIRECTORY ${root}/${folder})
        foreach(h IN LISTS H_${scope})
            if(NOT EXISTS ${CMAKE_CURRENT_SOURCE_DIR}/${h})
                message(FATAL_ERROR "${target}: no header ${folder}/${h}")
            endif()
            get_filename_component(sub ${h} DIRECTORY)
            file(MAKE_DIRECTORY ${root}/${folder}/${sub})
            file(CREATE_LINK ${CMAKE_CURRENT_SOURCE_DIR}/${h} ${root}/${folder}/${h} SYMBOLIC)
        endforeach()
        target_include_directories(${target} ${scope} ${root})
    endforeach()
endfunction()
