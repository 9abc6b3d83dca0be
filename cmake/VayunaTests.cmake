# GoogleTest, GoogleMock and the platform headers most tests include (the view tree, the test clock, the
# JSON coders), parsed once for every test file: the first test program precompiles them and the others
# reuse its header (all are executables built with the same flags). -Winvalid-pch turns a
# header the compiler would silently skip into an error, so a flag change cannot quietly undo the saving.
function(vayuna_test_precompiled_headers name)
  get_property(owner GLOBAL PROPERTY VAYUNA_TEST_PCH_OWNER)
  if(owner)
    target_precompile_headers(${name} REUSE_FROM ${owner})
  else()
    target_precompile_headers(${name} PRIVATE <gtest/gtest.h> <gmock/gmock.h> <filesystem> <functional> <memory>
      <optional> <string> <thread> <vector> <dispatch/TestDriver.h> <foundation/JSONDecoder.h>
      <foundation/JSONEncoder.h> <graphics/Image.h> <support/TestEnvironment.h> <ui/View.h> <ui/Window.h>)
    set_property(GLOBAL PROPERTY VAYUNA_TEST_PCH_OWNER ${name})
  endif()
  target_compile_options(${name} PRIVATE -Winvalid-pch)
endfunction()

# vayuna_test_directory(DIR LIBS...): one GoogleTest program per test folder, every *.cpp in it.
#
# ctest runs each program once, whole, in a shuffled order: a process per test case would spend most of
# the suite's time starting processes. The program prints its seed ("Randomizing tests' orders with a
# seed of N"); `--gtest_random_seed=N` repeats that order. Each program gets its private storage, zone
# and locale from the test main.
function(vayuna_test_directory dir)
  file(GLOB sources CONFIGURE_DEPENDS "${CMAKE_CURRENT_SOURCE_DIR}/${dir}/*.cpp")
  if(NOT sources)
    return()
  endif()
  string(REPLACE "/" "_" name "test_${dir}")
  add_executable(${name} ${sources})
  target_link_libraries(${name} PRIVATE vayuna_warnings vayuna-test-support ${ARGN} GTest::gmock)
  vayuna_test_precompiled_headers(${name})
  # Eight test files to a unit: the templates they share (the matchers, the fixtures' shared pointers)
  # are instantiated and compiled once a unit, not once a file.
  if(VAYUNA_UNITY_BUILD)
    set_target_properties(${name} PROPERTIES UNITY_BUILD ON UNITY_BUILD_BATCH_SIZE 8)
  endif()
  add_test(NAME ${name} COMMAND ${name} --gtest_shuffle WORKING_DIRECTORY "${CMAKE_CURRENT_SOURCE_DIR}")
  set_tests_properties(${name} PROPERTIES ENVIRONMENT "VAYUNA_FIXTURES=${CMAKE_CURRENT_SOURCE_DIR}/fixtures")
endfunction()
