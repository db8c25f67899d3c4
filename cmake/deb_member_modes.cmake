# Run by cpack once it has written the Debian package (CPACK_POST_BUILD_SCRIPTS).
# CPack gives the package's three ar members (debian-binary,
# control.tar.gz, data.tar.gz) the modes of the files it made them from,
# which follow the umask of whoever builds: under a umask that lets the
# group write, the package would differ from one built under another. Each
# member is given 0644, as dpkg-deb writes them. After the 8 bytes of
# "!<arch>\n", each member has a header of 60 bytes, its mode in bytes 40
# to 47 and its size in bytes 48 to 57, and starts at an even offset.

set(mode_file "${CPACK_TOPLEVEL_DIRECTORY}/ar-member-mode")
file(WRITE "${mode_file}" "100644  ")
foreach(package IN LISTS CPACK_PACKAGE_FILES)
    file(SIZE "${package}" end)
    set(header 8)
    while(header LESS end)
        math(EXPR size_at "${header} + 48")
        file(READ "${package}" size OFFSET ${size_at} LIMIT 10)
        string(STRIP "${size}" size)
        if(NOT size MATCHES "^[0-9]+$")
            message(FATAL_ERROR "${package}: no ar member header at byte ${header}")
        endif()
        math(EXPR mode_at "${header} + 40")
        execute_process(
            COMMAND dd "of=${package}" bs=1 "seek=${mode_at}" conv=notrunc status=none
            INPUT_FILE "${mode_file}"
            COMMAND_ERROR_IS_FATAL ANY)
        math(EXPR header "${header} + 60 + ${size} + ${size} % 2")
    endwhile()
endforeach()
file(REMOVE "${mode_file}")
