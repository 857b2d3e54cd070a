include(GoogleTest)

# axo_test_code(<target>)
# The test's own code (its TEST bodies, tables and fixtures) is compiled
# without optimization: it runs the product code, which keeps the build's
# level, and -O0 compiles it several times faster than -O2. Its files are
# compiled in batches (AXO_UNITY_TESTS), which parse gtest, gmock and the
# headers under test once a batch.
function(axo_test_code target)
  target_compile_options(${target} PRIVATE -O0)
  set_target_properties(${target} PROPERTIES UNITY_BUILD ${AXO_UNITY_TESTS} UNITY_BUILD_BATCH_SIZE 8)
  # The suite starts each test's executable once per test: linked as a
  # position-dependent program it has no relocations of its own to apply at
  # each start (1.8 million in the sanitizer build's GUI tests, a third of
  # their start-up time).
  target_link_options(${target} PRIVATE -no-pie)
endfunction()

# axo_folder_library(<name> [SUBDIRS <dirs>...] [DEPS <libs>...] [TEST_DEPS <libs>...]
#                    [EXCLUDE <files>...])
# A static library of every .cpp in the calling folder and its SUBDIRS (the
# folder's role subfolders) except the tests (and the EXCLUDE files, which
# another target of the folder builds), and a test executable <name>_tests of
# every *_test.cpp beside them.
function(axo_folder_library name)
  cmake_parse_arguments(ARG "" "" "SUBDIRS;DEPS;TEST_DEPS;EXCLUDE" ${ARGN})
  set(source_globs ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  set(test_globs ${CMAKE_CURRENT_SOURCE_DIR}/*_test.cpp)
  foreach(subdir ${ARG_SUBDIRS})
    list(APPEND source_globs ${CMAKE_CURRENT_SOURCE_DIR}/${subdir}/*.cpp)
    list(APPEND test_globs ${CMAKE_CURRENT_SOURCE_DIR}/${subdir}/*_test.cpp)
  endforeach()
  file(GLOB sources CONFIGURE_DEPENDS ${source_globs})
  file(GLOB tests CONFIGURE_DEPENDS ${test_globs})
  if(tests)
    list(REMOVE_ITEM sources ${tests})
  endif()
  foreach(excluded ${ARG_EXCLUDE})
    list(REMOVE_ITEM sources ${CMAKE_CURRENT_SOURCE_DIR}/${excluded})
  endforeach()
  if(sources)
    add_library(${name} STATIC ${sources})
    target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR})
    target_link_libraries(${name} PUBLIC ${ARG_DEPS} Threads::Threads)
  else()  # a folder of headers only
    add_library(${name} INTERFACE)
    target_include_directories(${name} INTERFACE ${PROJECT_SOURCE_DIR})
    target_link_libraries(${name} INTERFACE ${ARG_DEPS} Threads::Threads)
  endif()
  if(tests)
    add_executable(${name}_tests ${tests})
    target_link_libraries(${name}_tests PRIVATE ${name} ${ARG_TEST_DEPS} GTest::gmock GTest::gtest_main)
    axo_test_code(${name}_tests)
    gtest_discover_tests(${name}_tests DISCOVERY_TIMEOUT 60
                         PROPERTIES TIMEOUT 120 ENVIRONMENT "AXO_HID=emulated")
  endif()
endfunction()

# axo_install_plugin(<target> [OPTIONAL_COMPONENT])
# Installs a plug-in module in the simulator's layout,
# plugins/<target>/lin_x64/<target>.xpl, as the install component <target>,
# stripped (the debug information is several times the code). An
# OPTIONAL_COMPONENT is left out of a plain `cmake --install` and installed
# only with `--component <target>`.
function(axo_install_plugin target)
  cmake_parse_arguments(ARG "OPTIONAL_COMPONENT" "" "" ${ARGN})
  set(destination plugins/${target}/lin_x64)
  set(exclude)
  if(ARG_OPTIONAL_COMPONENT)
    set(exclude EXCLUDE_FROM_ALL)
  endif()
  install(TARGETS ${target} LIBRARY DESTINATION ${destination} COMPONENT ${target} ${exclude})
  if(CMAKE_STRIP)
    install(CODE "execute_process(COMMAND \"${CMAKE_STRIP}\"
                    \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/${destination}/$<TARGET_FILE_NAME:${target}>\")"
            COMPONENT ${target} ${exclude})
  endif()
endfunction()

# axo_program_for_users(<target>)
# A program that only its users start: the sanitizer build, which exists to
# run the tests, leaves it out of its default build.
function(axo_program_for_users target)
  if(AXO_SANITIZE)
    set_target_properties(${target} PROPERTIES EXCLUDE_FROM_ALL ON)
  endif()
endfunction()
