// The JSON layer's encoder and decoder: plain JSON, the jsonex frame and its
// edge cases, models by class, and what bad input gives.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "client/cloud/ARJSONHelper.h"
#include "tests/client/cloud/CloudTestModels.h"

namespace {

// Copies the characters one for one, without a terminating zero. A literal passes through
// std::string first, so it would end at its first NUL.
std::vector<uint8_t> Bytes(const std::string& s) { return std::vector<uint8_t>(s.begin(), s.end()); }

// Appends v with its low byte first: 0x01020304 becomes 04 03 02 01. All the lengths and counts of
// a hand-built frame go through here.
void PutU32(std::vector<uint8_t>& out, uint32_t v) {
  for (int i = 0; i < 4; ++i) out.push_back(static_cast<uint8_t>(v >> (8 * i)));
}

// Reads back the order PutU32 writes. The indexes are not checked, so the caller must know that at
// + 4 bytes exist. The top byte is cast before its shift, because a uint8_t is promoted to int and
// a value of 0x80 or more shifted by 24 would not fit one.
uint32_t U32At(const std::vector<uint8_t>& b, size_t at) {
  return b[at] | (b[at + 1] << 8) | (b[at + 2] << 16) | (static_cast<uint32_t>(b[at + 3]) << 24);
}

// A frame built by hand, so that the reader is not checked against its own writer.
std::vector<uint8_t> Frame(const std::string& json, const std::vector<std::string>& parts, bool withCount = true) {
  std::vector<uint8_t> out;
  // The frame is N, N bytes of JSON, the part count K, then L and L bytes for each part.
  // Frame("{}", {"abc"}) is therefore 4 + 2 + 4 + 4 + 3 = 17 bytes.
  PutU32(out, static_cast<uint32_t>(json.size()));
  out.insert(out.end(), json.begin(), json.end());
  // Stops right after the JSON, so that a test can append a count and lengths of its own that do
  // not match the data.
  if (!withCount) return out;
  PutU32(out, static_cast<uint32_t>(parts.size()));
  for (const std::string& p : parts) {
    PutU32(out, static_cast<uint32_t>(p.size()));
    out.insert(out.end(), p.begin(), p.end());
  }
  return out;
}

// Goes through the overload that takes no expected shape. Fragments are allowed unless a test
// passes other options.
ARJSONResult Decode(const std::vector<uint8_t>& body, const ARJSONClass* cls, const std::string& mime, ARError* error,
                    int options = kARJSONReadingAllowFragments) {
  return ARJSONHelper::JSONObjectWithData(body.data(), body.size(), cls, options, mime, error);
}

OBDTestReportModel SampleReport() {
  OBDTestReportModel r;
  r.reportID = "0123456789ABCDEF0123456789ABCDEF";
  r.title = "Check";
  // Milliseconds since 1970: this value is written as 2015-03-01T08:05:09.120Z, which the
  // round-trip test compares as text.
  r.date = ARDate{1425197109120};
  r.score = 0.1;
  r.location.emplace();
  r.location->longitude = 113.25;
  // An integer next to a double longitude: the number must keep its kind and be written as 22, not
  // 22.0.
  r.location->latitude = int64_t{22};
  // The first location stays without values, so the track also covers an element that is written
  // as {}.
  r.track = std::vector<OBDTestLocationModel>(2);
  (*r.track)[1].latitude = -1.5;
  r.data = Bytes("report-bytes");
  return r;
}

}  // namespace

// A class that can carry bytes is framed even when this instance has none. The JSON {"t":"t"} has
// 9 bytes, so the body is 4 + 9 + 8 = 21 bytes: N, the JSON, K = 1 and L = 0.
TEST(ARJSONHelperEncode, BinaryModelWithoutBytesHasOneNullPart) {
  OBDTestReportModel report;
  report.title = "t";
  std::string mime;
  ARError error;
  auto body = ARJSONHelper::DataWithJSONObject(ARJSONBody::Model(report), nullptr, 0, &mime, &error);
  ASSERT_TRUE(body);
  EXPECT_EQ(mime, "application/jsonex");
  const uint32_t n = U32At(*body, 0);
  EXPECT_EQ(std::string(body->begin() + 4, body->begin() + 4 + n), "{\"t\":\"t\"}");
  // Must hold before the two reads below, as U32At does not check its range.
  ASSERT_EQ(body->size(), 4 + n + 8);
  EXPECT_EQ(U32At(*body, 4 + n), 1u);      // K
  EXPECT_EQ(U32At(*body, 4 + n + 4), 0u);  // L of the null part
}

