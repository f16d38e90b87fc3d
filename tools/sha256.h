// SHA-256 of a byte string, as 64 lowercase hexadecimal digits (the form
// sha256sum prints).
#pragma once

#include <string>
#include <string_view>

namespace tarn::cli {

std::string sha256Hex(std::string_view bytes);

}  // namespace tarn::cli
