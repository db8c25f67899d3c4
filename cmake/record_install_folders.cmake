# Run by cmake --install, first before every other install rule
# (CALCULATOR_FOLDERS_STEP "before") and then after them ("after"); see
# install_folders.cmake. The step before leaves its findings in variables
# of the install script for the step after.

cmake_policy(VERSION 3.25)

if(CMAKE_INSTALL_COMPONENT)
    set(record "${CALCULATOR_BUILD_DIR}/install_folders_${CMAKE_INSTALL_COMPONENT}.txt")
else()
    set(record "${CALCULATOR_BUILD_DIR}/install_folders.txt")
endif()

if(CALCULATOR_FOLDERS_STEP STREQUAL "before")
    # Every folder a rule may write into, and those above it up to the
    # prefix itself, and above the prefix those the install is to make (as
    # cmake --install makes a prefix's missing parents). Named as the
    # manifest names the files, without DESTDIR (where one is given, as
    # cpack does, the folders are looked for in it).
    set(top "${CMAKE_INSTALL_PREFIX}")
    set(CALCULATOR_FOLDER_CANDIDATES)
    foreach(folder IN LISTS CALCULATOR_INSTALL_FOLDERS)
        if(NOT IS_ABSOLUTE "${folder}")
            set(folder "${CMAKE_INSTALL_PREFIX}/${folder}")
        endif()
        set(above_prefix FALSE)
        while(NOT folder IN_LIST CALCULATOR_FOLDER_CANDIDATES)
            list(APPEND CALCULATOR_FOLDER_CANDIDATES "${folder}")
            get_filename_component(parent "${folder}" DIRECTORY)
            if(folder STREQUAL top)
                set(above_prefix TRUE)
            endif()
            if(parent STREQUAL folder OR parent STREQUAL "/" OR
               (above_prefix AND IS_DIRECTORY "$ENV{DESTDIR}${parent}"))
                break()
            endif()
            set(folder "${parent}")
        endwhile()
    endforeach()
    set(earlier)
    if(EXISTS "${record}")
        file(STRINGS "${record}" earlier)
    endif()
    # A folder is the installs' when it is not there yet, or when an earlier
    # install made it and it still holds something (that install's files,
    # which this one replaces); a folder made again after a removal, and
    # empty, is someone else's.
    set(CALCULATOR_FOLDERS_OF_INSTALLS)
    foreach(folder IN LISTS CALCULATOR_FOLDER_CANDIDATES)
        set(there "$ENV{DESTDIR}${folder}")
        set(held)
        if(IS_DIRECTORY "${there}" AND folder IN_LIST earlier)
            file(GLOB held LIST_DIRECTORIES true "${there}/*" "${there}/.*")
        endif()
        if(NOT IS_DIRECTORY "${there}" OR held)
            list(APPEND CALCULATOR_FOLDERS_OF_INSTALLS "${folder}")
        endif()
    endforeach()
else()
    foreach(file IN LISTS CMAKE_INSTALL_MANIFEST_FILES)
        get_filename_component(folder "${file}" DIRECTORY)
        if(NOT folder IN_LIST CALCULATOR_FOLDER_CANDIDATES)
            message(FATAL_ERROR "${file} is installed into a folder that cmake/install_folders.cmake does not name")
        endif()
    endforeach()
    set(made)
    foreach(folder IN LISTS CALCULATOR_FOLDERS_OF_INSTALLS)
        if(IS_DIRECTORY "$ENV{DESTDIR}${folder}")
            list(APPEND made "${folder}")
        endif()
    endforeach()
    # A folder comes before the folder it is in.
    list(SORT made ORDER DESCENDING)
    list(JOIN made "\n" lines)
    if(made)
        string(APPEND lines "\n")
    endif()
    file(WRITE "${record}" "${lines}")
endif()