TEST(ARJSONHelperEncode, EmptyArrayOfBinaryModelsIsAnEmptyFrame) {
  std::string mime;
  ARError error;
  // An empty array has no element to take a class from, so the item class passed here is what
  // makes the result a frame: N = 2, "[]", K = 0.
  auto body = ARJSONHelper::DataWithJSONObject(ARJSONBody(ARJSONBody::Models{}), &OBDTestReportModel::ClassInfo(), 0,
                                               &mime, &error);
  ASSERT_TRUE(body);
  EXPECT_EQ(mime, "application/jsonex");
  EXPECT_EQ(*body, Frame("[]", {}));
}

TEST(ARJSONHelperEncode, PlainModelsAndPlainJSON) {
  OBDTestNoteModel note;
  note.text = "hi";
  note.flag = true;
  std::string mime;
  ARError error;
  auto body = ARJSONHelper::DataWithJSONObject(ARJSONBody::Model(note), nullptr, 0, &mime, &error);
  ASSERT_TRUE(body);
  EXPECT_EQ(mime, "application/json");
  // The keys come out in alphabetical order because nlohmann::json keeps an object's members
  // sorted, so the text can be compared whole. Unset properties are left out, not written as null.
  EXPECT_EQ(std::string(body->begin(), body->end()), "{\"f\":true,\"tx\":\"hi\"}");

  // Without a MIME type asked for, a model with bytes is plain JSON too.
  body = ARJSONHelper::DataWithJSONObject(ARJSONBody::Model(SampleReport()), nullptr, 0, &error);
  ASSERT_TRUE(body);
  // A frame would start with the low byte of its JSON length, which is 141 for this report, so '{'
  // (123) tells the two forms apart.
  EXPECT_EQ(body->at(0), '{');

  // An empty model is an empty object.
  body = ARJSONHelper::DataWithJSONObject(ARJSONBody::Model(OBDTestNoteModel()), nullptr, 0, &mime, &error);
  EXPECT_EQ(std::string(body->begin(), body->end()), "{}");
}

TEST(ARJSONHelperEncode, CompactOutputAndShortestNumbers) {
  const struct {
    nlohmann::json value;
    const char* text;
  } cases[] = {
      {nlohmann::json::parse("{\"a\": [1, 2], \"b\": {\"c\": null}}"), "{\"a\":[1,2],\"b\":{\"c\":null}}"},
      {nlohmann::json(0.1), "0.1"},
      {nlohmann::json(113.25), "113.25"},
      {nlohmann::json(1.0 / 3.0), "0.3333333333333333"},
      {nlohmann::json(3.0), "3.0"},
      {nlohmann::json("\xe5\xaf\x86"), "\"\xe5\xaf\x86\""},
  };
  for (const auto& c : cases) {
    ARError error;
    auto body = ARJSONHelper::DataWithJSONObject(ARJSONBody(c.value), nullptr, 0, &error);
    ASSERT_TRUE(body);
    EXPECT_EQ(std::string(body->begin(), body->end()), c.text);
  }
}

