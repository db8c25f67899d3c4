# The check of the build's addresses (launcher/addresses.cmake), run with
# cmake -P: each address of the table is found good, or refused for its
# reason.

cmake_minimum_required(VERSION 3.25)
include("${CMAKE_CURRENT_LIST_DIR}/../../launcher/addresses.cmake")

set(host "the web address names no host")
set(recipient "the mail address names no recipient")
set(scheme "only web addresses (http, https) and mail addresses (mailto) are opened")
set(bytes "an address may hold only printable ASCII characters, without blanks, quotes or backslashes")
# address | why it is refused (empty: good)
set(cases
    "http://www.mirefield.example/|"
    "https://www.quenmoor.example/path?q=1&r=2|"
    "mailto:mfd@mirefield.example|"
    "HTTP://WWW.MIREFIELD.EXAMPLE/|"
    "MailTo:mfd@mirefield.example|"
    "http://quenmoor.example|"
    "http://quenmoor.example:8080/x|"
    "https://guest@quenmoor.example/|"
    "http://[::1]:8080/|"
    "http://quenmoor.example?q=1|"
    "mailto:a@mirefield.example,b@quenmoor.example?subject=Hi%20there|"
    "|the address is empty"
    "--help|${scheme}"
    "/etc/passwd|${scheme}"
    "file:///etc/passwd|${scheme}"
    "ftp://files.example/|${scheme}"
    "javascript:alert(1)|${scheme}"
    "xhttp://a.example/|${scheme}"
    "http:www.example|${scheme}"
    "https://|${host}"
    "http:///etc/passwd|${host}"
    "https://guest@/|${host}"
    "http://:80/|${host}"
    "http://a.example:8o/|${host}"
    "http://[::1/|${host}"
    "mailto:|${recipient}"
    "mailto:?subject=x|${recipient}"
    "mailto:@mirefield.example|${recipient}"
    "mailto:mfd@|${recipient}"
    "mailto:mfd@mirefield.example,|${recipient}"
    "mailto:mfd@mirefield.example,,b@quenmoor.example|${recipient}"
    "http://a.example/ --version|${bytes}"
    "http://a.example/\tx|${bytes}"
    "http://a.example/\"|${bytes}"
    "http://a.example/\\x|${bytes}"
    "http://bär.example/|${bytes}")
string(ASCII 27 escape)
list(APPEND cases "http://a.example/${escape}[2J|${bytes}")

set(failed 0)
foreach(row IN LISTS cases)
    string(FIND "${row}" "|" bar REVERSE)
    string(SUBSTRING "${row}" 0 ${bar} address)
    math(EXPR after "${bar} + 1")
    string(SUBSTRING "${row}" ${after} -1 expected)
    calculator_address_problem(problem "${address}")
    if(NOT problem STREQUAL expected)
        message(SEND_ERROR "\"${address}\": \"${problem}\", not \"${expected}\"")
        set(failed 1)
    endif()
endforeach()
if(NOT failed)
    message(STATUS "address check: every address of the table is found good or refused as it should be")
endif()
