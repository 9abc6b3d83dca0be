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
  add_test(NAME ${name} COMMAND ${name} --gtest_shuffle WORKING_DIRECTORY "${CMAKE_CURRENT_SOURCE_DIR}")
  set_tests_properties(${name} PROPERTIES ENVIRONMENT "VAYUNA_FIXTURES=${CMAKE_CURRENT_SOURCE_DIR}/fixtures")
endfunction()