TEST(ARJSONHelperEncode, FailuresGiveErrorsNotExceptions) {
  ARError error;
  std::string mime;
  // A model of another class in an array of reports.
  ARJSONBody::Models mixed = {std::make_shared<OBDTestReportModel>(), std::make_shared<OBDTestNoteModel>()};
  // The first element matches the item class and the second does not; one such element fails the
  // whole array, and no partial body is returned.
  EXPECT_FALSE(ARJSONHelper::DataWithJSONObject(ARJSONBody(mixed), &OBDTestReportModel::ClassInfo(), 0, &mime, &error));
  EXPECT_EQ(error.Domain(), "ARJSONErrorDomain");
  EXPECT_EQ(error.Code(), 2);

  // An array of models without an item class.
  error = ARError();
  EXPECT_FALSE(ARJSONHelper::DataWithJSONObject(ARJSONBody(mixed), nullptr, 0, &mime, &error));
  // Only the presence of an error is fixed here, not its domain or code.
  EXPECT_FALSE(error.Domain().empty());

  // A text that is not UTF-8 cannot be written.
  OBDTestNoteModel note;
  // The bytes 0xFF and 0xFE occur nowhere in valid UTF-8. nlohmann's dump throws on such text by
  // default, and the caller must see that as an empty result and an error.
  note.text = std::string("\xff\xfe", 2);
  error = ARError();
  EXPECT_FALSE(ARJSONHelper::DataWithJSONObject(ARJSONBody::Model(note), nullptr, 0, &mime, &error));
  EXPECT_EQ(error.Domain(), "NSCocoaErrorDomain");
}

// K = 0 is accepted for a single model and means that there are no bytes. The same JSON is read
// once framed and once plain, and both must give equal models.
TEST(ARJSONHelperDecode, ZeroPartsReadsLikePlainJSON) {
  const std::string json = "{\"id\":\"A\",\"s\":7,\"l\":{\"lo\":1.5}}";
  ARError e1, e2;
  ARJSONResult framed = Decode(Frame(json, {}), &OBDTestReportModel::ClassInfo(), "application/jsonex", &e1);
  ARJSONResult plain = Decode(Bytes(json), &OBDTestReportModel::ClassInfo(), "application/json", &e2);
  ASSERT_NE(framed.As<OBDTestReportModel>(), nullptr);
  ASSERT_NE(plain.As<OBDTestReportModel>(), nullptr);
  EXPECT_EQ(framed.Model()->JSONDictionary(), plain.Model()->JSONDictionary());
  // The bytes are not part of JSONDictionary(), so the comparison above would not notice them;
  // they need a check of their own.
  EXPECT_FALSE(framed.As<OBDTestReportModel>()->data);
  EXPECT_FALSE(plain.As<OBDTestReportModel>()->data);
}

TEST(ARJSONHelperDecode, ModelWithItsPartRoundTrips) {
  const OBDTestReportModel report = SampleReport();
  std::string mime;
  ARError error;
  auto body = ARJSONHelper::DataWithJSONObject(ARJSONBody::Model(report), nullptr, 0, &mime, &error);
  ASSERT_TRUE(body);
  // The encoder's own MIME type is given back with a charset parameter, which must not keep the
  // frame from being recognised.
  ARJSONResult result = Decode(*body, &OBDTestReportModel::ClassInfo(), mime + "; charset=utf-8", &error);
  const OBDTestReportModel* back = result.As<OBDTestReportModel>();
  ASSERT_NE(back, nullptr);
  EXPECT_EQ(back->JSONDictionary(), report.JSONDictionary());
  // JSONDictionary() leaves the bytes out, so they are compared separately; they can only have
  // come through the frame's part.
  EXPECT_EQ(back->data, report.data);
  // The exact text fixes what comparing two dictionaries would not: key names, date format, the
  // integer 22 and the empty first location.
  EXPECT_EQ(back->JSONDictionary().dump(),
            "{\"dt\":\"2015-03-01T08:05:09.120Z\",\"id\":\"0123456789ABCDEF0123456789ABCDEF\",\"l\":{\"la\":22,"
            "\"lo\":113.25},\"s\":0.1,\"t\":\"Check\",\"tr\":[{},{\"la\":-1.5}]}");
}

