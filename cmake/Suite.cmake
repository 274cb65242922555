# Helpers that give every deliverable the same shape: on-disk name, program folder, RPATH,
# precompiled wx header and tests.

find_package(wxWidgets 3.2 REQUIRED COMPONENTS xrc html aui richtext propgrid core base xml net)
add_library(suite_wx INTERFACE)
target_include_directories(suite_wx SYSTEM INTERFACE ${wxWidgets_INCLUDE_DIRS})
target_compile_definitions(suite_wx INTERFACE ${wxWidgets_DEFINITIONS})
target_compile_options(suite_wx INTERFACE ${wxWidgets_CXX_FLAGS})
target_link_libraries(suite_wx INTERFACE ${wxWidgets_LIBRARIES})

set(SUITE_PCH ${CMAKE_SOURCE_DIR}/Platform/Pch.h)

# Sources of a deliverable: every .cpp under its folder except its tests.
function(suite_sources out)
    file(GLOB_RECURSE srcs CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
    list(FILTER srcs EXCLUDE REGEX "/tests/")
    set(${out} ${srcs} PARENT_SCOPE)
endfunction()

# One precompiled header per kind of compile (library code, programs, tests) instead of one per target:
# each is about 170 MB, and a copy per target filled small build disks.
function(suite_pch target kind)
    get_property(owner GLOBAL PROPERTY SUITE_PCH_OWNER_${kind})
    if(owner)
        target_precompile_headers(${target} REUSE_FROM ${owner})
    else()
        target_precompile_headers(${target} PRIVATE ${SUITE_PCH})
        set_property(GLOBAL PROPERTY SUITE_PCH_OWNER_${kind} ${target})
    endif()
endfunction()

# The build's stamping step, and the version record every program and library carries (see
# Sheetbase/ElfFile.h): linked empty, then stamped with the project's version each time the file is linked.
add_executable(VersionStamp ${CMAKE_SOURCE_DIR}/cmake/VersionStamp.cpp ${CMAKE_SOURCE_DIR}/Sheetbase/ElfFile.cpp)
target_include_directories(VersionStamp PRIVATE ${CMAKE_SOURCE_DIR})
set_target_properties(VersionStamp PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/tools)

function(suite_version_record target)
    target_sources(${target} PRIVATE ${CMAKE_SOURCE_DIR}/cmake/VersionNote.cpp)
    add_dependencies(${target} VersionStamp)
    add_custom_command(TARGET ${target} POST_BUILD
        COMMAND VersionStamp $<TARGET_FILE:${target}> ${PROJECT_VERSION}
        VERBATIM)
endfunction()

function(suite_common target kind)
    target_include_directories(${target} PUBLIC ${CMAKE_SOURCE_DIR})
    suite_pch(${target} ${kind})
    suite_version_record(${target})
    set_target_properties(${target} PROPERTIES
        BUILD_RPATH "\$ORIGIN"
        INSTALL_RPATH "\$ORIGIN"
        BUILD_WITH_INSTALL_RPATH ON
        LIBRARY_OUTPUT_DIRECTORY ${SUITE_BIN_DIR}
        RUNTIME_OUTPUT_DIRECTORY ${SUITE_BIN_DIR}
        CXX_VISIBILITY_PRESET default)
endfunction()

# suite_library(<target> [OUTPUT <file name without .so>] [LINKS <libs>...])
function(suite_library target)
    cmake_parse_arguments(ARG "" "OUTPUT" "LINKS" ${ARGN})
    if(NOT ARG_OUTPUT)
        set(ARG_OUTPUT ${target})
    endif()
    suite_sources(srcs)
    add_library(${target} SHARED ${srcs})
    suite_common(${target} library)
    # No <target>_EXPORTS macro: nothing reads it, and it would make the shared header differ per library.
    set_target_properties(${target} PROPERTIES PREFIX "" SUFFIX ".so" OUTPUT_NAME ${ARG_OUTPUT} DEFINE_SYMBOL "")
    target_link_libraries(${target} PUBLIC ${ARG_LINKS})
endfunction()

# suite_program(<target> [LINKS <libs>...])
function(suite_program target)
    cmake_parse_arguments(ARG "" "" "LINKS" ${ARGN})
    suite_sources(srcs)
    add_executable(${target} ${srcs})
    suite_common(${target} program)
    target_link_libraries(${target} PRIVATE ${ARG_LINKS})
endfunction()

# suite_tests(<label> LINKS <libs>...): tests/*.cpp become <label>Tests (no display needed);
# tests/gui/*.cpp become <label>GuiTests, run with a wx application on a display; tests/input/*.cpp become
# <label>InputTests, which drive the display's real keyboard and pointer and so run alone;
# tests/program/*.cpp become <label>ProgramTests, GUI tests that run in a program folder of their own beside
# the suite's libraries (linked there), so that what the program binds by file name is found as installed;
# tests/laptop/*.cpp become <label>LaptopTests, program tests whose displays have a laptop's screen
# (1366x768) instead of the others' 1280x1024, for what a small screen changes.
# Each test case runs in its own process, with its own HOME, data folders and settings file.
function(suite_tests label)
    if(NOT SUITE_TESTS)
        return()
    endif()
    cmake_parse_arguments(ARG "" "" "LINKS" ${ARGN})
    foreach(kind plain gui input program laptop)
        set(serial FALSE)
        set(outdir ${SUITE_TEST_DIR})
        if(kind STREQUAL "plain")
            file(GLOB srcs CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/tests/*.cpp)
            set(target ${label}Tests)
            set(main SuiteTestMain)
        elseif(kind STREQUAL "gui")
            file(GLOB srcs CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/tests/gui/*.cpp)
            set(target ${label}GuiTests)
            set(main SuiteGuiTestMain)
        elseif(kind STREQUAL "input")
            file(GLOB srcs CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/tests/input/*.cpp)
            set(target ${label}InputTests)
            set(main SuiteGuiTestMain)
            set(serial TRUE)
        elseif(kind STREQUAL "program")
            file(GLOB srcs CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/tests/program/*.cpp)
            set(target ${label}ProgramTests)
            set(main SuiteGuiTestMain)
            set(outdir ${SUITE_TEST_DIR}/${label}Program)
        else()
            file(GLOB srcs CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/tests/laptop/*.cpp)
            set(target ${label}LaptopTests)
            set(main SuiteGuiTestMain)
            set(outdir ${SUITE_TEST_DIR}/${label}Laptop)
        endif()
        if(NOT srcs)
            continue()
        endif()
        add_executable(${target} ${srcs})
        target_include_directories(${target} PRIVATE ${CMAKE_SOURCE_DIR})
        suite_pch(${target} test)
        # A test runs the program's code in-process, so it carries the program's version record; it knows
        # the version the build stamps, and where the stamping tool is.
        suite_version_record(${target})
        target_compile_definitions(${target} PRIVATE
            SUITE_VERSION_MAJOR=${PROJECT_VERSION_MAJOR} SUITE_VERSION_MINOR=${PROJECT_VERSION_MINOR}
            SUITE_VERSION_BUILD=${PROJECT_VERSION_PATCH} SUITE_VERSION_REVISION=${PROJECT_VERSION_TWEAK}
            SUITE_VERSION_STAMP="$<TARGET_FILE:VersionStamp>")
        target_link_libraries(${target} PRIVATE ${ARG_LINKS} ${main} SuiteTesting GTest::gmock)
        set_target_properties(${target} PROPERTIES
            RUNTIME_OUTPUT_DIRECTORY ${outdir}
            BUILD_RPATH ${SUITE_BIN_DIR})
        if(kind STREQUAL "program" OR kind STREQUAL "laptop")
            foreach(library Platform Services Respack Sheetbase Caretaker Dialogkit Portline Portwiz Listmill
                            FTM300_V5)
                add_dependencies(${target} ${library})
                add_custom_command(TARGET ${target} POST_BUILD
                    COMMAND ${CMAKE_COMMAND} -E create_symlink $<TARGET_FILE:${library}>
                            ${outdir}/$<TARGET_FILE_NAME:${library}>
                    VERBATIM)
            endforeach()
            # The help books lie beside the libraries, where the program looks for them.
            get_property(books GLOBAL PROPERTY SUITE_HELP_BOOKS)
            if(books)
                add_dependencies(${target} HelpBooks)
            endif()
            foreach(book ${books})
                get_filename_component(name ${book} NAME)
                add_custom_command(TARGET ${target} POST_BUILD
                    COMMAND ${CMAKE_COMMAND} -E create_symlink ${book} ${outdir}/${name}
                    VERBATIM)
            endforeach()
        endif()
        # Tests that open windows each take a display of their own when ctest is given displays
        # (scripts/test), of the laptop's size for laptop tests; the test main turns to it. They are labelled "windows" as well, for what differs for
        # them (the sanitizer run's leak check). The labels' separator passes through the discovery's argument
        # parsing and two list expansions of its test-time script, each of which takes one escape off.
        set(resources "")
        set(labels ${label})
        if(NOT kind STREQUAL "plain")
            set(resources "displays:1")
            if(kind STREQUAL "laptop")
                set(resources "laptops:1")
            endif()
            set(labels "${label}\\\\\\\\\\\\\\;windows")
        endif()
        gtest_discover_tests(${target}
            DISCOVERY_MODE PRE_TEST
            DISCOVERY_TIMEOUT 60
            PROPERTIES LABELS "${labels}" TIMEOUT 300 RUN_SERIAL ${serial} RESOURCE_GROUPS "${resources}")
    endforeach()
endfunction()
