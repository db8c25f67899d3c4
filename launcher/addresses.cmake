# The addresses start.exe opens are values of the build (PUBLISHER_WEB_URL,
# PUBLISHER_MAIL_URL, PARTNER_WEB_URL): they are checked here, when the
# build is configured, and start.exe then hands on exactly these and
# refuses anything else.
#
# An address start.exe may open is written in printable ASCII, without
# blanks, quotes or backslashes, and is either an absolute http or https
# address (the scheme in any case) whose authority names a host, with user
# information before "@" and a port after ":" allowed beside it, or a
# mailto address with at least one recipient, each a local part and a
# domain around "@", several separated by commas, optionally followed by
# "?" and header fields.

# Sets OUT to why VALUE is not such an address, or to "" when it is one.
function(calculator_address_problem out value)
    set(problem "")
    string(TOLOWER "${value}" lower)
    if(value STREQUAL "")
        set(problem "the address is empty")
    elseif(value MATCHES "[^!-~]" OR value MATCHES "[\"\\\\]")
        set(problem "an address may hold only printable ASCII characters, without blanks, quotes or backslashes")
    elseif(lower MATCHES "^https?://([^/?#]*)")
        set(authority "${CMAKE_MATCH_1}")
        string(REGEX REPLACE "^.*@" "" host "${authority}")
        if(NOT host MATCHES "^\\[[^]]+\\](:[0-9]*)?$" AND NOT host MATCHES "^[^][:]+(:[0-9]*)?$")
            set(problem "the web address names no host")
        endif()
    elseif(lower MATCHES "^mailto:([^?]*)")
        # Each recipient: a local part, "@", and a domain.
        if(NOT CMAKE_MATCH_1 MATCHES "^[^@,]+@[^,]+(,[^@,]+@[^,]+)*$")
            set(problem "the mail address names no recipient")
        endif()
    else()
        set(problem "only web addresses (http, https) and mail addresses (mailto) are opened")
    endif()
    set(${out} "${problem}" PARENT_SCOPE)
endfunction()

# Stops the configuration when the setting NAME holds no address start.exe
# may open.
function(calculator_check_address name)
    calculator_address_problem(problem "${${name}}")
    if(problem)
        message(FATAL_ERROR "${name} (\"${${name}}\") cannot be opened by start.exe: ${problem}.")
    endif()
endfunction()
