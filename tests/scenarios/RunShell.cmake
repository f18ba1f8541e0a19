# Pipes commands into tavrin's terminal shell (no window, no terminal) on a fresh phone and checks the
# transcript: the screen after each command, the refused line, and nothing after quit.
file(REMOVE_RECURSE "${FOLDER}")
file(MAKE_DIRECTORY "${FOLDER}")
execute_process(
    COMMAND "${TAVRIN}" --no-window --device "${FOLDER}/device" --backend "${FOLDER}/store.sqlite"
            --settings "${FOLDER}/settings.json"
    INPUT_FILE "${COMMANDS}"
    WORKING_DIRECTORY "${FOLDER}"
    OUTPUT_VARIABLE transcript
    RESULT_VARIABLE status
    TIMEOUT 60)
if(NOT status EQUAL 0)
    message(FATAL_ERROR "the shell exited with ${status}:\n${transcript}")
endif()
foreach(expected "tavrin> tap Register\n--\nfield: (First Name)" "field: zara.k" "unknown command \"nonsense\"")
    string(FIND "${transcript}" "${expected}" found)
    if(found EQUAL -1)
        message(FATAL_ERROR "the transcript lacks \"${expected}\":\n${transcript}")
    endif()
endforeach()
string(FIND "${transcript}" "tavrin> tap Sign In" found)
if(NOT found EQUAL -1)
    message(FATAL_ERROR "a command after quit ran:\n${transcript}")
endif()
