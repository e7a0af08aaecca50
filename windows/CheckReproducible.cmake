# Builds the Windows programs and their zip a second time, from a new build
# folder (build/windows-again) on the same libraries, and fails unless that
# zip is byte for byte the one tools/build-windows made in build/windows,
# and unless the programs hold no path of the checkout (in UTF-8 or, as
# wide assertion texts keep it, UTF-16), which a build elsewhere would
# change.
#   cmake -DSOURCE_DIR=CHECKOUT -P windows/CheckReproducible.cmake
file(GLOB first_zip ${SOURCE_DIR}/build/windows/orvanthe-*-win64.zip)
if(NOT first_zip)
    message(FATAL_ERROR "No zip in ${SOURCE_DIR}/build/windows: tools/build-windows makes it")
endif()
set(again ${SOURCE_DIR}/build/windows-again)
file(REMOVE_RECURSE ${again})
execute_process(COMMAND ${CMAKE_COMMAND} --preset windows -B ${again} WORKING_DIRECTORY ${SOURCE_DIR}
                OUTPUT_QUIET COMMAND_ERROR_IS_FATAL ANY)
execute_process(COMMAND ${CMAKE_COMMAND} --build ${again} -j 6 OUTPUT_QUIET COMMAND_ERROR_IS_FATAL ANY)
cmake_path(GET first_zip FILENAME zip_name)
execute_process(COMMAND ${CMAKE_COMMAND} -E compare_files ${first_zip} ${again}/${zip_name}
                RESULT_VARIABLE differ)
if(differ)
    message(FATAL_ERROR "A second build gives another ${zip_name} (${again}/${zip_name})")
endif()
string(HEX "${SOURCE_DIR}/" path_in_utf8)
string(REGEX REPLACE "(..)" "\\100" path_in_utf16 "${path_in_utf8}")
file(GLOB programs ${SOURCE_DIR}/build/windows/zip/*/*.exe)
foreach(program IN LISTS programs)
    file(READ ${program} bytes HEX)
    foreach(path IN ITEMS ${path_in_utf8} ${path_in_utf16})
        string(FIND "${bytes}" "${path}" at)
        if(NOT at EQUAL -1)
            message(FATAL_ERROR "${program} holds the checkout's path ${SOURCE_DIR}/")
        endif()
    endforeach()
endforeach()
if(NOT programs)
    message(FATAL_ERROR "No program in ${SOURCE_DIR}/build/windows/zip")
endif()
message(STATUS "A second build gives the same ${zip_name}, its programs free of the checkout's path")
