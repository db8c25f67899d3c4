# Installing the calculator as a desktop program, and packaging it as a
# Debian package with CPack (cpack -G DEB in the build folder). The files
# installed beside the programs (the menu entry, the software centre entry,
# the manual page and the Debian files) are in packaging/; the icon comes
# from resources/.
#
# Installed, under the prefix:
#   bin/larkspire-calculator                      the program
#   libexec/larkspire-calculator/start.exe        its document launcher (launcher/)
#   share/applications/larkspire-calculator.desktop   the menu entry
#   share/metainfo/<app id>.metainfo.xml          the software centre entry
#   share/icons/hicolor/<size>/apps/<app id>.*    the icon, 32 to 128 pixels and scalable
#   share/man/man1/larkspire-calculator.1.gz      the manual page
#
# In the Debian package only (the install component "debian", which a
# plain cmake --install leaves out):
#   share/doc/larkspire-calculator/copyright      the licence, in Debian's machine-readable form
#   share/doc/larkspire-calculator/changelog.Debian.gz   the package's changes
#   share/lintian/overrides/larkspire-calculator  lintian tags that do not apply, with reasons

set(CALCULATOR_APP_ID "example.mirefield.calculator")
set(CALCULATOR_PROGRAM "larkspire-calculator")
# The package's maintainer, named in its control file, its changelog and
# its copyright file; the release counts packages of one version.
string(REGEX REPLACE "^mailto:" "" publisher_mail "${PUBLISHER_MAIL_URL}")
set(CALCULATOR_MAINTAINER "Mirefield Software <${publisher_mail}>")
set(CALCULATOR_DEBIAN_RELEASE "1")
set(CALCULATOR_DEBIAN_VERSION "${PROJECT_VERSION}-${CALCULATOR_DEBIAN_RELEASE}")
set(packaging_dir "${PROJECT_SOURCE_DIR}/packaging")

