# What `cmake --install` puts where, and the Debian package made of it
# (`cpack -G DEB`, run by tools/make-package). Under the prefix:
#
#   lib/orvanthe/orvanthe, orvanthe-record   the programs
#   lib/orvanthe/Distres2.ttf                a link to ORVANTHE_FONT
#   bin/orvanthe, orvanthe-record            links to the programs (the folder
#                                            is ORVANTHE_INSTALL_LINKDIR)
#   share/man/man6/*.6.gz                    the manual pages
#   share/doc/orvanthe/                      copyright and changelog
#
# The programs look for their default font in the folder of their own file
# (through any link), so they live in a private folder that can hold the font
# too, and only links to them go where commands go.

include(GNUInstallDirs)

set(ORVANTHE_INSTALL_PROGRAMDIR "lib/orvanthe" CACHE STRING
    "Folder under the prefix that holds the programs and their default font")
set(ORVANTHE_INSTALL_LINKDIR "${CMAKE_INSTALL_BINDIR}" CACHE STRING
    "Folder under the prefix that gets links to the programs")
foreach(folder ORVANTHE_INSTALL_PROGRAMDIR ORVANTHE_INSTALL_LINKDIR)
    if(IS_ABSOLUTE "${${folder}}")
        message(FATAL_ERROR "${folder} must be a folder under the prefix, not ${${folder}}")
    endif()
endforeach()

# Folders that the installation makes are 0755, not group-writable, even
# under a umask of 002 (a stricter umask still narrows them).
set(CMAKE_INSTALL_DEFAULT_DIRECTORY_PERMISSIONS
    OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)

set(orvanthe_programs orvanthe)
if(TARGET orvanthe-record)
    list(APPEND orvanthe_programs orvanthe-record)
endif()

install(TARGETS ${orvanthe_programs} RUNTIME DESTINATION ${ORVANTHE_INSTALL_PROGRAMDIR})
# A stripped install (`--strip`, and the package) also drops the compiler's
# version notes, which no one running the programs needs.
foreach(program ${orvanthe_programs})
    install(CODE "if(CMAKE_INSTALL_DO_STRIP)
    execute_process(COMMAND \"${CMAKE_STRIP}\" --remove-section=.comment --remove-section=.note
                    \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/${ORVANTHE_INSTALL_PROGRAMDIR}/${program}\"
                    COMMAND_ERROR_IS_FATAL ANY)
endif()")
endforeach()

# Links are made at install time, when the prefix is final (`--prefix`
# changes it). A link to a file in the top-level folder of its own path
# (/usr to /usr) is relative, one to another top-level folder absolute, so
# that either still holds when that folder is mounted elsewhere. Each is made
# in the build folder first and installed from there like any other file,
# which honours DESTDIR, the folders' permissions and the install manifest.
install(CODE "set(orvanthe_made_links \"${PROJECT_BINARY_DIR}/install-links\")")
install(CODE [[
function(orvanthe_install_link name target)
    set(link "${CMAKE_INSTALL_PREFIX}/${name}")
    get_filename_component(folder "${link}" DIRECTORY)
    if(NOT IS_ABSOLUTE "${target}")
        set(target "${CMAKE_INSTALL_PREFIX}/${target}")
    endif()
    string(REGEX MATCH "^/[^/]*" link_top "${link}")
    string(REGEX MATCH "^/[^/]*" target_top "${target}")
    if(link_top STREQUAL target_top)
        file(RELATIVE_PATH target "${folder}" "${target}")
    endif()
    set(made "${orvanthe_made_links}/${name}")
    get_filename_component(made_folder "${made}" DIRECTORY)
    file(REMOVE "${made}")
    file(MAKE_DIRECTORY "${made_folder}")
    file(CREATE_LINK "${target}" "${made}" SYMBOLIC)
    file(INSTALL DESTINATION "${folder}" TYPE FILE FILES "${made}")
    # file(INSTALL) lists the link in the manifest of this function's scope.
    set(CMAKE_INSTALL_MANIFEST_FILES "${CMAKE_INSTALL_MANIFEST_FILES}" PARENT_SCOPE)
endfunction()
]])

# The default font stays the file of the package that provides it: a link,
# not a copy of it.
get_filename_component(orvanthe_font_path "${ORVANTHE_FONT}" ABSOLUTE)
install(CODE "orvanthe_install_link(\"${ORVANTHE_INSTALL_PROGRAMDIR}/${ORVANTHE_FONT_NAME}\"
                                    \"${orvanthe_font_path}\")")
foreach(program ${orvanthe_programs})
    install(CODE "orvanthe_install_link(\"${ORVANTHE_INSTALL_LINKDIR}/${program}\"
                                        \"${ORVANTHE_INSTALL_PROGRAMDIR}/${program}\")")
endforeach()

# Manual pages and the changelog, compressed the way Debian ships them: at
# the highest level and without the file's name and time, so that the same
# sources give the same bytes.
find_program(ORVANTHE_GZIP gzip REQUIRED)
set(orvanthe_documents_dir ${PROJECT_BINARY_DIR}/documents)
set(orvanthe_compressed)
function(orvanthe_compress source name)
    set(copy ${orvanthe_documents_dir}/${name})
    add_custom_command(OUTPUT ${copy}.gz
                       COMMAND ${CMAKE_COMMAND} -E copy ${source} ${copy}
                       COMMAND ${ORVANTHE_GZIP} -9nf ${copy}
                       DEPENDS ${source}
                       COMMENT "Compressing ${name}"
                       VERBATIM)
    set(orvanthe_compressed ${orvanthe_compressed} ${copy}.gz PARENT_SCOPE)
endfunction()

set(orvanthe_pages)
foreach(program ${orvanthe_programs})
    orvanthe_compress(${PROJECT_SOURCE_DIR}/man/${program}.6 ${program}.6)
    list(APPEND orvanthe_pages ${orvanthe_documents_dir}/${program}.6.gz)
endforeach()
orvanthe_compress(${PROJECT_SOURCE_DIR}/cmake/debian/changelog changelog)
add_custom_target(orvanthe_documents ALL DEPENDS ${orvanthe_compressed})

install(FILES ${orvanthe_pages} DESTINATION ${CMAKE_INSTALL_MANDIR}/man6)
install(FILES ${orvanthe_documents_dir}/changelog.gz DESTINATION ${CMAKE_INSTALL_DOCDIR})

# The copyright file in Debian's machine-readable format, made from LICENSE:
# its first line gives the copyright, the rest is the licence's text.
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/LICENSE)
file(READ ${PROJECT_SOURCE_DIR}/LICENSE orvanthe_licence)
if(NOT orvanthe_licence MATCHES "^Copyright \\(c\\) ([^\n]+)\n\n(.*[^\n])\n*$")
    message(FATAL_ERROR "LICENSE must begin with a line 'Copyright (c) YEAR HOLDER' and a blank line")
