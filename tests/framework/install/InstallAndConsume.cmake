# cmake -DBUILD_DIR=... -DSCRATCH=... -DCONSUMER=... -DCXX=... -DCXX_FLAGS=... -DLINKER_FLAGS=... -DGENERATOR=... -P
function(run)
  execute_process(COMMAND ${ARGN} RESULT_VARIABLE status OUTPUT_VARIABLE output ERROR_VARIABLE output)
  if(NOT status EQUAL 0)
    message(FATAL_ERROR "failed (${status}): ${ARGN}\n${output}")
  endif()
  set(last_output "${output}" PARENT_SCOPE)
endfunction()

# The consumer asks for weather at a loopback port where nothing listens: the request must come back to its
# completion with the service's error, through the main run loop, and the program must quit. Its storage
# stays in the scratch folder.
function(run_consumer program)
  set(ENV{XDG_DATA_HOME} "${SCRATCH}/data")
  execute_process(COMMAND "${program}" "http://127.0.0.1:9" RESULT_VARIABLE status OUTPUT_VARIABLE output
                  ERROR_VARIABLE output TIMEOUT 60)
  if(NOT status EQUAL 1 OR NOT output MATCHES "Cannot retrieve data: The weather service")
    message(FATAL_ERROR "unexpected run of ${program} (${status}): ${output}")
  endif()
endfunction()

file(REMOVE_RECURSE "${SCRATCH}")
set(prefix "${SCRATCH}/prefix")
run("${CMAKE_COMMAND}" --install "${BUILD_DIR}" --prefix "${prefix}")

# find_package(Stratocore)
run("${CMAKE_COMMAND}" -S "${CONSUMER}" -B "${SCRATCH}/cmake-consumer" -G "${GENERATOR}"
    "-DCMAKE_PREFIX_PATH=${prefix}" "-DCMAKE_CXX_COMPILER=${CXX}" "-DCMAKE_CXX_FLAGS=${CXX_FLAGS}"
    "-DCMAKE_EXE_LINKER_FLAGS=${LINKER_FLAGS}")
run("${CMAKE_COMMAND}" --build "${SCRATCH}/cmake-consumer")
run_consumer("${SCRATCH}/cmake-consumer/consumer")

# A data library's user loads no window, display or audio library.
run(ldd "${SCRATCH}/cmake-consumer/consumer")
string(REGEX MATCHALL "[^\n]*lib(SDL2|X11|xcb|wayland|pulse|asound)[^\n]*" unwanted "${last_output}")
if(unwanted)
  message(FATAL_ERROR "the consumer loads window, display or audio libraries:\n${unwanted}")
endif()
string(REGEX MATCHALL "\n" lines "\n${last_output}")
list(LENGTH lines loaded)
message(STATUS "the consumer loads ${loaded} shared libraries")

# Configure names a dependency that is missing.
execute_process(COMMAND "${CMAKE_COMMAND}" -S "${CONSUMER}" -B "${SCRATCH}/missing-dependency" -G "${GENERATOR}"
    "-DCMAKE_PREFIX_PATH=${prefix}" "-DCMAKE_CXX_COMPILER=${CXX}" -DCMAKE_DISABLE_FIND_PACKAGE_nlohmann_json=ON
  RESULT_VARIABLE status OUTPUT_VARIABLE output ERROR_VARIABLE output)
if(status EQUAL 0 OR NOT output MATCHES "Stratocore needs nlohmann_json 3.10, which was not found")
  message(FATAL_ERROR "configure without nlohmann_json did not name it (${status}):\n${output}")
endif()

# pkg-config
find_program(PKG_CONFIG pkg-config REQUIRED)
file(GLOB pc_file "${prefix}/lib*/pkgconfig/stratocore.pc" "${prefix}/lib/*/pkgconfig/stratocore.pc")
get_filename_component(pc_dir "${pc_file}" DIRECTORY)
set(ENV{PKG_CONFIG_PATH} "${pc_dir}")
run("${PKG_CONFIG}" --cflags --libs stratocore)
string(STRIP "${last_output}" flags)
separate_arguments(flags UNIX_COMMAND "${flags}")
separate_arguments(extra UNIX_COMMAND "${CXX_FLAGS} ${LINKER_FLAGS}")
get_filename_component(libdir "${pc_dir}" DIRECTORY)
run("${CXX}" -std=c++20 ${extra} "${CONSUMER}/main.cpp" ${flags} "-Wl,-rpath,${libdir}" -o "${SCRATCH}/pc-consumer")
run_consumer("${SCRATCH}/pc-consumer")

# Each installed public header compiles alone, with nothing but the installed headers.
file(GLOB public_headers "${prefix}/include/stratocore/*.h")
foreach(header IN LISTS public_headers)
  get_filename_component(name "${header}" NAME)
  file(WRITE "${SCRATCH}/alone.cpp" "#include \"stratocore/${name}\"\n")
  run("${CXX}" -std=c++20 ${extra} -fsyntax-only ${flags} "${SCRATCH}/alone.cpp")
endforeach()
file(REMOVE_RECURSE "${SCRATCH}")