// Parts belong to array elements by position, part i to element i. That is why a frame with fewer
// parts than elements is refused whole instead of filling only the first models.
TEST(ARJSONHelperDecode, ArrayElementsGetTheirParts) {
  const std::string json = "[{\"id\":\"0\"},{\"id\":\"1\"},{\"id\":\"2\"}]";
  ARError error;
  // One part for three elements: refused.
  ARJSONResult result = Decode(Frame(json, {"a"}), &OBDTestReportModel::ClassInfo(), "application/jsonex", &error);
  EXPECT_TRUE(result.IsNone());
  EXPECT_EQ(error.Domain(), "ARJSONErrorDomain");
  EXPECT_EQ(error.Code(), 2);

  // One part each; an empty part leaves its model without bytes.
  error = ARError();
  result = Decode(Frame(json, {"p0", "", "p2"}), &OBDTestReportModel::ClassInfo(), "application/jsonex", &error);
  auto reports = result.ArrayOf<OBDTestReportModel>();
  ASSERT_EQ(reports.size(), 3u);
  EXPECT_EQ(reports[0]->data, Bytes("p0"));
  EXPECT_FALSE(reports[1]->data);
  EXPECT_EQ(reports[2]->data, Bytes("p2"));
  // Each id equals its index, which shows that neither the elements nor their parts changed
  // places.
  for (int i = 0; i < 3; ++i) EXPECT_EQ(*reports[i]->reportID, std::to_string(i));

  // The encoder's frame of such an array reads back the same.
  std::vector<OBDTestReportModel> models(2);
  // Only the first model gets bytes. The second must still be written as a part of length 0, or
  // the positions of later parts would shift.
  models[0].data = Bytes("x");
  std::string mime;
  auto body = ARJSONHelper::DataWithJSONObject(ARJSONBody::Array(models), &OBDTestReportModel::ClassInfo(), 0, &mime,
                                               &error);
  ASSERT_TRUE(body);
  EXPECT_EQ(*body, Frame("[{},{}]", {"x", ""}));
}

// Each length is taken from the body itself, so it must be compared with the bytes that are left
// before it is used. Every case must give no result and code 2, not a read past the end.
TEST(ARJSONHelperDecode, LengthsPastTheEndAreCodeTwo) {
  const std::vector<uint8_t> good = Frame("{\"id\":\"A\"}", {"abc"});
  std::vector<std::vector<uint8_t>> bad;
  // The good frame has 4 + 10 + 4 + 4 + 3 = 25 bytes, so this gives the 25 proper prefixes, from
  // empty to one byte short. The cut at 14 holds the complete JSON but no count, and is refused
  // too: a frame must have its K.
  for (size_t cut = 0; cut < good.size(); ++cut) bad.emplace_back(good.begin(), good.begin() + cut);
  std::vector<uint8_t> hugeN;
  // A 32-bit sum of the 4 header bytes and this N would wrap round to 3 and seem to fit the 4-byte
  // body.
  PutU32(hugeN, 0xFFFFFFFFu);
  bad.push_back(hugeN);
  std::vector<uint8_t> hugeK = Frame("{}", {}, false);
  // The count claims about four billion parts, yet no length follows it.
  PutU32(hugeK, 0xFFFFFFFFu);
  bad.push_back(hugeK);
  std::vector<uint8_t> hugeL = Frame("{}", {}, false);
  PutU32(hugeL, 1);
  // One part is announced with nearly 4 GB, and a single byte follows.
  PutU32(hugeL, 0xFFFFFFF0u);
  hugeL.push_back('z');
  bad.push_back(hugeL);
  for (const auto& body : bad) {
    ARError error;
    ARJSONResult result = Decode(body, &OBDTestReportModel::ClassInfo(), "application/jsonex", &error);
    // The cases have no names, so a failure prints the body's size to tell which one it was.
    EXPECT_TRUE(result.IsNone()) << body.size();
    EXPECT_EQ(error.Domain(), "ARJSONErrorDomain") << body.size();
    EXPECT_EQ(error.Code(), 2);
  }
  // Bytes after the last part are ignored.
  std::vector<uint8_t> trailing = good;
  trailing.push_back(0x55);
  ARError error;
  EXPECT_NE(Decode(trailing, &OBDTestReportModel::ClassInfo(), "application/jsonex", &error).As<OBDTestReportModel>(),
            nullptr);
}

// The type is compared without regard to case and without its parameters. Any other type is
// refused before it matters that the body would parse, as "{}" does here.
TEST(ARJSONHelperDecode, MIMETypes) {
  ARError error;
  ARJSONResult result =
      Decode(Frame("{\"id\":\"A\"}", {"b"}), &OBDTestReportModel::ClassInfo(), "APPLICATION/JSONEX; charset=utf-8", &error);
  ASSERT_NE(result.As<OBDTestReportModel>(), nullptr);
  EXPECT_EQ(result.As<OBDTestReportModel>()->data, Bytes("b"));

  result = Decode(Bytes("{}"), nullptr, "text/json", &error);
  EXPECT_TRUE(result.IsNone());
  EXPECT_EQ(error.Domain(), "ARJSONErrorDomain");
  EXPECT_EQ(error.Code(), 2);
  ASSERT_NE(error.Find("NSLocalizedFailureReason"), nullptr);
  // The reason is compared as a whole, so its wording and the type as it was passed are fixed by
  // this test.
  EXPECT_EQ(*error.Find("NSLocalizedFailureReason"), "Notsupported MIME type: text/json.");
}

