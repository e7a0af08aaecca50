# The Windows build's zip (target orvanthe_zip): both programs, the default
# font under its default name with its licence, README.txt, THIRD-PARTY.txt
# and LICENSE, in a
# folder of the zip's own name. Text files get Windows line ends.
set(orvanthe_zip_name orvanthe-${PROJECT_VERSION}-win64)
set(orvanthe_zip_stage ${CMAKE_BINARY_DIR}/zip/${orvanthe_zip_name})
set(ORVANTHE_FONT_LICENSE /usr/share/doc/fonts-dejavu-core/copyright CACHE FILEPATH
    "The default font's licence, shipped beside it")

# The notices of the libraries linked into the programs, with their
# licences read from the very sources they were built from.
set(ORVANTHE_LIBRARY_SOURCES ${PROJECT_SOURCE_DIR}/build/libraries/src CACHE PATH
    "Where tools/build-windows unpacked the libraries' sources")
set(ORVANTHE_MINGW_RUNTIME_LICENSE /usr/share/doc/mingw-w64-common/copyright CACHE FILEPATH
    "The licence of mingw-w64's runtime, linked into the programs")
file(STRINGS ${PROJECT_SOURCE_DIR}/cmake/libraries/sources.txt library_sources REGEX "^[a-z_]+ +debian ")
foreach(source IN LISTS library_sources)
    string(REGEX MATCH "^([a-z_]+) +debian +([^ ]+)" _ "${source}")
    string(TOUPPER "${CMAKE_MATCH_1}" library)
    string(REPLACE "=" " " ${library}_PACKAGE "${CMAKE_MATCH_2}")
endforeach()
foreach(library_file SDL:sdl/COPYING FREETYPE:freetype/docs/FTL.TXT GIFLIB:giflib/COPYING
                     LIBWEBP:libwebp/COPYING SDL_TTF:sdl_ttf/COPYING)
    string(REPLACE ":" ";" library_file "${library_file}")
    list(GET library_file 0 library)
    list(GET library_file 1 file)
    file(READ ${ORVANTHE_LIBRARY_SOURCES}/${file} ${library}_LICENSE)
endforeach()
file(READ ${ORVANTHE_LIBRARY_SOURCES}/libwebp/PATENTS LIBWEBP_PATENTS)
file(READ ${ORVANTHE_LIBRARY_SOURCES}/freetype/src/gzip/zlib.h zlib_header)
string(REGEX MATCH "Copyright \\(C\\)[^*]*" ZLIB_LICENSE "${zlib_header}")
file(READ ${ORVANTHE_MINGW_RUNTIME_LICENSE} MINGW_RUNTIME_LICENSE)
execute_process(COMMAND dpkg-query -W "-f=\${Version}" gcc-mingw-w64-base
                OUTPUT_VARIABLE MINGW_GCC_VERSION)
execute_process(COMMAND dpkg-query -W "-f=\${Version}" mingw-w64-common
                OUTPUT_VARIABLE MINGW_RUNTIME_VERSION)
configure_file(${PROJECT_SOURCE_DIR}/windows/THIRD-PARTY.txt.in ${orvanthe_zip_stage}/THIRD-PARTY.txt
               @ONLY NEWLINE_STYLE CRLF)
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS
             ${PROJECT_SOURCE_DIR}/windows/THIRD-PARTY.txt.in ${PROJECT_SOURCE_DIR}/cmake/libraries/sources.txt)

configure_file(${PROJECT_SOURCE_DIR}/windows/README.txt ${orvanthe_zip_stage}/README.txt
               @ONLY NEWLINE_STYLE CRLF)
configure_file(${PROJECT_SOURCE_DIR}/LICENSE ${orvanthe_zip_stage}/LICENSE.txt NEWLINE_STYLE CRLF)
configure_file(${ORVANTHE_FONT_LICENSE} ${orvanthe_zip_stage}/${ORVANTHE_FONT_NAME}-LICENSE.txt
               NEWLINE_STYLE CRLF)

# The same sources give the same zip: its files in a fixed order, each with
# the same time and no other attributes (zip -X; its times are local, hence
# the fixed time zone), and executables that carry no time of their own
# (--no-insert-timestamp when linked; strip writes the time that
# SOURCE_DATE_EPOCH gives). A file missing from the folder fails the packing
# (zip -MM) rather than leaving the zip without it or touch making it empty.
find_program(ORVANTHE_ZIP zip REQUIRED)
set(orvanthe_zip_time @315532800) # 1980-01-01 00:00 UTC, the first time a zip can hold
set(orvanthe_zip_files ${ORVANTHE_FONT_NAME} ${ORVANTHE_FONT_NAME}-LICENSE.txt LICENSE.txt README.txt
    THIRD-PARTY.txt orvanthe-record.exe orvanthe.exe)
list(TRANSFORM orvanthe_zip_files PREPEND ${orvanthe_zip_name}/)

add_custom_target(orvanthe_zip ALL
    COMMAND ${CMAKE_COMMAND} -E copy $<TARGET_FILE:orvanthe> $<TARGET_FILE:orvanthe-record>
            ${CMAKE_BINARY_DIR}/${ORVANTHE_FONT_NAME} ${orvanthe_zip_stage}
    COMMAND ${CMAKE_COMMAND} -E env SOURCE_DATE_EPOCH=0
            ${CMAKE_STRIP} ${orvanthe_zip_stage}/orvanthe.exe ${orvanthe_zip_stage}/orvanthe-record.exe
    COMMAND touch -c -d ${orvanthe_zip_time} ${orvanthe_zip_files}
    COMMAND ${CMAKE_COMMAND} -E rm -f ${CMAKE_BINARY_DIR}/${orvanthe_zip_name}.zip
    COMMAND ${CMAKE_COMMAND} -E env TZ=UTC
            ${ORVANTHE_ZIP} -q -X -D -MM ${CMAKE_BINARY_DIR}/${orvanthe_zip_name}.zip ${orvanthe_zip_files}
    WORKING_DIRECTORY ${CMAKE_BINARY_DIR}/zip
    BYPRODUCTS ${CMAKE_BINARY_DIR}/${orvanthe_zip_name}.zip
    COMMENT "Packing ${orvanthe_zip_name}.zip"
    VERBATIM)
add_dependencies(orvanthe_zip orvanthe orvanthe-record)