# Without the windows (CALCULATOR_BUILD_UI=OFF) there is no program to
# install, and so no menu entry, metainfo or icon either.
if(TARGET ${CALCULATOR_PROGRAM})
    install(TARGETS ${CALCULATOR_PROGRAM} RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})

    # --- The menu entry -------------------------------------------------
    # The entry names the program by its full installed path, so it starts
    # from whatever prefix it was installed to, whether or not that is on
    # PATH. The path is only known at install time (cmake --install
    # --prefix), so the Exec line is written then.
    # Named as the desktop knows the program's windows (CALCULATOR_DESKTOP_ID:
    # their app_id and WM_CLASS, and the entry's StartupWMClass), so that
    # docks and task switchers find the entry, and its icon, from a window.
    set(desktop_entry "${packaging_dir}/${CALCULATOR_DESKTOP_ID}.desktop")
    install(CODE "
        set(CALCULATOR_DESKTOP_ENTRY [[${desktop_entry}]])
        set(CALCULATOR_BINDIR [[${CMAKE_INSTALL_BINDIR}]])
        set(CALCULATOR_PROGRAM [[${CALCULATOR_PROGRAM}]])
        set(CALCULATOR_APPLICATIONS_DIR [[${CMAKE_INSTALL_DATADIR}/applications]])
        set(CALCULATOR_STAGING_DIR [[${CMAKE_CURRENT_BINARY_DIR}/install-staging]])
        include([[${CMAKE_CURRENT_LIST_DIR}/install_desktop_entry.cmake]])
    ")

    # --- The software centre entry -------------------------------------
    # Software centres show the screenshot from the web: the picture
    # resources/screenshots/windows.png, published at this address.
    set(CALCULATOR_SCREENSHOT_URL "${PUBLISHER_WEB_URL}screenshots/windows.png" CACHE STRING
        "Web address of the screenshot the software centre entry shows")
    configure_file("${packaging_dir}/${CALCULATOR_APP_ID}.metainfo.xml.in"
        "${CMAKE_CURRENT_BINARY_DIR}/${CALCULATOR_APP_ID}.metainfo.xml" @ONLY)
    install(FILES "${CMAKE_CURRENT_BINARY_DIR}/${CALCULATOR_APP_ID}.metainfo.xml"
        DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)

    # --- The icon in the hicolor theme --------------------------------
    # 32 x 32 is the program's own icon; 64 and 128 are it enlarged pixel
    # by pixel (by tools/icon_png), and the scalable copy is its SVG drawing.
    set(icon_xpm "${PROJECT_SOURCE_DIR}/resources/calculator.xpm")
    set(icon_dir "${CMAKE_CURRENT_BINARY_DIR}/icons")
    set(icon_args)
    set(icon_outputs)
    foreach(size 32 64 128)
        set(png "${icon_dir}/${size}x${size}/${CALCULATOR_APP_ID}.png")
        list(APPEND icon_args ${size} "${png}")
        list(APPEND icon_outputs "${png}")
        install(FILES "${png}" DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps)
    endforeach()
    add_custom_command(
        OUTPUT ${icon_outputs}
        COMMAND "${CMAKE_COMMAND}" -E make_directory
                "${icon_dir}/32x32" "${icon_dir}/64x64" "${icon_dir}/128x128"
        COMMAND icon_png "${icon_xpm}" ${icon_args}
        DEPENDS icon_png "${icon_xpm}"
        COMMENT "Writing the icon for the icon theme"
        VERBATIM)
    add_custom_target(theme_icons ALL DEPENDS ${icon_outputs})
    install(FILES "${PROJECT_SOURCE_DIR}/resources/calculator.svg"
        DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps
        RENAME "${CALCULATOR_APP_ID}.svg")

    # --- The manual page, the licence and the package's changes ---------
    # Debian wants the manual page and the changelog compressed with gzip
    # at its best ratio and without a time stamp (-9n), so that a rebuild
    # writes the same bytes.
    find_program(CALCULATOR_GZIP gzip REQUIRED)
    set(doc_dir "${CMAKE_CURRENT_BINARY_DIR}/doc")
    configure_file("${packaging_dir}/${CALCULATOR_PROGRAM}.1.in"
        "${doc_dir}/${CALCULATOR_PROGRAM}.1" @ONLY)
    configure_file("${packaging_dir}/debian/changelog.in"
        "${doc_dir}/changelog.Debian" @ONLY)
    configure_file("${packaging_dir}/debian/copyright.in"
        "${doc_dir}/copyright" @ONLY)
    set(doc_gz "${doc_dir}/${CALCULATOR_PROGRAM}.1.gz" "${doc_dir}/changelog.Debian.gz")
    add_custom_command(
        OUTPUT ${doc_gz}
        COMMAND "${CALCULATOR_GZIP}" -9 -n -k -f
                "${doc_dir}/${CALCULATOR_PROGRAM}.1" "${doc_dir}/changelog.Debian"
        DEPENDS "${doc_dir}/${CALCULATOR_PROGRAM}.1" "${doc_dir}/changelog.Debian"
        COMMENT "Compressing the manual page and the changelog"
        VERBATIM)
    add_custom_target(package_docs ALL DEPENDS ${doc_gz})
    install(FILES "${doc_dir}/${CALCULATOR_PROGRAM}.1.gz"
        DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
    # The Debian files belong to the package alone: a from-source install
    # into a home folder has no use for them.
    install(FILES "${doc_dir}/copyright" "${doc_dir}/changelog.Debian.gz"
        DESTINATION ${CMAKE_INSTALL_DATADIR}/doc/${CALCULATOR_PROGRAM}
        COMPONENT debian EXCLUDE_FROM_ALL)
    # What lintian is told to leave aside, each with its reason.
    install(FILES "${packaging_dir}/debian/lintian-overrides"
        DESTINATION ${CMAKE_INSTALL_DATADIR}/lintian/overrides
        RENAME ${CALCULATOR_PROGRAM}
        COMPONENT debian EXCLUDE_FROM_ALL)

    # A stripped install (the package's, or cmake --install --strip) also
    # drops the compilers' version notes (.comment), as Debian's packages
    # do: the programs have no use for them. Last, after the programs'
    # own install rules, which strip them.
    install(CODE "
        if(CMAKE_INSTALL_DO_STRIP)
            foreach(program [[${CMAKE_INSTALL_BINDIR}/${CALCULATOR_PROGRAM}]]
                            [[${CALCULATOR_LAUNCHER_INSTALL_DIR}/$<TARGET_FILE_NAME:start_exe>]])
                execute_process(COMMAND [[${CMAKE_STRIP}]] --remove-section=.comment
                                        \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/\${program}\"
                                COMMAND_ERROR_IS_FATAL ANY)
            endforeach()
        endif()
    ")
endif()

# --- The Debian package ------------------------------------------------
# Named the Debian way (name_version-release_arch.deb). Depends lists the
# shared libraries' packages, found by dpkg-shlibdeps (from dpkg-dev, which
# needs file; without them the list is silently empty), then the desktop's
# URL opener the launcher hands links to, the fonts the windows map their
# font families to, and DejaVu Sans, fontconfig's first choice for the
# desktop's sans-serif, in which message boxes are drawn: with only the
# Liberation fonts installed, sans-serif would be Liberation Mono.
set(CPACK_GENERATOR "DEB")
set(CPACK_PACKAGE_NAME "${CALCULATOR_PROGRAM}")
set(CPACK_PACKAGE_VENDOR "Mirefield Software")
set(CPACK_PACKAGE_CONTACT "${CALCULATOR_MAINTAINER}")
# Debian style: the synopsis starts without an article.
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "small desktop calculator with a one-line readout")
set(CPACK_PACKAGE_DESCRIPTION
    "A desktop calculator with a one-line readout and a keypad of digits, the\n"
    "four operators, equals, percent, clear and clear entry. Operations chain\n"
    "from left to right. Its About box shows a running clock and links to the\n"
    "publisher.")
string(JOIN "" CPACK_PACKAGE_DESCRIPTION ${CPACK_PACKAGE_DESCRIPTION})
set(CPACK_PACKAGE_VERSION "${PROJECT_VERSION}")
set(CPACK_PACKAGING_INSTALL_PREFIX "/usr")
set(CPACK_STRIP_FILES ON)
# One package of everything the install rules name, the Debian-only
# component included.
set(CPACK_DEB_COMPONENT_INSTALL ON)
set(CPACK_COMPONENTS_GROUPING ALL_COMPONENTS_IN_ONE)
set(CPACK_COMPONENTS_ALL Unspecified debian)
# Folders in the package as Debian wants them (0755), whatever the umask of
# whoever builds it.
set(CPACK_INSTALL_DEFAULT_DIRECTORY_PERMISSIONS
    OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)
# The package's own members with Debian's modes, whatever the umask.
set(CPACK_POST_BUILD_SCRIPTS "${CMAKE_CURRENT_LIST_DIR}/deb_member_modes.cmake")
set(CPACK_DEBIAN_FILE_NAME "DEB-DEFAULT")
set(CPACK_DEBIAN_PACKAGE_RELEASE "${CALCULATOR_DEBIAN_RELEASE}")
set(CPACK_DEBIAN_PACKAGE_SECTION "utils")
set(CPACK_DEBIAN_PACKAGE_PRIORITY "optional")
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE "${PUBLISHER_WEB_URL}")
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "xdg-utils, fonts-liberation2, fonts-gamaliel, fonts-dejavu-core")
# Qt's Wayland plugin runs the program natively in a Wayland session; without
# it the program runs on XWayland, where its windows are centred and the
# About box stays out of the taskbar, which Wayland cannot do. Suggested,
# not recommended (docs/accessibility-and-wayland.md).
set(CPACK_DEBIAN_PACKAGE_SUGGESTS "qt6-wayland")
include(CPack)
