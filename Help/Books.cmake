# The help books: each folder of Help/ holds one book's project (.hhp), contents (.hhc), index (.hhk) and
# pages, and is zipped into the program folder as <folder>.htb, the name the program opens.
file(GLOB book_dirs LIST_DIRECTORIES true CONFIGURE_DEPENDS ${CMAKE_CURRENT_LIST_DIR}/*)
set(books "")
foreach(dir ${book_dirs})
    get_filename_component(name ${dir} NAME)
    if(NOT IS_DIRECTORY ${dir} OR name STREQUAL "tests")
        continue()
    endif()
    file(GLOB pages RELATIVE ${dir} CONFIGURE_DEPENDS ${dir}/*)
    list(SORT pages)
    set(book ${SUITE_BIN_DIR}/${name}.htb)
    list(TRANSFORM pages PREPEND ${dir}/ OUTPUT_VARIABLE inputs)
    add_custom_command(OUTPUT ${book}
        COMMAND ${CMAKE_COMMAND} -E make_directory ${SUITE_BIN_DIR}
        COMMAND ${CMAKE_COMMAND} -E tar cf ${book} --format=zip ${pages}
        WORKING_DIRECTORY ${dir}
        DEPENDS ${inputs}
        COMMENT "Help book ${name}.htb"
        VERBATIM)
    list(APPEND books ${book})
endforeach()
add_custom_target(HelpBooks ALL DEPENDS ${books})
set_property(GLOBAL PROPERTY SUITE_HELP_BOOKS ${books})
