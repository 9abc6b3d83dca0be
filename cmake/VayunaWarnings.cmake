# Warnings are errors for the project's own targets; third-party headers come in as system includes.
add_library(vayuna_warnings INTERFACE)
target_compile_options(vayuna_warnings INTERFACE
  -Wall -Wextra -Wpedantic -Werror
  -Wnon-virtual-dtor -Woverloaded-virtual -Wcast-align -Wnull-dereference
  -Wimplicit-fallthrough -Wmissing-declarations)
# Unity builds put several sources into one translation unit, where GCC takes a source's own
# anonymous-namespace types for a header's and warns; each source still keeps them to itself.
if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
  target_compile_options(vayuna_warnings INTERFACE -Wno-subobject-linkage)
endif()
