/*
 * Checks the JSON writer and the state dump built on it. The writer tests compare whole output
 * texts, so indentation, commas and escapes are all fixed byte for byte. The dump test registers
 * named callbacks that write their values through the writer, then checks the resulting document
 * in memory and on disk.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>
#include <string>

#include "app/JsonWriter.h"
#include "app/StateDump.h"
#include "tests/support/TempDir.h"

namespace plk {
namespace {

TEST(JsonWriter, WritesAnIndentedDocument) {
  JsonWriter json;
  json.BeginObject();
  json.Key("frame");
  // The largest 64-bit value must keep every digit; passing through a double, exact only up to
  // 2^53, would round it.
  json.Uint(std::numeric_limits<uint64_t>::max());
  json.Key("delta");
  json.Int(-7);
  json.Key("time");
  json.Number(0.1);
  json.Key("whole");
  json.Number(2.0);
  json.Key("bad");
  // JSON has no NaN, so null stands in and the document stays parseable.
  json.Number(std::nan(""));
  json.Key("on");
  json.Bool(true);
  json.Key("player");
  json.Null();
  json.Key("empty");
  json.BeginObject();
  json.EndObject();
  json.Key("none");
  json.BeginArray();
  json.EndArray();
  json.Key("list");
  json.BeginArray();
  json.Int(1);
  json.BeginObject();
  json.Key("x");
  json.Number(-1.5);
  json.EndObject();
  json.String("z");
  json.EndArray();
  json.EndObject();
  EXPECT_EQ(json.Text(),
            "{\n"
            "  \"frame\": 18446744073709551615,\n"
            "  \"delta\": -7,\n"
            "  \"time\": 0.1,\n"
            "  \"whole\": 2,\n"
            "  \"bad\": null,\n"
            "  \"on\": true,\n"
            "  \"player\": null,\n"
            "  \"empty\": {},\n"
            "  \"none\": [],\n"
            "  \"list\": [\n"
            "    1,\n"
            "    {\n"
            "      \"x\": -1.5\n"
            "    },\n"
            "    \"z\"\n"
            "  ]\n"
            "}\n");
}

TEST(JsonWriter, EscapesStringsAndReplacesBytesThatAreNotUtf8) {
  const struct {
    std::string in;
    const char* out;
  } cases[] = {
      {"plain", "\"plain\""},
      {"q\"b\\s/", "\"q\\\"b\\\\s/\""},
      {"\n\r\t\b\f", "\"\\n\\r\\t\\b\\f\""},
      {std::string("\x01\x1f\0", 3), "\"\\u0001\\u001f\\u0000\""},
      {"caf\xc3\xa9 \xe2\x82\xac \xf0\x9f\x8e\xb2",
       "\"caf\xc3\xa9 \xe2\x82\xac \xf0\x9f\x8e\xb2\""},
      {"a\xff"
       "b",
       "\"a\\ufffdb\""},
      {"\xc3", "\"\\ufffd\""},                        // cut short
      {"\xc0\xaf", "\"\\ufffd\\ufffd\""},             // overlong
      {"\xed\xa0\x80", "\"\\ufffd\\ufffd\\ufffd\""},  // a surrogate
  };
  for (const auto& c : cases) {
    JsonWriter json;
    json.String(c.in);
    EXPECT_EQ(json.Text(), c.out);
  }
}

TEST(StateDump, FieldsInOrderAddedAndReplacedInPlace) {
  StateDump dump;
  int hits = 3;
  dump.Add("frame", [](JsonWriter& j) { j.Int(1); });
  dump.Add("hits", [&hits](JsonWriter& j) { j.Int(hits); });
  // Adding a name again swaps its callback but keeps its place, so "frame" still comes before
  // "hits" and now writes 2.
  dump.Add("frame", [](JsonWriter& j) { j.Int(2); });
  hits = 4;  // contributors read the state when the document is written
  EXPECT_TRUE(dump.Has("hits"));
  EXPECT_FALSE(dump.Has("labels"));
  EXPECT_EQ(dump.ToJson(), "{\n  \"frame\": 2,\n  \"hits\": 4\n}\n");

  testing_support::TempDir dir;
  std::string error;
  ASSERT_TRUE(dump.WriteFile(dir / "state.json", error)) << error;
  EXPECT_EQ(testing_support::ReadText(dir / "state.json"), dump.ToJson());

  // WriteFile doesn't create the parent folder; it returns false and names the file in the error.
  EXPECT_FALSE(dump.WriteFile(dir / "no-such-folder" / "state.json", error));
  EXPECT_NE(error.find("state.json"), std::string::npos) << error;
}

}  // namespace
}  // namespace plk
