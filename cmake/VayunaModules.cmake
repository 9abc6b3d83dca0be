# vayuna_test_directory(DIR LIBS...): one GoogleTest program per test folder, every *.cpp in it.
function(vayuna_test_directory dir)
  file(GLOB sources CONFIGURE_DEPENDS "${CMAKE_CURRENT_SOURCE_DIR}/${dir}/*.cpp")
  if(NOT sources)
    return()
  endif()
  string(REPLACE "/" "_" name "test_${dir}")
  add_executable(${name} ${sources})
  target_link_libraries(${name} PRIVATE vayuna_warnings vayuna-test-support ${ARGN} GTest::gmock)
  gtest_discover_tests(${name}
    WORKING_DIRECTORY "${CMAKE_CURRENT_SOURCE_DIR}"
    PROPERTIES ENVIRONMENT "VAYUNA_FIXTURES=${CMAKE_CURRENT_SOURCE_DIR}/fixtures"
    DISCOVERY_TIMEOUT 60)
endfunction()
