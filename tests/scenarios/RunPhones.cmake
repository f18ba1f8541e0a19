# Runs a scenario of several phones on one store: each script of the folder is one phone with a device
# folder of its own, run with tavrin in name order. The folder is emptied first, so every run starts
# from fresh phones, store and settings file.
file(REMOVE_RECURSE "${FOLDER}")
file(MAKE_DIRECTORY "${FOLDER}")
file(GLOB scripts "${SCRIPTS}/*.script")
list(SORT scripts)
foreach(script ${scripts})
    get_filename_component(phone "${script}" NAME_WE)
    execute_process(
        COMMAND "${TAVRIN}" --device "${FOLDER}/${phone}" --backend "${FOLDER}/store.sqlite"
                --settings "${FOLDER}/settings.json" --script "${script}"
        WORKING_DIRECTORY "${FOLDER}"
        RESULT_VARIABLE status)
    if(NOT status EQUAL 0)
        message(FATAL_ERROR "tavrin --script ${script} exited with ${status}")
    endif()
endforeach()
