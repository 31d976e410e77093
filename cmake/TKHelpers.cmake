# Shared helpers for the project's CMake files.

# Adds every folder below ROOT that holds a CMakeLists.txt, in sorted order (parents
# before children). Folders never add_subdirectory() their children themselves.
function(tk_add_area_dirs root)
  file(GLOB_RECURSE lists LIST_DIRECTORIES false RELATIVE ${CMAKE_SOURCE_DIR}
       ${CMAKE_SOURCE_DIR}/${root}/*/CMakeLists.txt)
  list(SORT lists)
  foreach(l IN LISTS lists)
    get_filename_component(d ${l} DIRECTORY)
    add_subdirectory(${d})
  endforeach()
endfunction()

# tk_add_gtest(NAME SOURCES a.cpp b.cpp LIBS lib1 lib2 [LABELS l1 l2] [ENV VAR=value ...]
#              [FIXTURES fixture])
# One test executable per call; each GoogleTest case becomes a CTest test. FIXTURES names a
# CTest fixture every case requires.
function(tk_add_gtest name)
  cmake_parse_arguments(T "" "FIXTURES" "SOURCES;LIBS;LABELS;ENV" ${ARGN})
  add_executable(${name} ${T_SOURCES})
  target_link_libraries(${name} PRIVATE ${T_LIBS} GTest::gmock GTest::gtest_main Threads::Threads)
  target_include_directories(${name} PRIVATE ${CMAKE_SOURCE_DIR}/tests)
  # Test discovery flattens list-valued properties, so the environment is set by running
  # the executable (for discovery and for each test) through `cmake -E env`.
  set_target_properties(${name} PROPERTIES CROSSCOMPILING_EMULATOR
    "${CMAKE_COMMAND};-E;env;QT_QPA_PLATFORM=offscreen;${T_ENV}")
  set(fixture_properties)
  if(T_FIXTURES)
    set(fixture_properties FIXTURES_REQUIRED ${T_FIXTURES})
  endif()
  gtest_discover_tests(${name}
    DISCOVERY_TIMEOUT 60
    PROPERTIES LABELS unit TIMEOUT 300 ${fixture_properties})
  set_property(DIRECTORY APPEND PROPERTY TK_TEST_TARGETS ${name})
  set_property(GLOBAL APPEND PROPERTY TK_TEST_DIRS ${CMAKE_CURRENT_SOURCE_DIR})
  if(T_LABELS)
    # Discovery flattens list-valued properties (a second label would read as a property
    # name), so the extra labels go on the folder, which labels every test in it.
    set_property(DIRECTORY APPEND PROPERTY LABELS ${T_LABELS})
  endif()
endfunction()

# tk_add_bench(NAME SOURCES ... LIBS ...)
function(tk_add_bench name)
  cmake_parse_arguments(B "" "" "SOURCES;LIBS" ${ARGN})
  add_executable(${name} ${B_SOURCES})
  target_link_libraries(${name} PRIVATE ${B_LIBS} benchmark::benchmark benchmark::benchmark_main Threads::Threads)
  # Benchmarks that drive the real window share the tests' support headers.
  target_include_directories(${name} PRIVATE ${CMAKE_SOURCE_DIR}/tests)
endfunction()

# tk_add_fuzzer(NAME SOURCES ... LIBS ...)
# Builds a libFuzzer target; scripts/fuzz runs every fuzz_* binary over fuzz/corpus/<name>.
function(tk_add_fuzzer name)
  cmake_parse_arguments(F "" "" "SOURCES;LIBS" ${ARGN})
  add_executable(${name} ${F_SOURCES})
  target_compile_options(${name} PRIVATE -fsanitize=fuzzer)
  target_link_options(${name} PRIVATE -fsanitize=fuzzer)
  target_link_libraries(${name} PRIVATE ${F_LIBS})
  add_dependencies(fuzz_all ${name})
endfunction()

# Defines `threaded_tests`: every test executable of a folder labelled "threaded", so the
# ThreadSanitizer build compiles only what its stage runs. Called once, at the end.
function(tk_define_threaded_tests_target)
  add_custom_target(threaded_tests)
  get_property(dirs GLOBAL PROPERTY TK_TEST_DIRS)
  if(dirs)
    list(REMOVE_DUPLICATES dirs)
  endif()
  foreach(d IN LISTS dirs)
    get_property(labels DIRECTORY ${d} PROPERTY LABELS)
    if("threaded" IN_LIST labels)
      get_property(targets DIRECTORY ${d} PROPERTY TK_TEST_TARGETS)
      add_dependencies(threaded_tests ${targets})
    endif()
  endforeach()
endfunction()