// With a null class no model is made and the parsed tree itself is the result, reached through
// JSON().
TEST(ARJSONHelperDecode, WithoutClassTheJSONComesAsItIs) {
  ARError error;
  ARJSONResult result = Decode(Bytes("{\"c\":2,\"i\":[1,\"x\"]}"), nullptr, "application/json", &error);
  ASSERT_NE(result.JSON(), nullptr);
  EXPECT_EQ((*result.JSON())["i"][1], "x");
  // Fragments with the reading option, refused without it.
  result = Decode(Bytes("\"\xe5\xaf\x86\xe7\xa0\x81\xe9\x94\x99\xe8\xaf\xaf\""), nullptr, "application/json", &error);
  ASSERT_NE(result.JSON(), nullptr);
  EXPECT_EQ(result.JSON()->get<std::string>(), "密码错误");
  error = ARError();
  // Options 0 override the helper's default, so a bare number at the top level is refused; with
  // fragments allowed, the string above was read.
  result = Decode(Bytes("42"), nullptr, "application/json", &error, 0);
  EXPECT_TRUE(result.IsNone());
  EXPECT_EQ(error.Code(), 3840);
}

// Each key here has a value of the wrong kind, such as a number for the id and an object for the
// track. The model is still made, without an error, and such a property is the same as an absent
// one.
TEST(ARJSONHelperDecode, KeysOfUnexpectedTypesLeaveTheirPropertiesEmpty) {
  const std::string json =
      "{\"id\":5,\"t\":[\"x\"],\"dt\":\"2015-03-01T08:05:09Z\",\"s\":\"12\",\"l\":3,\"tr\":{\"a\":1}}";
  ARError error;
  ARJSONResult result = Decode(Bytes(json), &OBDTestReportModel::ClassInfo(), "application/json", &error);
  const OBDTestReportModel* r = result.As<OBDTestReportModel>();
  ASSERT_NE(r, nullptr);
  EXPECT_TRUE(error.Domain().empty());
  EXPECT_FALSE(r->reportID);
  EXPECT_FALSE(r->title);
  // The value is a string, but without the milliseconds of the form the encoder writes (09.120Z),
  // and that is not read as a date.
  EXPECT_FALSE(r->date);
  EXPECT_FALSE(r->score);
  EXPECT_FALSE(r->location);
  EXPECT_FALSE(r->track);
  EXPECT_EQ(r->JSONDictionary(), nlohmann::json::object());

  // Nulls and an array holding something else than dictionaries.
  result = Decode(Bytes("{\"id\":null,\"l\":null,\"tr\":[{},3]}"), &OBDTestReportModel::ClassInfo(),
                  "application/json", &error);
  ASSERT_NE(result.As<OBDTestReportModel>(), nullptr);
  // The first element {} would be a valid location, but the 3 beside it empties the whole track;
  // no shortened list is kept.
  EXPECT_FALSE(result.As<OBDTestReportModel>()->track);
}

