# Looks for the test seams' variable names in an app executable, as `strings` would: runs of
# printable characters, both one-byte and UTF-16 (the form of a QStringLiteral).
#
#   -DSEAMS_SOURCE=<TestSeams.cpp>  the names are the quoted "BRISVALE_..." literals read there,
#                                   so a seam added later is looked for too
#   -DBINARY=<file>                 the executable
#   -DEXPECT=every|none             a test build must hold every name, a release build none
#   -DRELEASE_SOURCE_DIR=<dir>      optional: first configure <dir> with its release preset in
#   -DRELEASE_BINARY_DIR=<dir>      <dir> and build its app target there; BINARY is then that
#                                   build's executable
cmake_minimum_required(VERSION 3.25)

file(STRINGS "${SEAMS_SOURCE}" _lines REGEX "\"BRISVALE_[A-Z_]+\"")
set(_names "")
foreach(_line IN LISTS _lines)
    string(REGEX MATCHALL "\"BRISVALE_[A-Z_]+\"" _quoted "${_line}")
    foreach(_name IN LISTS _quoted)
        string(REPLACE "\"" "" _name "${_name}")
        list(APPEND _names "${_name}")
    endforeach()
endforeach()
list(REMOVE_DUPLICATES _names)
if(NOT _names)
    message(FATAL_ERROR "No seam variable names found in ${SEAMS_SOURCE}")
endif()

if(RELEASE_BINARY_DIR)
    execute_process(
        COMMAND "${CMAKE_COMMAND}" -S "${RELEASE_SOURCE_DIR}" --preset release
            -B "${RELEASE_BINARY_DIR}"
        RESULT_VARIABLE _failed OUTPUT_QUIET)
    if(_failed)
        message(FATAL_ERROR "Configuring the release build in ${RELEASE_BINARY_DIR} failed")
    endif()
    execute_process(
        COMMAND "${CMAKE_COMMAND}" --build "${RELEASE_BINARY_DIR}" --target brisvale -j 2
        RESULT_VARIABLE _failed OUTPUT_VARIABLE _output ERROR_VARIABLE _output)
    if(_failed)
        message(FATAL_ERROR "Building the release app failed:\n${_output}")
    endif()
    set(BINARY "${RELEASE_BINARY_DIR}/app/brisvale")
endif()

if(NOT EXISTS "${BINARY}")
    message(FATAL_ERROR "${BINARY} does not exist")
endif()
file(STRINGS "${BINARY}" _narrow REGEX "BRISVALE_")
file(STRINGS "${BINARY}" _wide REGEX "BRISVALE_" ENCODING UTF-16LE)
set(_found "")
set(_missing "")
foreach(_name IN LISTS _names)
    string(FIND "${_narrow};${_wide}" "${_name}" _at)
    if(_at EQUAL -1)
        list(APPEND _missing "${_name}")
    else()
        list(APPEND _found "${_name}")
    endif()
endforeach()

if(EXPECT STREQUAL "none" AND _found)
    message(FATAL_ERROR "${BINARY} holds the seam names: ${_found}")
elseif(EXPECT STREQUAL "every" AND _missing)
    message(FATAL_ERROR "${BINARY} lacks the seam names: ${_missing}")
endif()
message(STATUS "${BINARY}: found [${_found}], absent [${_missing}]")
