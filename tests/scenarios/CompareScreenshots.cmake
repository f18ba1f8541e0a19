cmake_minimum_required(VERSION 3.25)
# Draws the README's pictures as scripts/screenshots does, into FOLDER, and compares each with its copy
# in docs/ byte for byte. The same tree and fonts draw the same bytes, so a difference is a screen that
# changed or a font that is missing or was added.
file(REMOVE_RECURSE "${FOLDER}")
execute_process(
    COMMAND bash "${SOURCE_DIR}/scripts/screenshots" --tavrin "${TAVRIN}" --home-tests "${HOME_TESTS}"
            --into "${FOLDER}"
    OUTPUT_QUIET
    RESULT_VARIABLE status)
if(NOT status EQUAL 0)
    message(FATAL_ERROR "scripts/screenshots exited with ${status}")
endif()

file(GLOB drawn RELATIVE "${FOLDER}" "${FOLDER}/*.png")
file(GLOB kept RELATIVE "${SOURCE_DIR}/docs" "${SOURCE_DIR}/docs/*.png")
set(differences "")
foreach(picture ${kept})
    if(NOT picture IN_LIST drawn)
        list(APPEND differences "docs/${picture} is no longer drawn")
        continue()
    endif()
    execute_process(COMMAND "${CMAKE_COMMAND}" -E compare_files "${SOURCE_DIR}/docs/${picture}" "${FOLDER}/${picture}"
                    RESULT_VARIABLE same)
    if(NOT same EQUAL 0)
        list(APPEND differences "docs/${picture} differs from the picture drawn now: ${FOLDER}/${picture}")
    endif()
endforeach()
foreach(picture ${drawn})
    if(NOT picture IN_LIST kept)
        list(APPEND differences "${picture} is drawn but is not in docs/: ${FOLDER}/${picture}")
    endif()
endforeach()

if(differences)
    list(JOIN differences "\n  " listed)
    message(FATAL_ERROR "The README's pictures are not what this tree draws:\n  ${listed}\n"
                        "If the screens changed on purpose, redraw the pictures with scripts/screenshots and "
                        "commit docs/. If not, a screen changed by mistake, or the fonts differ from those "
                        "scripts/setup installs.")
endif()
