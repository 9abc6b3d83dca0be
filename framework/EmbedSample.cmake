# cmake -DINPUT=... -DOUTPUT=... -P EmbedSample.cmake
# Writes a C++ source holding the sample forecast's text, so the library reads no resource file at run time.
file(READ "${INPUT}" text)
if(text MATCHES "\\)sample\"")
  message(FATAL_ERROR "${INPUT} cannot be embedded as a raw string")
endif()
file(WRITE "${OUTPUT}.tmp" "// Generated from framework/resources/DarkSkySample1.json; do not edit.
#include \"SampleForecast.h\"

namespace stratocore::detail {

const std::string_view sampleForecastJSON = R\"sample(${text})sample\";

} // namespace stratocore::detail
")
file(COPY_FILE "${OUTPUT}.tmp" "${OUTPUT}" ONLY_IF_DIFFERENT)
file(REMOVE "${OUTPUT}.tmp")
