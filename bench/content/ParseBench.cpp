// Parsing a content-server answer of 100 records into a DataList.
//
//   bench_content [--benchmark_filter=...]
//
// The answer is laid out as the content server serves its pack files
// (indented JSON, Arabic text as UTF-8), with the kinds of record the loaders
// read: instructions, letter lists split by the Arabic comma, words, media
// addresses and counts.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "content/Records.h"

namespace {

constexpr int kRecords = 100;

std::string Answer(int records, int indent) {
  const std::vector<std::string> instructions = {
      "اِضْغَطْ عَلَى البَالُونِ الَّذِي يَحْمِلُ حَرْفَ البَاءِ",
      "أوصل الفراشة إلى شكل حرف الهاء الذي تراه",
      "استمع إلى الجملة ثم رتب كلماتها في القطار",
      "ساعد الأرنب على عبور النهر فوق الحروف الصحيحة",
  };
  const std::vector<std::string> lists = {
      "ب،بـ،ـبـ،ـب،ب،بـ،ـبـ،ـب،ب،بـ،ـبـ،ـب",
      "ه،م،هـ،ز،ـهـ،ـز،ـه،ـا،ا،ه،مـ،هـ،ـا،ـهـ،ـه،ـا،ه،ز،ز،هـ،ـز،ـهـ،ـا،ـه",
      "أ،ب،ت،ث،ج،ح،خ،د،ذ،ر،ز،س،ش،ص،ض،ط،ظ،ع،غ،ف،ق،ك،ل،م،ن،ه،و،ي",
  };
  const std::vector<std::string> words = {"قطة", "شمس", "القطة تشرب الحليب", "تشرق الشمس في الصباح", "عصفور", "سمكة"};
  nlohmann::json gdata = nlohmann::json::array();
  for (int i = 0; i < records; ++i) {
    std::string value;
    switch (i % 6) {
      case 0: value = instructions[(i / 6) % instructions.size()]; break;
      case 1: value = lists[(i / 6) % lists.size()]; break;
      case 2: value = words[(i / 6) % words.size()]; break;
      case 3: value = "http://127.0.0.1:8765/media/sounds/letters_name/" + std::to_string(i % 28 + 1) + ".mp3"; break;
      case 4: value = "http://127.0.0.1:8765/media/pictures/cards/" + std::to_string(i) + ".png"; break;
      case 5:  // a count, with the white space a strict reader allows
        value = " ";
        value += std::to_string(i * 7 % 40);
        value += " ";
        break;
    }
    char id[32];
    std::snprintf(id, sizeof id, "AppG015-%03d/%d", i / 5 + 1, i);
    gdata.push_back({{"data_id", id}, {"data_string", value}});
  }
  return nlohmann::json{{"Gdata", gdata}}.dump(indent);
}

void BM_ParseDataList100(benchmark::State& state) {
  const std::string text = Answer(kRecords, static_cast<int>(state.range(0)));
  std::string error;
  std::size_t records = 0;
  for (auto _ : state) {
    auto list = lumo::content::ParseDataList(text, &error);
    if (!list) {
      state.SkipWithError(("the answer did not parse: " + error).c_str());
      break;
    }
    records = list->size();
    benchmark::DoNotOptimize(list);
  }
  auto check = lumo::content::ParseDataList(text);
  if (records != kRecords || !check || !check->At(1) ||
      *check->At(1) != "ب،بـ،ـبـ،ـب،ب،بـ،ـبـ،ـب،ب،بـ،ـبـ،ـب")
    state.SkipWithError("the records did not come out as written");
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * text.size()));
  state.counters["answer_bytes"] = static_cast<double>(text.size());
}
// Arg: the JSON indent (1 as the pack files are written, -1 compact).
BENCHMARK(BM_ParseDataList100)->Arg(1)->Arg(-1)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
