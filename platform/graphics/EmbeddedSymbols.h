#pragma once

#include <span>

namespace gfx::detail {

/// One system-symbol name and the SVG text drawn for it, compiled into the library.
struct EmbeddedSymbol {
    const char* name;
    const char* svg;
};

/// The symbol table generated at build time from resources/SymbolTable.cmake.
std::span<const EmbeddedSymbol> embeddedSymbols();

} // namespace gfx::detail
