# The folders an install makes, listed for the removal the README gives:
# install_folders.txt beside CMake's install_manifest.txt (for one
# component, install_folders_<component>.txt, as CMake names its manifest),
# the deepest first. A folder is listed when the install made it, or when an
# earlier install listed it and it still holds something; a folder that was
# there before stays out, so the removal takes away only folders of the
# installs, and of those only the ones left empty.
#
# Included before any install rule, so that the first rule sees the folders
# as they were; the last rule, run after every other, writes the list.

# Every folder an install rule writes into. The install stops with an error
# when a rule writes into a folder not named here.
set(calculator_install_folders
    "${CMAKE_INSTALL_BINDIR}"
    "${CMAKE_INSTALL_LIBEXECDIR}/larkspire-calculator"
    "${CMAKE_INSTALL_DATADIR}/applications"
    "${CMAKE_INSTALL_DATADIR}/metainfo"
    "${CMAKE_INSTALL_DATADIR}/icons/hicolor/32x32/apps"
    "${CMAKE_INSTALL_DATADIR}/icons/hicolor/64x64/apps"
    "${CMAKE_INSTALL_DATADIR}/icons/hicolor/128x128/apps"
    "${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps"
    "${CMAKE_INSTALL_MANDIR}/man1"
    "${CMAKE_INSTALL_DATADIR}/doc/larkspire-calculator"
    "${CMAKE_INSTALL_DATADIR}/lintian/overrides")

install(CODE "
    set(CALCULATOR_INSTALL_FOLDERS [[${calculator_install_folders}]])
    set(CALCULATOR_BUILD_DIR [[${CMAKE_BINARY_DIR}]])
    set(CALCULATOR_FOLDERS_STEP before)
    include([[${CMAKE_CURRENT_LIST_DIR}/record_install_folders.cmake]])
" ALL_COMPONENTS)

function(calculator_record_install_folders)
    install(CODE "
        set(CALCULATOR_FOLDERS_STEP after)
        include([[${CMAKE_CURRENT_FUNCTION_LIST_DIR}/record_install_folders.cmake]])
    " ALL_COMPONENTS)
endfunction()
cmake_language(DEFER CALL calculator_record_install_folders)
