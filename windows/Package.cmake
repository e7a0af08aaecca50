# The Windows build's zip (target orvanthe_zip): both programs, the default
# font under its default name with its licence, README.txt and LICENSE, in a
# folder of the zip's own name. Text files get Windows line ends.
set(orvanthe_zip_name orvanthe-${PROJECT_VERSION}-win64)
set(orvanthe_zip_stage ${CMAKE_BINARY_DIR}/zip/${orvanthe_zip_name})
set(ORVANTHE_FONT_LICENSE /usr/share/doc/fonts-dejavu-core/copyright CACHE FILEPATH
    "The default font's licence, shipped beside it")

configure_file(${PROJECT_SOURCE_DIR}/windows/README.txt ${orvanthe_zip_stage}/README.txt
               @ONLY NEWLINE_STYLE CRLF)
configure_file(${PROJECT_SOURCE_DIR}/LICENSE ${orvanthe_zip_stage}/LICENSE.txt NEWLINE_STYLE CRLF)
configure_file(${ORVANTHE_FONT_LICENSE} ${orvanthe_zip_stage}/${ORVANTHE_FONT_NAME}-LICENSE.txt
               NEWLINE_STYLE CRLF)

add_custom_target(orvanthe_zip ALL
    COMMAND ${CMAKE_COMMAND} -E copy $<TARGET_FILE:orvanthe> $<TARGET_FILE:orvanthe-record>
            ${CMAKE_BINARY_DIR}/${ORVANTHE_FONT_NAME} ${orvanthe_zip_stage}
    COMMAND ${CMAKE_STRIP} ${orvanthe_zip_stage}/orvanthe.exe ${orvanthe_zip_stage}/orvanthe-record.exe
    COMMAND ${CMAKE_COMMAND} -E tar cf ${CMAKE_BINARY_DIR}/${orvanthe_zip_name}.zip --format=zip
            ${orvanthe_zip_name}
    WORKING_DIRECTORY ${CMAKE_BINARY_DIR}/zip
    BYPRODUCTS ${CMAKE_BINARY_DIR}/${orvanthe_zip_name}.zip
    COMMENT "Packing ${orvanthe_zip_name}.zip"
    VERBATIM)
add_dependencies(orvanthe_zip orvanthe orvanthe-record)