endif()
set(orvanthe_copyright "${CMAKE_MATCH_1}")
string(REPLACE "\n\n" "\n.\n" orvanthe_licence_text "${CMAKE_MATCH_2}")
string(REPLACE "\n" "\n " orvanthe_licence_text "${orvanthe_licence_text}")
file(CONFIGURE OUTPUT ${orvanthe_documents_dir}/copyright CONTENT
"Format: https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/
Upstream-Name: ${PROJECT_NAME}

Files: *
Copyright: ${orvanthe_copyright}
License: Zlib
 ${orvanthe_licence_text}
")
install(FILES ${orvanthe_documents_dir}/copyright DESTINATION ${CMAKE_INSTALL_DOCDIR})

# The Debian package.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME ${PROJECT_NAME})
set(CPACK_PACKAGE_VENDOR "The orvanthe developers")
set(CPACK_PACKAGE_CONTACT "The orvanthe developers <orvanthe@example.org>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "line of text that rises and swings on a sine wave")
set(CPACK_PACKAGE_DESCRIPTION
"A small graphical demo: one line of text, in orange on a black 800x600
screen, rises from the bottom edge, then swings on a sine wave while it
drifts sideways, and after about eleven seconds the program ends. The
font, its size and the text can be given on the command line.

orvanthe-record plays the same run off-screen and writes every frame into
an animated GIF, with no display needed.")
set(CPACK_RESOURCE_FILE_LICENSE ${PROJECT_SOURCE_DIR}/LICENSE)
set(CPACK_STRIP_FILES ON)
# Installs into a staging folder through DESTDIR, so that the prefix seen
# while installing is the package's own and the links are made for it.
set(CPACK_SET_DESTDIR ON)
set(CPACK_PACKAGING_INSTALL_PREFIX ${CMAKE_INSTALL_PREFIX})
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION games)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)

# The package depends on the one that provides the default font.
execute_process(COMMAND dpkg-query --search ${orvanthe_font_path}
                OUTPUT_VARIABLE orvanthe_font_owner ERROR_QUIET RESULT_VARIABLE orvanthe_font_query)
if(orvanthe_font_query EQUAL 0 AND orvanthe_font_owner MATCHES "^([^:, ]+):")
    set(CPACK_DEBIAN_PACKAGE_DEPENDS ${CMAKE_MATCH_1})
else()
    message(STATUS "No Debian package provides ${orvanthe_font_path}: a Debian package made of "
                   "this build would depend on no package for its default font")
endif()

include(CPack)
