# Runs a scenario of several phones on one store: the scripts of the folder run with tavrin in name
# order, each on the phone its name gives, with a device folder of its own. The folder is emptied
# first, so every run starts from fresh phones, store and settings file.
file(REMOVE_RECURSE "${FOLDER}")
file(MAKE_DIRECTORY "${FOLDER}")
file(GLOB scripts "${SCRIPTS}/*.script")
list(SORT scripts)
foreach(script ${scripts})
    # The phone is named by the text after the order prefix ("3_ana" runs on the phone "ana"), so a
    # student who comes back later finds her own phone again.
    get_filename_component(phone "${script}" NAME_WE)
    string(REGEX REPLACE "^[0-9]+_" "" phone "${phone}")
    execute_process(
        COMMAND "${TAVRIN}" --device "${FOLDER}/${phone}" --backend "${FOLDER}/store.sqlite"
                --settings "${FOLDER}/settings.json" --script "${script}"
        WORKING_DIRECTORY "${FOLDER}"
        RESULT_VARIABLE status)
    if(NOT status EQUAL 0)
        message(FATAL_ERROR "tavrin --script ${script} exited with ${status}")
    endif()
endforeach()
