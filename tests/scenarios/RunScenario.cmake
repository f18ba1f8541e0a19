# Runs one scenario script with tavrin in a folder emptied first, so every run starts from a fresh
# phone, store and settings file. Screenshots the script takes land in that folder.
file(REMOVE_RECURSE "${FOLDER}")
file(MAKE_DIRECTORY "${FOLDER}")
execute_process(
    COMMAND "${TAVRIN}" --device "${FOLDER}/device" --backend "${FOLDER}/store.sqlite"
            --settings "${FOLDER}/settings.json" --script "${SCRIPT}"
    WORKING_DIRECTORY "${FOLDER}"
    RESULT_VARIABLE status)
if(NOT status EQUAL 0)
    message(FATAL_ERROR "tavrin --script ${SCRIPT} exited with ${status}")
endif()
