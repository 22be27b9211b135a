// The model contract: copying, property names, the keyed archive, the
// paged result, the debug print.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "client/cloud/ARJSONHelper.h"
#include "client/cloud/ARKeyedArchiver.h"
#include "tests/client/cloud/CloudTestModels.h"

namespace {
std::vector<uint8_t> Bytes(const std::string& s) { return std::vector<uint8_t>(s.begin(), s.end()); }

OBDTestReportModel Report() {
  OBDTestReportModel r;
  r.reportID = "ABC";
  // The line break is stored as \r\n and must come back from the archive unchanged, since the
  // whole dictionary is compared.
  r.title = "line1\r\nline2";
  r.date = ARDate{86400000};
  r.score = int64_t{7};
  r.location.emplace();
  r.location->latitude = 1.25;
  r.track = std::vector<OBDTestLocationModel>(1);
  // These bytes encode to AAEC/w==, which covers a zero byte, the '/' character and the padding.
  r.data = std::vector<uint8_t>{0, 1, 2, 255};
  return r;
}
}  // namespace

TEST(ARModel, CopyIsDeepAndKeepsTheClass) {
  OBDTestReportModel original = Report();
  std::unique_ptr<ARJSONObject> copy = original.Copy();
  // Class descriptions are compared by address: there is one object for each class, and Copy()
  // must return the class of the original although its return type is the base.
  ASSERT_EQ(&copy->Class(), &OBDTestReportModel::ClassInfo());
  auto* report = dynamic_cast<OBDTestReportModel*>(copy.get());
  ASSERT_NE(report, nullptr);
  // The original is changed after the copy. If the two shared the location or the bytes, the copy
  // would show 9.0 and five bytes.
  original.location->latitude = 9.0;
  original.data->push_back(3);
  EXPECT_EQ(report->location->latitude.DoubleValue(), 1.25);
  EXPECT_EQ(report->data->size(), 4u);
}

TEST(ARModel, ClassInformation) {
  EXPECT_TRUE(OBDTestReportModel::ClassInfo().binaryData);
  EXPECT_FALSE(OBDTestNoteModel::ClassInfo().binaryData);
  // A derived class lists the inherited properties first and then its own, here detail.
  EXPECT_EQ(OBDTestDetailedNoteModel::ClassInfo().PropertyNames(),
            (std::vector<std::string>{"noteID", "text", "date", "flag", "detail"}));
  EXPECT_TRUE(OBDTestDetailedNoteModel::ClassInfo().IsKindOf(OBDTestNoteModel::ClassInfo()));
  EXPECT_FALSE(OBDTestNoteModel::ClassInfo().IsKindOf(OBDTestDetailedNoteModel::ClassInfo()));
  EXPECT_STREQ(OBDQueryResultOfTestReportModel::ClassInfo().name, "OBDQueryResultOfTestReportModel");
  // A JSON null gives no instance at all, not an empty model.
  EXPECT_EQ(OBDTestNoteModel::ClassInfo().InstanceWithJSONDictionary(nlohmann::json()), nullptr);
}

// Both \r\n and a lone \r become one \n, so a\r\nb\rc\nd turns into four lines. The doubled
// backslashes leave the escapes to the JSON parser.
TEST(ARModel, MarkedTextsLoseCarriageReturns) {
  OBDTestNoteModel note;
  note.InitWithJSONDictionary(nlohmann::json::parse("{\"tx\":\"a\\r\\nb\\rc\\nd\",\"id\":\"x\\r\\ny\"}"));
  EXPECT_EQ(*note.text, "a\nb\nc\nd");
  EXPECT_EQ(*note.noteID, "x\r\ny");  // unmarked texts stay as they came
}

// The archive is a JSON document with the class name under $class and the model under $root. It
// has no binary parts, so the bytes are stored inside the model as base64 under "bin".
TEST(ARModel, ArchiveRoundTrip) {
  const OBDTestReportModel report = Report();
  const std::vector<uint8_t> archive = ARKeyedArchiver::ArchivedDataWithRootObject(report);
  const nlohmann::json doc = nlohmann::json::parse(archive.begin(), archive.end());
  EXPECT_EQ(doc["$class"], "OBDTestReportModel");
  EXPECT_EQ(doc["$root"]["bin"], "AAEC/w==");
  EXPECT_EQ(doc["$root"]["id"], "ABC");

  ARError error;
  // The caller names the class it expects, and the archive must agree: the same data asked for as
  // a note gives null below.
  auto back = ARKeyedArchiver::UnarchiveObjectWithData(archive.data(), archive.size(), OBDTestReportModel::ClassInfo(),
                                                       &error);
  ASSERT_NE(back, nullptr);
  auto* r = dynamic_cast<OBDTestReportModel*>(back.get());
  EXPECT_EQ(r->JSONDictionary(), report.JSONDictionary());
  EXPECT_EQ(r->data, report.data);

  // Another class, garbage, a broken base64 part: refused or left empty, never a crash.
  EXPECT_EQ(ARKeyedArchiver::UnarchiveObjectWithData(archive.data(), archive.size(), OBDTestNoteModel::ClassInfo(),
                                                     &error),
            nullptr);
  // The class matches but two values are unusable: a broken base64 text and an array where the
  // location belongs. As in the JSON decoder, that costs the property and not the model.
  const std::string junk = "{\"$class\":\"OBDTestReportModel\",\"$root\":{\"bin\":\"A===\",\"l\":[1]}}";
  back = ARKeyedArchiver::UnarchiveObjectWithData(reinterpret_cast<const uint8_t*>(junk.data()), junk.size(),
                                                  OBDTestReportModel::ClassInfo(), &error);
  ASSERT_NE(back, nullptr);
  EXPECT_FALSE(dynamic_cast<OBDTestReportModel*>(back.get())->data);
  // Two characters that are not JSON, passed with their length.
  EXPECT_EQ(ARKeyedArchiver::UnarchiveObjectWithData(reinterpret_cast<const uint8_t*>("xx"), 2,
                                                     OBDTestReportModel::ClassInfo(), &error),
            nullptr);
}

