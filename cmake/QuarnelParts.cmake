# quarnel_part_include_check(<target> LAYER <ui|engine> PART <name> DIR <folder>
#                            USES <parts below it>)
# Makes <target> depend on a check that the part's files include headers of its own part and of
# the parts it uses only; the build fails otherwise.
function(quarnel_part_include_check target)
    cmake_parse_arguments(ARG "" "LAYER;PART;DIR" "USES" ${ARGN})
    set(stamp ${CMAKE_CURRENT_BINARY_DIR}/${ARG_LAYER}_${ARG_PART}_includes.stamp)
    file(GLOB sources CONFIGURE_DEPENDS ${ARG_DIR}/*.cpp ${ARG_DIR}/*.h)
    add_custom_command(
        OUTPUT ${stamp}
        COMMAND ${CMAKE_COMMAND} -DLAYER=${ARG_LAYER} -DPART=${ARG_PART} -DDIR=${ARG_DIR}
                "-DALLOWED=${ARG_USES}" -DSTAMP=${stamp}
                -P ${PROJECT_SOURCE_DIR}/cmake/QuarnelIncludeCheck.cmake
        DEPENDS ${sources} ${PROJECT_SOURCE_DIR}/cmake/QuarnelIncludeCheck.cmake
        COMMENT "Checking the includes of the ${ARG_LAYER} layer's ${ARG_PART} part"
        VERBATIM)
    add_custom_target(${ARG_LAYER}_${ARG_PART}_includes DEPENDS ${stamp})
    add_dependencies(${target} ${ARG_LAYER}_${ARG_PART}_includes)
endfunction()
