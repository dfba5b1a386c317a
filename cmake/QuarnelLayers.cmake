# Fails the configure step when a layer links something outside its allowed set,
# so a GUI dependency can never creep into the engine or the settings code.
function(quarnel_check_layer target)
    cmake_parse_arguments(ARG "" "" "ALLOWED" ${ARGN})
    get_target_property(libs ${target} LINK_LIBRARIES)
    if(NOT libs)
        return()
    endif()
    foreach(lib IN LISTS libs)
        if(NOT lib IN_LIST ARG_ALLOWED)
            message(FATAL_ERROR "${target} may link only ${ARG_ALLOWED}, but links ${lib}")
        endif()
    endforeach()
endfunction()