// The domain tells the stage that failed: NSCocoaErrorDomain for text the parser refuses,
// ARJSONErrorDomain for JSON that parses but does not fit the class, such as [1,2] for reports.
// The 100,000 nested arrays are closed properly and stay within the value budget, so only their
// depth can refuse them.
TEST(ARJSONHelperDecode, BadInputGivesErrors) {
  const struct {
    std::string body;
    const ARJSONClass* cls;
    const char* domain;
  } cases[] = {
      {"", nullptr, "NSCocoaErrorDomain"},
      {"{\"id\":", &OBDTestReportModel::ClassInfo(), "NSCocoaErrorDomain"},
      {"[1,2]", &OBDTestReportModel::ClassInfo(), "ARJSONErrorDomain"},  // elements not dictionaries
      {std::string(200, '['), nullptr, "NSCocoaErrorDomain"},           // nested too deep
      {std::string(100000, '[') + std::string(100000, ']'), nullptr, "NSCocoaErrorDomain"},
      {"{\"a\":\"\xff\"}", nullptr, "NSCocoaErrorDomain"},
  };
  for (const auto& c : cases) {
    ARError error;
    ARJSONResult result = Decode(Bytes(c.body), c.cls, "application/json", &error);
    // The start of the body names the case; the longest one has 200,000 characters.
    EXPECT_TRUE(result.IsNone()) << c.body.substr(0, 20);
    EXPECT_EQ(error.Domain(), c.domain) << c.body.substr(0, 20);
  }
  // Bytes for a model that carries none: an array of them is refused, a single
  // model keeps its JSON and ignores the part.
  ARError error;
  // The part count matches the one element, so what refuses this is the class, which carries no
  // bytes.
  EXPECT_TRUE(Decode(Frame("[{}]", {"z"}), &OBDTestNoteModel::ClassInfo(), "application/jsonex", &error).IsNone());
  EXPECT_EQ(error.Code(), 2);
  EXPECT_NE(Decode(Frame("{}", {"z"}), &OBDTestNoteModel::ClassInfo(), "application/jsonex", &error).Model(), nullptr);
}

// An array's items are counted in the text before a value is made: the
// bound holds, one more is refused whole, commas inside texts and nested
// arrays do not count for the outer one.
TEST(ARJSONHelperDecode, AnArrayPastItsBoundIsRefusedBeforeItIsMade) {
  // Writes n copies of item as an array: items(3, "0") gives [0,0,0]. As item is raw JSON text,
  // calls can be nested.
  auto items = [](size_t n, const std::string& item) {
    std::string s = "[";
    for (size_t i = 0; i < n; ++i) s += (i ? "," : "") + item;
    return s + "]";
  };
  // The bound is tried at its limit and one past it, also for an array inside an object. In the
  // last three cases the body holds more commas than the bound's items would need, or spreads them
  // over two inner arrays, yet no single array is too long. 65,536 objects of two members make
  // 196,609 values, well within the budget for the whole answer.
  const struct {
    std::string body;
    bool read;
  } cases[] = {
      {items(kARJSONMaxArrayItems, "0"), true},
      {items(kARJSONMaxArrayItems + 1, "0"), false},
      {"{\"a\":" + items(kARJSONMaxArrayItems + 1, "{}") + "}", false},
      {items(kARJSONMaxArrayItems, "\",,\""), true},
      {items(2, items(kARJSONMaxArrayItems / 2, "1")), true},
      {items(kARJSONMaxArrayItems, "{\"a\":1,\"b\":2}"), true},
  };
  for (const auto& c : cases) {
    ARError error;
    ARJSONResult result = Decode(Bytes(c.body), nullptr, "application/json", &error);
    EXPECT_EQ(!result.IsNone(), c.read) << c.body.substr(0, 24) << " " << c.body.size();
    if (!c.read) {
      // The domain is the parser's, not the one for JSON that does not fit a class.
      EXPECT_EQ(error.Domain(), "NSCocoaErrorDomain");
    }
  }
}

