# Builds the Debian package from a finished build and checks what it holds.
# cmake -DBUILD_DIR=<build> -DVERSION=<version> [-DAPPSTREAMCLI=<appstreamcli>]
#       [-DLINTIAN=<lintian>] -P check_deb.cmake
set(out_dir ${BUILD_DIR}/package-check)
file(REMOVE_RECURSE ${out_dir})
execute_process(COMMAND ${CMAKE_CPACK_COMMAND} -G DEB -B ${out_dir}
    WORKING_DIRECTORY ${BUILD_DIR} RESULT_VARIABLE result OUTPUT_VARIABLE output ERROR_VARIABLE output)
if(NOT result EQUAL 0)
    message(FATAL_ERROR "cpack failed:\n${output}")
endif()
file(GLOB debs ${out_dir}/quarnel_${VERSION}_*.deb)
list(LENGTH debs count)
if(NOT count EQUAL 1)
    message(FATAL_ERROR "expected one quarnel_${VERSION}_*.deb in ${out_dir}, found: ${debs}")
endif()
execute_process(COMMAND dpkg-deb -c ${debs} OUTPUT_VARIABLE listing RESULT_VARIABLE result)
execute_process(COMMAND dpkg-deb -f ${debs} Depends OUTPUT_VARIABLE depends)
execute_process(COMMAND dpkg-deb -f ${debs} Recommends OUTPUT_VARIABLE recommends)
foreach(entry ./usr/bin/quarnel ./usr/bin/quarnel-cli ./usr/share/man/man1/quarnel-cli.1.gz
        ./usr/share/man/man1/quarnel.1.gz ./usr/share/doc/quarnel/copyright
        ./usr/share/doc/quarnel/changelog.gz
        ./usr/share/bash-completion/completions/quarnel-cli
        ./usr/share/applications/quarnel.desktop
        ./usr/share/icons/hicolor/256x256/apps/quarnel.png
        ./usr/share/quarnel/assets/app_icon.png ./usr/share/quarnel/assets/app_icon.ico
        ./usr/share/metainfo/example.quarnel.Quarnel.metainfo.xml)
    string(FIND "${listing}" " ${entry}\n" at)
    if(at EQUAL -1)
        message(FATAL_ERROR "the package lacks ${entry}:\n${listing}")
    endif()
endforeach()
foreach(dependency ffmpeg libqt6widgets6 libqt6dbus6 qt6-qpa-plugins qt6-translations-l10n)
    string(FIND "${depends}" "${dependency}" at)
    if(at EQUAL -1)
        message(FATAL_ERROR "the package does not depend on ${dependency}: ${depends}")
    endif()
endforeach()
string(FIND "${recommends}" "gifsicle" at)
if(at EQUAL -1)
    message(FATAL_ERROR "the package does not recommend gifsicle: ${recommends}")
endif()
if(APPSTREAMCLI)
    # The packaged metainfo, checked where it lies: its launchable desktop entry must be in the
    # package too. --no-net as for packaging.metainfo (tests/CMakeLists.txt).
    execute_process(COMMAND dpkg-deb -x ${debs} ${out_dir}/root)
    execute_process(COMMAND ${APPSTREAMCLI} validate-tree --no-net ${out_dir}/root/usr
        RESULT_VARIABLE result OUTPUT_VARIABLE output ERROR_VARIABLE output)
    if(NOT result EQUAL 0)
        message(FATAL_ERROR "the package's metainfo does not validate:\n${output}")
    endif()
endif()
if(LINTIAN)
    # No error and no warning; informational tags are left to the reader.
    execute_process(COMMAND ${LINTIAN} --no-tag-display-limit ${debs}
        RESULT_VARIABLE result OUTPUT_VARIABLE output ERROR_VARIABLE errors)
    string(REGEX MATCHALL "(^|\n)[EW]: [^\n]*" complaints "${output}")
    if(complaints)
        message(FATAL_ERROR "lintian finds fault with the package:\n${output}")
    endif()
endif()
file(REMOVE_RECURSE ${out_dir})
message(STATUS "package ok: ${debs}")
