// Text from outside (a request, a stored field) as valid UTF-8.
#pragma once

#include <string>
#include <string_view>

namespace lumo::server {

// `text` with every byte that is not part of a well-formed UTF-8 sequence
// (and every NUL) replaced by U+FFFD. Valid text comes back unchanged.
std::string valid_utf8(std::string_view text);

// True when valid_utf8(text) would change nothing.
bool is_valid_utf8(std::string_view text);

}  // namespace lumo::server
