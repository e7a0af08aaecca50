# The checks beside the test suite, each a test with a label of its own, run
# by tools/run-tests (`ctest --preset tests -L LABEL` runs one kind):
#   format      the code as the committed .clang-format has it, shellcheck
#               on every shell script, and every Python program compiling
#   tools       (beside the tools' command lines, from tests/) every fault
#               of tests/mutants.txt can still be planted
#   valgrind    a complete default run under valgrind, on each SDL 1.2 build
#   package     tools/check-package: the installation and the Debian package
#   web         tools/build-web --reference, then the browser test
#   windows     tools/build-windows, then the Windows programs under Wine
#               against this build's
# Each check that fails names the version of the tool that judged it.
find_program(GIT git REQUIRED)
find_program(CLANG_FORMAT clang-format REQUIRED)
find_program(SHELLCHECK shellcheck REQUIRED)
find_program(VALGRIND valgrind REQUIRED)
include(${PROJECT_SOURCE_DIR}/cmake/ShellScripts.cmake)

add_test(NAME Format.ClangFormat
         COMMAND sh -c [[git ls-files -z '*.cpp' '*.h' | xargs -0 "$0" --dry-run --Werror || { "$0" --version; exit 1; }]]
                 ${CLANG_FORMAT}
         WORKING_DIRECTORY ${PROJECT_SOURCE_DIR})
# clang-format 14 wants a space in "struct stat s {};" and later versions want
# none, so no verdict would hold for both: the tree writes "= {}".
add_test(NAME Format.NoBracedStructDeclaration
         COMMAND sh -c [=[git grep -nE "$0" -- '*.cpp' '*.h'; [ $? -eq 1 ]]=]
                 [=[\bstruct [A-Za-z_][A-Za-z_0-9]* [A-Za-z_][A-Za-z_0-9]* ?\{\};]=]
         WORKING_DIRECTORY ${PROJECT_SOURCE_DIR})
set_tests_properties(Format.ClangFormat Format.NoBracedStructDeclaration PROPERTIES LABELS format)

execute_process(COMMAND ${GIT} ls-files tools tests .ci debian/tests
                WORKING_DIRECTORY ${PROJECT_SOURCE_DIR} OUTPUT_VARIABLE tracked_files
                OUTPUT_STRIP_TRAILING_WHITESPACE COMMAND_ERROR_IS_FATAL ANY)
string(REPLACE "\n" ";" tracked_files "${tracked_files}")
set(shell_scripts "")
foreach(file ${tracked_files})
    orvanthe_is_shell_script(${PROJECT_SOURCE_DIR}/${file} is_script)
    if(is_script)
        list(APPEND shell_scripts ${file})
    endif()
endforeach()
# -x follows what the scripts source, named from the root of the checkout.
add_test(NAME Shellcheck.Scripts
         COMMAND sh -c [["$0" -x "$@" || { "$0" --version; exit 1; }]] ${SHELLCHECK} ${shell_scripts}
         WORKING_DIRECTORY ${PROJECT_SOURCE_DIR})
set_tests_properties(Shellcheck.Scripts PROPERTIES LABELS format)

# The Python programs of tools/ compile; their caches go to the build tree.
list(FILTER tracked_files INCLUDE REGEX "\\.py$")
add_test(NAME Python.Compiles COMMAND /usr/bin/python3 -m py_compile ${tracked_files}
         WORKING_DIRECTORY ${PROJECT_SOURCE_DIR})
set_tests_properties(Python.Compiles PROPERTIES
    ENVIRONMENT "PYTHONPYCACHEPREFIX=${CMAKE_CURRENT_BINARY_DIR}/python-cache" LABELS format)

# Every fault of tests/mutants.txt can still be planted: its text is found
# once in its file, so the list follows the code between runs of
# tools/check-mutants.
add_test(NAME Tools.MutantsCanBePlanted COMMAND /usr/bin/python3 ${PROJECT_SOURCE_DIR}/tools/mutants.py check
         WORKING_DIRECTORY ${PROJECT_SOURCE_DIR})
set_tests_properties(Tools.MutantsCanBePlanted PROPERTIES
    ENVIRONMENT "PYTHONDONTWRITEBYTECODE=1" LABELS tools)

set(valgrind_run ${VALGRIND} --quiet --leak-check=full --errors-for-leak-kinds=definite
    --error-exitcode=99 --suppressions=${PROJECT_SOURCE_DIR}/tests/valgrind.supp $<TARGET_FILE:orvanthe>)
add_test(NAME ${linked_sdl_build}.Valgrind.DefaultRun COMMAND ${valgrind_run})
set_tests_properties(${linked_sdl_build}.Valgrind.DefaultRun PROPERTIES
    ENVIRONMENT "SDL_VIDEODRIVER=dummy" LABELS valgrind TIMEOUT 1200)
if(SDL12_COMPAT_DIR)
    add_test(NAME compat.Valgrind.DefaultRun COMMAND ${valgrind_run})
    set_tests_properties(compat.Valgrind.DefaultRun PROPERTIES
        ENVIRONMENT "SDL_VIDEODRIVER=dummy;LD_LIBRARY_PATH=${SDL12_COMPAT_DIR}" LABELS valgrind
        TIMEOUT 1200)
endif()

# The package, the page and the Windows programs (below) install packages or
# build the programs again, so nothing else runs beside them.
add_test(NAME Package.Check COMMAND ${PROJECT_SOURCE_DIR}/tools/check-package)
set_tests_properties(Package.Check PROPERTIES LABELS package RUN_SERIAL TRUE TIMEOUT 5400)

add_test(NAME Web.Build COMMAND ${PROJECT_SOURCE_DIR}/tools/build-web --reference)
add_test(NAME Web.BrowserTest
         COMMAND ${PROJECT_SOURCE_DIR}/tests/web/browser-test
                 ${PROJECT_SOURCE_DIR}/build/web-reference/frame_digests ${PROJECT_SOURCE_DIR}/build/web)
set_tests_properties(Web.Build PROPERTIES FIXTURES_SETUP web_page)
set_tests_properties(Web.BrowserTest PROPERTIES FIXTURES_REQUIRED web_page)
set_tests_properties(Web.Build Web.BrowserTest PROPERTIES LABELS web RUN_SERIAL TRUE TIMEOUT 3600)

add_test(NAME Windows.Build COMMAND ${PROJECT_SOURCE_DIR}/tools/build-windows)
add_test(NAME Windows.WineTest
         COMMAND ${PROJECT_SOURCE_DIR}/tests/windows/wine-test ${CMAKE_BINARY_DIR}
                 ${PROJECT_SOURCE_DIR}/build/windows/orvanthe-${PROJECT_VERSION}-win64.zip)
add_test(NAME Windows.Reproducible
         COMMAND ${CMAKE_COMMAND} -DSOURCE_DIR=${PROJECT_SOURCE_DIR}
                 -P ${PROJECT_SOURCE_DIR}/windows/CheckReproducible.cmake)
set_tests_properties(Windows.Build PROPERTIES FIXTURES_SETUP windows_zip)
set_tests_properties(Windows.WineTest Windows.Reproducible PROPERTIES FIXTURES_REQUIRED windows_zip)
set_tests_properties(Windows.Build Windows.WineTest Windows.Reproducible PROPERTIES LABELS windows
                     RUN_SERIAL TRUE TIMEOUT 3600)
