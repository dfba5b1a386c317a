# Installing Quarnel like any desktop application, and the Debian package made from that.
#
#   <prefix>/bin/quarnel
#   <prefix>/bin/quarnel-cli                                    (the command line)
#   <prefix>/share/man/man1/quarnel.1.gz, quarnel-cli.1.gz      (the manual pages; Unix)
#   <prefix>/share/doc/quarnel/copyright, changelog.gz          (Unix)
#   <prefix>/share/bash-completion/completions/quarnel-cli      (Linux and other Unix desktops)
#   <prefix>/share/quarnel/assets/app_icon.png, app_icon.ico   (the window finds its icon here)
#   <prefix>/share/applications/quarnel.desktop                 (Linux and other Unix desktops)
#   <prefix>/share/icons/hicolor/256x256/apps/quarnel.png       (the menu icon, matte removed)
#   <prefix>/share/metainfo/example.quarnel.Quarnel.metainfo.xml (what software centres show)

# The AppStream metainfo; its name is the component id (see the file for why this id).
set(QUARNEL_METAINFO ${PROJECT_SOURCE_DIR}/packaging/example.quarnel.Quarnel.metainfo.xml)

install(TARGETS quarnel
    RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR}
    BUNDLE DESTINATION .)
install(TARGETS quarnel-cli RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})

# The manual pages and the changelog are written by hand; the build puts the version in, and
# installs them compressed as Debian's policy asks (gzip -9n: no name or time stamp inside, so
# the same sources give the same bytes).
set(QUARNEL_CLI_MANPAGE ${PROJECT_BINARY_DIR}/quarnel-cli.1)
configure_file(${PROJECT_SOURCE_DIR}/packaging/quarnel-cli.1.in ${QUARNEL_CLI_MANPAGE} @ONLY)
configure_file(${PROJECT_SOURCE_DIR}/packaging/quarnel.1.in ${PROJECT_BINARY_DIR}/quarnel.1 @ONLY)
configure_file(${PROJECT_SOURCE_DIR}/packaging/changelog.in ${PROJECT_BINARY_DIR}/changelog @ONLY)
if(UNIX)
    set(QUARNEL_GZIPPED)
    foreach(name quarnel-cli.1 quarnel.1 changelog)
        add_custom_command(OUTPUT ${PROJECT_BINARY_DIR}/${name}.gz
            COMMAND gzip -9nkf ${PROJECT_BINARY_DIR}/${name}
            DEPENDS ${PROJECT_BINARY_DIR}/${name} VERBATIM)
        list(APPEND QUARNEL_GZIPPED ${PROJECT_BINARY_DIR}/${name}.gz)
    endforeach()
    add_custom_target(quarnel_gzipped_docs ALL DEPENDS ${QUARNEL_GZIPPED})
    install(FILES ${PROJECT_BINARY_DIR}/quarnel-cli.1.gz ${PROJECT_BINARY_DIR}/quarnel.1.gz
        DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
    install(FILES ${PROJECT_BINARY_DIR}/changelog.gz ${PROJECT_SOURCE_DIR}/packaging/copyright
        DESTINATION ${CMAKE_INSTALL_DATADIR}/doc/quarnel)
endif()
install(FILES ${PROJECT_SOURCE_DIR}/assets/app_icon.png ${PROJECT_SOURCE_DIR}/assets/app_icon.ico
    DESTINATION ${CMAKE_INSTALL_DATADIR}/quarnel/assets)

if(UNIX AND NOT APPLE)
    install(FILES ${PROJECT_SOURCE_DIR}/packaging/quarnel.desktop
        DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
    install(FILES ${QUARNEL_DESKTOP_ICON}
        DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/256x256/apps
        RENAME quarnel.png)
    install(FILES ${QUARNEL_METAINFO} DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
    install(FILES ${PROJECT_SOURCE_DIR}/packaging/quarnel-cli.bash-completion
        DESTINATION ${CMAKE_INSTALL_DATADIR}/bash-completion/completions
        RENAME quarnel-cli)
endif()

set(CPACK_PACKAGE_NAME quarnel)
set(CPACK_PACKAGE_VENDOR "Quarnel")
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "Make video files smaller and turn videos into animated GIFs")
# Lines of at most 80 characters, as terminals show them.
set(CPACK_PACKAGE_DESCRIPTION
    "Quarnel makes video files smaller and turns videos into animated GIFs with
FFmpeg. It shows progress and FFmpeg's log, never overwrites a file, speaks
Korean and English, and follows the desktop's light or dark appearance.
The quarnel-cli command does the same from a terminal or a script.")
# A placeholder domain, like the AppStream id's: whoever publishes the package puts theirs.
set(CPACK_PACKAGE_CONTACT "Quarnel developers <maintainers@quarnel.example.org>")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
# quarnel_1.6.3_amd64.deb
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION video)
# qt6-translations-l10n: Qt's own texts (the file dialog, the standard buttons) in Korean.
# libqt6dbus6: the desktop notifications of the window and of quarnel-cli --notify.
set(CPACK_DEBIAN_PACKAGE_DEPENDS
    "ffmpeg, libqt6core6 (>= 6.4), libqt6gui6 (>= 6.4), libqt6widgets6 (>= 6.4), libqt6dbus6 (>= 6.4), qt6-qpa-plugins, qt6-translations-l10n, libc6, libstdc++6")
# gifsicle serves one GIF goal only, and the window says how to get it when it is missing, so
# it is recommended (installed by default) rather than required.
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "gifsicle, fonts-nanum | fonts-noto-cjk")
set(CPACK_GENERATOR DEB)
include(CPack)
