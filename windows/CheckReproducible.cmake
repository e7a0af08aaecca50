# Builds the Windows programs and their zip a second time, from a new build
# folder (build/windows-again) on the same libraries, and fails unless that
# zip is byte for byte the one tools/build-windows made in build/windows.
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
message(STATUS "A second build gives the same ${zip_name}")
