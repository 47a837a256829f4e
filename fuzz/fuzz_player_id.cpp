// The player-id reader: an answer is taken only when its "id" is the whole
// number the app stores, and then the id is exactly that number.
#include <cstdint>
#include <cstdlib>
#include <limits>
#include <string_view>

#include <nlohmann/json.hpp>

#include "content/Records.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  std::string error;
  const auto id = lumo::content::ParseLumoResponse(text, &error);
  const auto doc = nlohmann::json::parse(text.begin(), text.end(), nullptr, false);
  if (!id) {
    if (error.empty()) std::abort();
    return 0;
  }
  if (!doc.is_object() || !doc.contains("id")) std::abort();
  const auto& v = doc["id"];
  if (v.is_number_unsigned()) {
    if (v.get<std::uint64_t>() > static_cast<std::uint64_t>(std::numeric_limits<int>::max())) std::abort();
    if (static_cast<std::uint64_t>(id->id) != v.get<std::uint64_t>()) std::abort();
  } else if (!v.is_number_integer() || v.get<std::int64_t>() != id->id) {
    std::abort();
  }
  return 0;
}
