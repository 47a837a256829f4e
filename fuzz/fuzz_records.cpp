// The record-list parser: whatever the content server answers, parsing
// either fails with a reason or gives records that survive a round trip.
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "content/Records.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  std::string error;
  const auto list = lumo::content::ParseDataList(text, &error);
  if (!list) {
    if (error.empty()) std::abort();  // a failure always says why
    return 0;
  }
  const auto again = lumo::content::ParseDataList(list->ToJson());
  if (!again || again->size() != list->size()) std::abort();
  for (std::size_t i = 0; i < list->size(); ++i) {
    if (*again->At(i) != *list->At(i) || again->Gdata[i].data_id != list->Gdata[i].data_id) std::abort();
  }
  if (list->At(list->size()) != nullptr) std::abort();  // past the end is not a default
  return 0;
}
