# Script mode: fails when a file of one part of a layer includes a header of a part of that layer
# that it may not use. Called at build time, whenever a file of the part changes:
#   cmake -DLAYER=<ui|engine> -DPART=<name> -DDIR=<folder> -DALLOWED=<a;b> -DSTAMP=<file>
#         -P QuarnelIncludeCheck.cmake
cmake_minimum_required(VERSION 3.25)
file(GLOB files ${DIR}/*.cpp ${DIR}/*.h)
foreach(file IN LISTS files)
    file(STRINGS ${file} includes REGEX "^#include \"${LAYER}/")
    foreach(line IN LISTS includes)
        if(NOT line MATCHES "^#include \"${LAYER}/([^/\"]+)/")
            message(FATAL_ERROR "${file}: ${line}\n"
                "Every header of the ${LAYER} layer lives in the folder of its part.")
        endif()
        set(used ${CMAKE_MATCH_1})
        if(NOT used STREQUAL PART AND NOT used IN_LIST ALLOWED)
            message(FATAL_ERROR "${file}: ${line}\n"
                "The ${PART} part of the ${LAYER} layer may include only its own headers and "
                "those of: ${ALLOWED}")
        endif()
    endforeach()
endforeach()
file(TOUCH ${STAMP})
