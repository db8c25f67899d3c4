# Run by cmake --install: writes the menu entry with its Exec line naming
# the program by its installed path, then installs it.
#
# Set by the caller: CALCULATOR_DESKTOP_ENTRY (the entry in the sources),
# CALCULATOR_BINDIR (CMAKE_INSTALL_BINDIR), CALCULATOR_PROGRAM (its file
# name), CALCULATOR_APPLICATIONS_DIR (where entries go, under the prefix),
# CALCULATOR_STAGING_DIR (a folder of the build for the written entry).

cmake_policy(VERSION 3.25)

set(program_dir "${CALCULATOR_BINDIR}")
if(NOT IS_ABSOLUTE "${program_dir}")
    set(program_dir "${CMAKE_INSTALL_PREFIX}/${program_dir}")
endif()
set(program "${program_dir}/${CALCULATOR_PROGRAM}")

if(program MATCHES "[\n\r]")
    message(FATAL_ERROR "The install folder holds a line break; a menu entry cannot name it: ${program}")
endif()
# An Exec argument with a character the entry format reserves goes in
# double quotes, with ", `, $ and \ quoted by a backslash inside them.
if(program MATCHES "[ \t\"'\\\\><~|&;$*?#()`]")
    string(REGEX REPLACE "([\"`$\\\\])" "\\\\\\1" program "${program}")
    set(program "\"${program}\"")
endif()
# A percent sign is a field code unless doubled; and the whole value is
# also a string value, whose own escape doubles every backslash.
string(REPLACE "%" "%%" program "${program}")
string(REPLACE "\\" "\\\\" program "${program}")

file(READ "${CALCULATOR_DESKTOP_ENTRY}" entry)
# The replacement of a regular expression reads backslashes; the program
# goes in by a plain replacement.
string(REGEX REPLACE "\nExec=[^\n]*" "\nExec=<program>" entry "${entry}")
string(REPLACE "<program>" "${program}" entry "${entry}")
get_filename_component(entry_name "${CALCULATOR_DESKTOP_ENTRY}" NAME)
file(WRITE "${CALCULATOR_STAGING_DIR}/${entry_name}" "${entry}")
file(INSTALL DESTINATION "${CMAKE_INSTALL_PREFIX}/${CALCULATOR_APPLICATIONS_DIR}"
    TYPE FILE FILES "${CALCULATOR_STAGING_DIR}/${entry_name}")