// One budget for the whole answer, counted while the text is parsed: every
// value (array elements, object members, scalars) counts, an object's
// members have the bound of an array's items, and past either the answer is
// refused before a tree exists. Lists within their own bounds cannot
// multiply past it.
TEST(ARJSONHelperDecode, TheAnswersBudgetIsCountedWhileItIsParsed) {
  auto items = [](size_t n, const std::string& item) {
    std::string s = "[";
    for (size_t i = 0; i < n; ++i) s += (i ? "," : "") + item;
    return s + "]";
  };
  // Writes an object with n different keys: keys(2) gives {"0":0,"1":0}.
  auto keys = [](size_t n) {
    std::string s = "{";
    for (size_t i = 0; i < n; ++i) s += (i ? ",\"" : "\"") + std::to_string(i) + "\":0";
    return s + "}";
  };
  // One item less than the bound, so that the array and its items together make a round 65,536
  // values.
  const std::string half = items(kARJSONMaxArrayItems - 1, "0");  // 65,536 values with its array
  // The first two cases test the member bound alone, as 65,537 values are far below the budget. In
  // the last two no array is too long: 16 inner arrays give 16 x 65,536 + 1 = 1,048,577 values and
  // fail, while 15 give 983,041 and pass.
  const struct {
    std::string body;
    bool read;
  } cases[] = {
      {keys(kARJSONMaxArrayItems), true},
      {keys(kARJSONMaxArrayItems + 1), false},
      // 16 arrays of 65,536 values, and the outer one: one past the budget.
      {items(kARJSONMaxValues / kARJSONMaxArrayItems, half), false},
      {items(kARJSONMaxValues / kARJSONMaxArrayItems - 1, half), true},
  };
  for (const auto& c : cases) {
    ARError error;
    ARJSONResult result = Decode(Bytes(c.body), nullptr, "application/json", &error);
    EXPECT_EQ(!result.IsNone(), c.read) << c.body.substr(0, 24) << " " << c.body.size();
    if (!c.read) {
      EXPECT_EQ(error.Domain(), "NSCocoaErrorDomain");
    }
  }
}

// The shape a call expects is checked before a model is made, and a list is
// cut to what was asked before its items are made; more parts than a frame
// may hold are refused.
TEST(ARJSONHelperDecode, TheExpectedShapeIsCheckedAndListsAreCutBeforeModelsAreMade) {
  const std::string array = "[{\"id\":\"A\"},{\"id\":\"B\"},{\"id\":\"C\"}]";
  const ARJSONClass* report = &OBDTestReportModel::ClassInfo();
  // Calls the overload that takes an expected shape, with the MIME type and the options held
  // fixed, so that the cases differ in body, class and shape only.
  auto decode = [&](const std::string& body, const ARJSONClass* cls, const ARJSONExpect& expect, ARError* error) {
    const std::vector<uint8_t> bytes = Bytes(body);
    return ARJSONHelper::JSONObjectWithData(bytes.data(), bytes.size(), cls, kARJSONReadingAllowFragments,
                                            "application/json", expect, error);
  };
  ARError error;
  EXPECT_TRUE(decode(array, report, ARJSONExpect::Object(), &error).IsNone());
  EXPECT_EQ(error.Code(), 2);
  error = ARError();
  EXPECT_TRUE(decode("{\"id\":\"A\"}", report, ARJSONExpect::Array(), &error).IsNone());
  EXPECT_EQ(error.Code(), 2);
  error = ARError();
  // The number is a limit, not a required length: three elements are accepted and the result holds
  // the first one asked for.
  ARJSONResult first = decode(array, report, ARJSONExpect::Array(1), &error);
  ASSERT_NE(first.ModelArray(), nullptr);
  EXPECT_EQ(first.ModelArray()->size(), 1u);
  EXPECT_EQ(decode(array, report, ARJSONExpect::Any(), &error).ModelArray()->size(), 3u);

  const std::string page = "{\"c\":3,\"i\":" + array + "}";
  // For a page the limit applies to the list under "i", not to the object around it, and the page
  // itself is still read.
  ARJSONResult cut = decode(page, &OBDQueryResultOfTestReportModel::ClassInfo(), ARJSONExpect::Page(2), &error);
  ASSERT_NE(cut.As<OBDQueryResultOfTestReportModel>(), nullptr);
  EXPECT_EQ(cut.As<OBDQueryResultOfTestReportModel>()->Items().size(), 2u);

  std::vector<std::string> parts(kARJSONMaxParts + 1);
  error = ARError();
  // The parts are all empty and the JSON is "[]", so only their number can refuse the frame.
  EXPECT_TRUE(Decode(Frame("[]", parts), report, "application/jsonex", &error).IsNone());
  EXPECT_EQ(error.Code(), 2);
  parts.pop_back();
  error = ARError();
  // Exactly the maximum passes, although the array has no elements at all. More parts than
  // elements are thus accepted, while fewer are refused, as in ArrayElementsGetTheirParts.
  EXPECT_FALSE(Decode(Frame("[]", parts), report, "application/jsonex", &error).IsNone());
}
