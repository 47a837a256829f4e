#pragma once
// The content server's answer: {"Gdata": [{"data_id": "...", "data_string": "..."}, ...]}.
// Records are addressed by position; data_id is never read by the app. Members
// the app does not declare are ignored and a missing member leaves its field
// empty. Every loader keeps one of these as its `myDataList`.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace lumo::content {

struct Gdat {
  std::string data_id;
  std::string data_string;
  // False when the answer's "data_string" was missing or not a JSON string (a
  // number, null): it then reads as empty, which a reader that must tell an
  // empty text from no text at all can see here.
  bool isText = true;
};

struct DataList {
  std::vector<Gdat> Gdata;

  std::size_t size() const { return Gdata.size(); }
  bool empty() const { return Gdata.empty(); }
  bool Has(std::size_t position) const { return position < Gdata.size(); }
  // The record's data_string; null past the end (records beyond the answer are not defaults).
  const std::string* At(std::size_t position) const {
    return position < Gdata.size() ? &Gdata[position].data_string : nullptr;
  }
  std::string ToJson() const;
};

// Parses a record-list answer. Null when the text is not JSON, not an object,
// or its "Gdata" is not an array of objects; `error` then says why.
std::optional<DataList> ParseDataList(std::string_view text, std::string* error = nullptr);

// The player-id service's answer {"id": 123}. Only a positive id is a player
// id: 0, a negative number or anything that is not an integer is refused.
struct LumoResponse {
  int id = 0;
};
std::optional<LumoResponse> ParseLumoResponse(std::string_view text, std::string* error = nullptr);

}  // namespace lumo::content
