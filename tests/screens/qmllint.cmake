# Runs the qmllint targets named in TARGETS and fails on any warning, except one: Debian ships
# Qt5Compat.GraphicalEffects without the type description of its private part, which qmllint
# reports (once, on whichever file imports the module first) although the engine loads the
# module fine.
execute_process(
    COMMAND ${CMAKE_COMMAND} --build ${BUILD_DIR} --target ${TARGETS} -- -k 0
    OUTPUT_VARIABLE output
    ERROR_VARIABLE output
)
string(REGEX REPLACE
    "Warning: [^\n]*: Warnings occurred while importing module \"Qt5Compat\\.GraphicalEffects\":\n[^\n]*\n[^\n]*\n---\nWarning: QML types file does not exist: [^\n]*/Qt5Compat/GraphicalEffects/private/plugins\\.qmltypes\n---\n"
    "" output "${output}")
if(output MATCHES "Warning:")
    message(FATAL_ERROR "qmllint warns:\n${output}")
endif()
