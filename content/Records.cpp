/*
 * Converts between JSON text and the record types. Both parsers parse without exceptions and
 * return nullopt for an unusable answer, putting the reason in `error` when the caller passed a
 * pointer.
 */
#include "content/Records.h"

#include <limits>
#include <nlohmann/json.hpp>

namespace lumo::content {

using nlohmann::json;

std::string DataList::ToJson() const {
  json arr = json::array();
  // isText is not written out, so a record that had no text comes back as one with text.
  for (const Gdat& g : Gdata) arr.push_back({{"data_id", g.data_id}, {"data_string", g.data_string}});
  return json{{"Gdata", arr}}.dump();
}

std::optional<DataList> ParseDataList(std::string_view text, std::string* error) {
  json doc = json::parse(text.begin(), text.end(), nullptr, /*allow_exceptions=*/false);
  if (doc.is_discarded()) {
    if (error) *error = "the answer is not JSON";
    return std::nullopt;
  }
  if (!doc.is_object()) {
    if (error) *error = "the answer is not a JSON object";
    return std::nullopt;
  }
  DataList out;
  auto it = doc.find("Gdata");
  if (it == doc.end() || it->is_null()) return out;  // a missing member leaves the list empty
  if (!it->is_array()) {
    if (error) *error = "\"Gdata\" is not an array";
    return std::nullopt;
  }
  out.Gdata.reserve(it->size());
  for (const json& rec : *it) {
    // One entry that is not an object rejects the whole answer, including the records already
    // read.
    if (!rec.is_object()) {
      if (error) *error = "a record of \"Gdata\" is not an object";
      return std::nullopt;
    }
    Gdat g;
    if (auto id = rec.find("data_id"); id != rec.end() && id->is_string()) g.data_id = id->get<std::string>();
    // A record without string text is flagged but kept, because loaders pick records by position
    // and dropping it would shift the later ones.
    if (auto s = rec.find("data_string"); s != rec.end() && s->is_string())
      g.data_string = s->get<std::string>();
    else
      g.isText = false;
    out.Gdata.push_back(std::move(g));
  }
  return out;
}

std::optional<LumoResponse> ParseLumoResponse(std::string_view text, std::string* error) {
  json doc = json::parse(text.begin(), text.end(), nullptr, false);
  if (doc.is_discarded() || !doc.is_object()) {
    if (error) *error = "the answer is not a JSON object";
    return std::nullopt;
  }
  auto it = doc.find("id");
  // A quoted "12" or a 12.0 is refused as well.
  if (it == doc.end() || !it->is_number_integer()) {
    if (error) *error = "the answer has no integer \"id\"";
    return std::nullopt;
  }
  auto v = it->get<long long>();
  // Checked while still wide: 3000000000 would not survive the cast to int below.
  if (v < std::numeric_limits<int>::min() || v > std::numeric_limits<int>::max()) {
    if (error) *error = "the \"id\" does not fit a 32-bit integer";
    return std::nullopt;
  }
  // Zero and negative ids fail here, so a returned response holds an id of at least 1.
  if (v <= 0) {
    if (error) *error = "the \"id\" " + std::to_string(v) + " is not a player id";
    return std::nullopt;
  }
  return LumoResponse{static_cast<int>(v)};
}

}  // namespace lumo::content
