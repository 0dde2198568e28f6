# Helpers shared by every part of the build.

# The test programs that carry "tsan"-labelled tests (filled by floorglow_test).
add_custom_target(floorglow_tsan_tests)

# Adds each direct subfolder of DIR that holds a CMakeLists.txt, in name order.
function(floorglow_add_subdirectories dir)
  if(NOT EXISTS ${CMAKE_CURRENT_SOURCE_DIR}/${dir})
    return()
  endif()
  if(EXISTS ${CMAKE_CURRENT_SOURCE_DIR}/${dir}/CMakeLists.txt)
    add_subdirectory(${dir})
    return()
  endif()
  file(GLOB children RELATIVE ${CMAKE_CURRENT_SOURCE_DIR}/${dir} ${CMAKE_CURRENT_SOURCE_DIR}/${dir}/*)
  list(SORT children)
  foreach(child IN LISTS children)
    if(EXISTS ${CMAKE_CURRENT_SOURCE_DIR}/${dir}/${child}/CMakeLists.txt)
      add_subdirectory(${dir}/${child})
    endif()
  endforeach()
endfunction()

# Warnings are errors in the project's own code.
function(floorglow_warnings target)
  target_compile_options(${target} PRIVATE -Wall -Wextra -Werror)
endfunction()

# floorglow_library(name SOURCES ... [PUBLIC_DEPS ...] [PRIVATE_DEPS ...] [DEPS ...]): one static
# library per subsystem or platform kind. Its include root is the repository's root, so code
# includes "platform/engine/X.h" or "src/assets/Y.h".
# PUBLIC_DEPS: what the library's public headers need (passed on to its users); PRIVATE_DEPS: what
# only its sources use (still linked into its users' programs, but not offered to their code).
# Say which, so that each layer's real uses stay visible. DEPS, the older form, links publicly.
function(floorglow_library name)
  cmake_parse_arguments(ARG "" "" "SOURCES;DEPS;PUBLIC_DEPS;PRIVATE_DEPS" ${ARGN})
  add_library(${name} STATIC ${ARG_SOURCES})
  target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR})
  target_link_libraries(${name} PUBLIC ${ARG_DEPS} ${ARG_PUBLIC_DEPS} PRIVATE ${ARG_PRIVATE_DEPS})
  floorglow_warnings(${name})
endfunction()

# floorglow_test(name SOURCES ... DEPS ... [LABELS ...] [TEST_PREFIX p]): one GoogleTest program,
# its cases registered with CTest (their names prefixed with p, for a second program that runs the
# same cases another way). Programs labelled "tsan" are also collected in the target
# floorglow_tsan_tests, which the ThreadSanitizer run builds instead of everything.
function(floorglow_test name)
  cmake_parse_arguments(ARG "" "TEST_PREFIX" "SOURCES;DEPS;LABELS" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  target_link_libraries(${name} PRIVATE ${ARG_DEPS} GTest::gmock GTest::gtest_main Threads::Threads)
  target_include_directories(${name} PRIVATE ${PROJECT_SOURCE_DIR})
  floorglow_warnings(${name})
  gtest_discover_tests(${name} DISCOVERY_MODE PRE_TEST DISCOVERY_TIMEOUT 60
    TEST_PREFIX "${ARG_TEST_PREFIX}" PROPERTIES LABELS "${ARG_LABELS}")
  if("tsan" IN_LIST ARG_LABELS)
    floorglow_tsan_program(${name})
  endif()
endfunction()

# Adds an executable target to floorglow_tsan_tests (for tests registered with the "tsan" label by
# other means than floorglow_test).
function(floorglow_tsan_program name)
  add_dependencies(floorglow_tsan_tests ${name})
endfunction()

# floorglow_fuzz_target(name SOURCES ... DEPS ... [LINK_WHOLE lib...] [SMOKE_RUNS n]): a libFuzzer
# target (its sources define LLVMFuzzerTestOneInput); LINK_WHOLE libraries are linked whole (see
# floorglow_link_whole), so that their types register. In the clang fuzzing build
# (FLOORGLOW_SANITIZE=fuzzer, scripts/fuzz-soak) it becomes the libFuzzer program `name`, collected
# in floorglow_fuzz_targets; in every other build it becomes `name_smoke`, the same code under a
# driver that runs n seeded random inputs (default 2000), registered with CTest.
add_custom_target(floorglow_fuzz_targets)
function(floorglow_fuzz_target name)
  cmake_parse_arguments(ARG "" "SMOKE_RUNS" "SOURCES;DEPS;LINK_WHOLE" ${ARGN})
  if(NOT ARG_SMOKE_RUNS)
    set(ARG_SMOKE_RUNS 2000)
  endif()
  if(FLOORGLOW_SANITIZE STREQUAL "fuzzer")
    add_executable(${name} ${ARG_SOURCES})
    target_link_options(${name} PRIVATE -fsanitize=fuzzer)
    add_dependencies(floorglow_fuzz_targets ${name})
    set(program ${name})
  else()
    set(program ${name}_smoke)
    add_executable(${program} ${ARG_SOURCES} ${PROJECT_SOURCE_DIR}/fuzz/common/FuzzSmokeMain.cpp)
    add_test(NAME ${name}.Smoke COMMAND ${program} ${ARG_SMOKE_RUNS})
    set_tests_properties(${name}.Smoke PROPERTIES LABELS fuzz TIMEOUT 120)
  endif()
  target_link_libraries(${program} PRIVATE ${ARG_DEPS})
  if(ARG_LINK_WHOLE)
    floorglow_link_whole(${program} ${ARG_LINK_WHOLE})
  endif()
  target_include_directories(${program} PRIVATE ${PROJECT_SOURCE_DIR})
  floorglow_warnings(${program})
endfunction()

# floorglow_link_whole(target lib...): links every object of the given static libraries into the
# executable `target`, not only those it uses: their types then register themselves at start-up
# (FLOORGLOW_REGISTER_*), and a code image loaded at run time finds all their code. Use with
# floorglow_code_image_host for programs that run the game logic.
function(floorglow_link_whole target)
  foreach(lib IN LISTS ARGN)
    target_link_libraries(${target} PRIVATE ${lib})
    # One SHELL: group per library: CMake folds repeated plain options into one.
    target_link_options(${target} PRIVATE
      "SHELL:-Wl,--whole-archive $<TARGET_FILE:${lib}> -Wl,--no-whole-archive")
    add_dependencies(${target} ${lib})
  endforeach()
endfunction()