// The lengths 0 to 6 go through both forms of padding twice: one byte left over gives "==", two
// give "=". An empty text decodes to an empty vector, which is a success and differs from the
// missing result of a failure.
TEST(ARModel, Base64) {
  const char* const texts[] = {"", "f", "fo", "foo", "foob", "fooba", "foobar"};
  const char* const codes[] = {"", "Zg==", "Zm8=", "Zm9v", "Zm9vYg==", "Zm9vYmE=", "Zm9vYmFy"};
  for (int i = 0; i < 7; ++i) {
    EXPECT_EQ(ARKeyedArchiver::Base64Encode(Bytes(texts[i])), codes[i]);
    EXPECT_EQ(ARKeyedArchiver::Base64Decode(codes[i]), Bytes(texts[i]));
  }
  // In order: a length that is not a multiple of four, a single symbol that holds only 6 bits,
  // data after the padding, a character outside the alphabet, and padding at the start.
  for (const char* bad : {"Zg=", "Z===", "Zg=a", "Zm9v!A==", "=AAA"}) EXPECT_FALSE(ARKeyedArchiver::Base64Decode(bad)) << bad;
}

TEST(ARQueryResult, ItemsAsModelsOrAsTheyAre) {
  const nlohmann::json page = nlohmann::json::parse("{\"c\":41,\"i\":[{\"id\":\"A\"},{\"id\":\"B\",\"s\":2}]}");
  OBDQueryResultOfTestReportModel typed;
  typed.InitWithJSONDictionary(page);
  EXPECT_EQ(typed.totalCount.IntValue(), 41);
  ASSERT_EQ(typed.Items().size(), 2u);
  EXPECT_EQ(*typed.Items()[1]->reportID, "B");
  EXPECT_EQ(typed.JSONDictionary(), page);

  // The base class knows no item class, so it keeps the list as JSON in rawItems and leaves items
  // unset. Both forms must write the same page again.
  ARQueryResult raw;
  raw.InitWithJSONDictionary(page);
  EXPECT_FALSE(raw.items);
  EXPECT_EQ(raw.rawItems, page["i"]);
  EXPECT_EQ(raw.JSONDictionary(), page);

  // The decoder makes the page by class; its copy is deep.
  const std::string text = page.dump();
  ARError error;
  ARJSONResult result = ARJSONHelper::JSONObjectWithData(reinterpret_cast<const uint8_t*>(text.data()), text.size(),
                                                         &OBDQueryResultOfTestReportModel::ClassInfo(), 4, &error);
  auto* decoded = result.As<OBDQueryResultOfTestReportModel>();
  ASSERT_NE(decoded, nullptr);
  auto copy = decoded->Copy();
  // The source's list is emptied after the copy was made; the copy must still write both items.
  decoded->items->clear();
  EXPECT_EQ(copy->JSONDictionary(), page);

  // Items that are not dictionaries leave the page without items.
  typed.InitWithJSONDictionary(nlohmann::json::parse("{\"c\":1,\"i\":[1]}"));
  EXPECT_FALSE(typed.items);
}

// A property without a value is printed as (null) with its type, and a nested model is indented
// one step further than its owner.
TEST(ARModel, DescriptionShowsEveryProperty) {
  OBDTestLocationModel loc;
  loc.longitude = 2;
  EXPECT_EQ(loc.Description(),
            "{\n    >> OBDTestLocationModel\n    longitude = 2; -- NSNumber\n    latitude = (null); -- NSNumber\n"
            "    << OBDTestLocationModel\n}");
  const std::string text = Report().Description();
  EXPECT_NE(text.find("    location = {\n        >> OBDTestLocationModel"), std::string::npos) << text;
  EXPECT_NE(text.find("    date = 1970-01-02T00:00:00.000Z; -- NSDate"), std::string::npos) << text;
  // This form gives only the class name, the locale and the level, without the properties.
  EXPECT_EQ(loc.DescriptionWithLocale("en_US", 1), "OBDTestLocationModel en_US 1");
}
