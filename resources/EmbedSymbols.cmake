# cmake -DSVG_DIR=... -DOUTPUT=... -P EmbedSymbols.cmake
# Writes a C++ source that holds the SVG text of every symbol in the table, so the library reads no
# icon file at run time.
include("${CMAKE_CURRENT_LIST_DIR}/SymbolTable.cmake")

set(body "")
foreach(entry IN LISTS VAYUNA_SYMBOL_TABLE)
  string(REPLACE "=" ";" pair "${entry}")
  list(GET pair 0 symbol)
  list(GET pair 1 icon)
  file(READ "${SVG_DIR}/${icon}.svg" svg)
  string(STRIP "${svg}" svg)
  if(svg MATCHES "\\)svg\"")
    message(FATAL_ERROR "${icon}.svg cannot be embedded as a raw string")
  endif()
  string(APPEND body "    {\"${symbol}\", R\"svg(${svg})svg\"},\n")
endforeach()

file(WRITE "${OUTPUT}.tmp" "// Generated from resources/SymbolTable.cmake and the @mdi/svg package; do not edit.
#include \"graphics/EmbeddedSymbols.h\"

namespace gfx::detail {

std::span<const EmbeddedSymbol> embeddedSymbols() {
    static const EmbeddedSymbol table[] = {
${body}    };
    return table;
}

} // namespace gfx::detail
")
file(COPY_FILE "${OUTPUT}.tmp" "${OUTPUT}" ONLY_IF_DIFFERENT)
file(REMOVE "${OUTPUT}.tmp")
