// The parameter line's fields as the reader reads them, and the version as messages show it
// (internal).
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "engine/Block.h"

namespace shs {

// Reads a field as the reader does: leading blanks, an optional sign, digits up to the first
// non-digit; no digits give 0. Values beyond 32 bits wrap as two's complement.
[[nodiscard]] std::int32_t ReadFieldNumber(std::string_view field);

// The fields of the parameter line and the check value stored on the check line, or nullopt
// when the parameter line is not valid (shorter than 15 characters, not exactly four "/",
// or a negative text length).
[[nodiscard]] std::optional<BlockParameters> ParseParameterLine(std::string_view parameterLine,
                                                                std::string_view checkLine);

// The version field as shown in messages: value * 0.01 with two decimals ("1.23", "0.00", "-0.05").
[[nodiscard]] std::string FormatVersion(std::int32_t versionField);

}  // namespace shs
