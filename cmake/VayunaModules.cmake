# vayuna_platform_module(NAME DIR): the sources of one platform folder, compiled once and linked into the
# vayuna-platform shared library. Files are picked up by glob so that adding a type needs no CMake edit.
function(vayuna_platform_module name dir)
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS "${CMAKE_CURRENT_SOURCE_DIR}/${dir}/*.cpp")
  if(NOT sources)
    return()
  endif()
  add_library(vayuna-platform-${name} OBJECT ${sources})
  target_include_directories(vayuna-platform-${name} PUBLIC "${CMAKE_CURRENT_SOURCE_DIR}")
  target_link_libraries(vayuna-platform-${name} PRIVATE vayuna_warnings PUBLIC vayuna-platform-deps)
  target_compile_definitions(vayuna-platform-${name} PRIVATE VAYUNA_PLATFORM_BUILDING
    VAYUNA_VERSION_STRING="${PROJECT_VERSION}"
    VAYUNA_BUILD_RESOURCES_DIR="${PROJECT_BINARY_DIR}/resources")
  target_link_libraries(vayuna-platform PRIVATE vayuna-platform-${name})
  target_sources(vayuna-platform PRIVATE $<TARGET_OBJECTS:vayuna-platform-${name}>)
endfunction()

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
