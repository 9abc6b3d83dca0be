# Warnings are errors for the project's own targets; third-party headers come in as system includes.
add_library(vayuna_warnings INTERFACE)
target_compile_options(vayuna_warnings INTERFACE
  -Wall -Wextra -Wpedantic -Werror
  -Wnon-virtual-dtor -Woverloaded-virtual -Wcast-align -Wnull-dereference
  -Wimplicit-fallthrough -Wmissing-declarations)
