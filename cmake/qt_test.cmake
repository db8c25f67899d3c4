# One Qt Test program, built from <target>.cpp, and its test:
#   calculator_qt_test(<target> [TEST <name>] [TIMEOUT <seconds>] [LINKS]
#                      [LIBRARIES <library>...] [DEFINITIONS <definition>...])
# TEST names the ctest test that runs it (more runs of the program, with
# other settings, are added with add_test). LINKS gives the program the
# recording stand-in for the document launcher (RECORD_ARGS_PROGRAM) and the
# addresses the About box's links lead to (PUBLISHER_WEB_URL,
# PUBLISHER_MAIL_URL, PARTNER_WEB_URL). The tests run offscreen: the test
# presets (CMakePresets.json) set QT_QPA_PLATFORM for every test.
function(calculator_qt_test target)
    cmake_parse_arguments(PARSE_ARGV 1 arg "LINKS" "TEST;TIMEOUT" "LIBRARIES;DEFINITIONS")
    add_executable(${target} ${target}.cpp)
    target_link_libraries(${target} PRIVATE test_support_qt ${arg_LIBRARIES})
    target_compile_definitions(${target} PRIVATE ${arg_DEFINITIONS})
    if(arg_LINKS)
        target_compile_definitions(${target} PRIVATE
            "RECORD_ARGS_PROGRAM=\"$<TARGET_FILE:record_args>\""
            "PUBLISHER_WEB_URL=\"${PUBLISHER_WEB_URL}\""
            "PUBLISHER_MAIL_URL=\"${PUBLISHER_MAIL_URL}\""
            "PARTNER_WEB_URL=\"${PARTNER_WEB_URL}\"")
        add_dependencies(${target} record_args)
    endif()
    if(arg_TEST)
        add_test(NAME ${arg_TEST} COMMAND ${target})
        if(arg_TIMEOUT)
            set_tests_properties(${arg_TEST} PROPERTIES TIMEOUT ${arg_TIMEOUT})
        endif()
    endif()
endfunction()
