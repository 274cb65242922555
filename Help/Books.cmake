# The help books: each folder of Help/ holds one book's project (.hhp), contents (.hhc), index (.hhk) and
# pages, and is zipped into the program folder as <folder>.htb, the name the program opens. The pages of
# Help/Shared/ (the dialogs' pages) go into each book named in help_shared_books as well, one copy for all.
set(help_shared_books FTM300 V5Help)
set(help_shared_dir ${CMAKE_CURRENT_LIST_DIR}/Shared)
file(GLOB shared_pages RELATIVE ${help_shared_dir} CONFIGURE_DEPENDS ${help_shared_dir}/*)
file(GLOB book_dirs LIST_DIRECTORIES true CONFIGURE_DEPENDS ${CMAKE_CURRENT_LIST_DIR}/*)
set(books "")
foreach(dir ${book_dirs})
    get_filename_component(name ${dir} NAME)
    if(NOT IS_DIRECTORY ${dir} OR name STREQUAL "tests" OR name STREQUAL "Shared")
        continue()
    endif()
    file(GLOB pages RELATIVE ${dir} CONFIGURE_DEPENDS ${dir}/*)
    list(TRANSFORM pages PREPEND ${dir}/ OUTPUT_VARIABLE inputs)
    if(name IN_LIST help_shared_books)
        list(APPEND pages ${shared_pages})
        foreach(page ${shared_pages})
            list(APPEND inputs ${help_shared_dir}/${page})
        endforeach()
    endif()
    list(SORT pages)
    # The book's pages gathered in one folder, as the book holds them.
    set(stage ${CMAKE_BINARY_DIR}/HelpBooks/${name})
    set(book ${SUITE_BIN_DIR}/${name}.htb)
    add_custom_command(OUTPUT ${book}
        COMMAND ${CMAKE_COMMAND} -E rm -rf ${stage}
        COMMAND ${CMAKE_COMMAND} -E make_directory ${stage} ${SUITE_BIN_DIR}
        COMMAND ${CMAKE_COMMAND} -E copy ${inputs} ${stage}
        COMMAND ${CMAKE_COMMAND} -E chdir ${stage} ${CMAKE_COMMAND} -E tar cf ${book} --format=zip ${pages}
        DEPENDS ${inputs}
        COMMENT "Help book ${name}.htb"
        VERBATIM)
    list(APPEND books ${book})
endforeach()
add_custom_target(HelpBooks ALL DEPENDS ${books})
set_property(GLOBAL PROPERTY SUITE_HELP_BOOKS ${books})
