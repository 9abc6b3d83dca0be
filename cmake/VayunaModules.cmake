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
