# What `cmake --install` puts where: the programs and a link to their
# default font in ORVANTHE_INSTALL_PROGRAMDIR, links to the programs in
# ORVANTHE_INSTALL_LINKDIR, the manual pages, the desktop entry, its icon and
# the AppStream metadata under share/. cmake/install-layout.txt lists every
# file with its mode or link, and the install test holds these rules to it.
#
# The programs look for their default font in the folder of their own file
# (through any link), so they live in a private folder that can hold the font
# too, and only links to them go where commands go. The Debian package in
# debian/ is made of this installation.

include(GNUInstallDirs)

set(ORVANTHE_INSTALL_PROGRAMDIR "${CMAKE_INSTALL_LIBEXECDIR}/orvanthe" CACHE STRING
    "Folder under the prefix that holds the programs and their default font")
# The README and the manual pages describe an installation with the default
# folders.
set(orvanthe_default_linkdir "${CMAKE_INSTALL_BINDIR}")
set(ORVANTHE_INSTALL_LINKDIR "${orvanthe_default_linkdir}" CACHE STRING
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
# Links are made at install time, when the prefix is final (`--prefix`
# changes it). A link to a file in the top-level folder of its own path
# (/usr to /usr) is relative, one to another top-level folder absolute, so
# that either still holds when that folder is mounted elsewhere. Each is made
# in the build folder first and installed from there like any other file,
# which honours DESTDIR, the folders' permissions and the install manifest.
# Each install makes them in a folder of its own and removes it at the end, so
# that an install as root (sudo) leaves nothing in the build folder that a
# later install by the folder's owner cannot replace.
install(CODE "string(RANDOM LENGTH 12 orvanthe_install_run)
set(orvanthe_made_links \"${PROJECT_BINARY_DIR}/install-links-\${orvanthe_install_run}\")")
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
install(CODE [[file(REMOVE_RECURSE "${orvanthe_made_links}")]])

# Manual pages, compressed the way Debian ships them: at the highest level
# and without the file's name and time, so that the same sources give the
# same bytes.
find_program(ORVANTHE_GZIP gzip REQUIRED)
set(orvanthe_pages_dir ${PROJECT_BINARY_DIR}/man)
set(orvanthe_pages)
foreach(program ${orvanthe_programs})
    set(page ${orvanthe_pages_dir}/${program}.6)
    add_custom_command(OUTPUT ${page}.gz
                       COMMAND ${CMAKE_COMMAND} -E copy ${PROJECT_SOURCE_DIR}/man/${program}.6 ${page}
                       COMMAND ${ORVANTHE_GZIP} -9nf ${page}
                       DEPENDS ${PROJECT_SOURCE_DIR}/man/${program}.6
                       COMMENT "Compressing ${program}.6"
                       VERBATIM)
    list(APPEND orvanthe_pages ${page}.gz)
endforeach()
add_custom_target(orvanthe_pages ALL DEPENDS ${orvanthe_pages})
install(FILES ${orvanthe_pages} DESTINATION ${CMAKE_INSTALL_MANDIR}/man6)

# What a desktop shows of the demo: its menu entry, its icon and its
# description for software centres.
install(FILES ${PROJECT_SOURCE_DIR}/desktop/orvanthe.desktop
        DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES ${PROJECT_SOURCE_DIR}/desktop/orvanthe.svg
        DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps)
install(FILES ${PROJECT_SOURCE_DIR}/desktop/org.example.orvanthe.metainfo.xml
        DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
