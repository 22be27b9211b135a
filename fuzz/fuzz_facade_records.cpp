// The facade's conversions of the online logic's records into the screens'
// value objects. The records' texts and paths come from outside (cloud
// answers, unit files, data packs), so any bytes may stand in them. The first
// byte picks the record; the rest fills it (zero-padded). What must hold:
// reading stays inside the fields, texts come out as UTF-8, a second read into
// the same object keeps its part objects, and writing a read object back
// gives the record's own texts and values whenever they were well formed.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <string>

#include "client/facade/DEZUVConvert.h"
#include "client/facade/DEZUVMonitorItem.h"
#include "client/facade/DEZUVMonitorItemPartitionParam.h"
#include "client/facade/DEZUVMonitorItemValue.h"
#include "client/facade/DOZERUZMeter.h"
#include "client/facade/DOZERUZSkinInfo.h"
#include "client/facade/DOZERUZUnitIdxInfo.h"
#include "fuzz/FacadeFuzzTexts.h"
#include "fuzz/FuzzKit.h"

namespace {

// Zeroing first gives short inputs defined contents; bytes beyond the record are ignored. R must
// be a plain record for which any byte pattern may be copied in.
template <class R>
R Fill(const uint8_t* data, size_t size) {
  R record;
  std::memset(static_cast<void*>(&record), 0, sizeof(R));
  std::memcpy(static_cast<void*>(&record), data, size < sizeof(R) ? size : sizeof(R));
  return record;
}

using facadefuzz::CheckText;
using facadefuzz::WellFormed;

// N comes from the field's array type, so the copy has the field's exact size. It is filled with
// 0x55 beforehand, so the length check passes only if the conversion writes a terminator. Text
// that is not well formed cannot come back unchanged, so only its length is checked.
template <size_t N>
void CheckTextBack(const char16_t (&source)[N], const DEZUVText& text) {
  CheckText(text);
  KV_FUZZ_CHECK(text.has_value());
  char16_t back[N];
  std::memset(back, 0x55, sizeof(back));
  DEZUVTextToRecord(text, back);
  KV_FUZZ_CHECK(SysWcsLen(back) < static_cast<int32_t>(N));
  if (WellFormed(source)) KV_FUZZ_CHECK(SysWcsCmp(back, source) == 0);
}

// Unlike a text, a path that is not UTF-8 must read as no value and is not repaired. strnlen stops
// at N, so a field without a terminator counts as a path of N bytes.
template <size_t N>
void CheckPath(const char (&source)[N], const DEZUVText& path) {
  const size_t n = strnlen(source, N);
  if (!DEZUVIsUTF8(source, n)) {
    KV_FUZZ_CHECK(!path.has_value());
    return;
  }
  KV_FUZZ_CHECK(path.has_value() && *path == std::string(source, n));
}

// Only the member that kind selects has to survive: iValue for 0 to 2, dValue for 3, ptValue for
// 4. For other kinds the kind alone is compared.
void CheckValue(const tagOLMonitorValue_t& source, const DEZUVMonitorValue& value) {
  tagOLMonitorValue_t back;
  DEZUVMonitorValueToRecord(&value, back);
  KV_FUZZ_CHECK(back.kind == source.kind);
  if (source.kind >= 0 && source.kind <= 2) KV_FUZZ_CHECK(back.iValue == source.iValue);
  // Compared as bytes because a NaN is not equal to itself, and raw input can produce one.
  if (source.kind == 3) KV_FUZZ_CHECK(std::memcmp(&back.dValue, &source.dValue, sizeof(double)) == 0);
  if (source.kind == 4) KV_FUZZ_CHECK(back.ptValue.x == source.ptValue.x && back.ptValue.y == source.ptValue.y);
}

void Skin(const tagOLVISkinInfo_t& r) {
  DOZERUZSkinInfo skin;
  DOZERUZSkinInfoFromRecord(r, skin);
  // The addresses are noted between the two reads; if the second read replaced a part object,
  // anyone holding the old one would no longer see updates.
  const void* cir = skin.cirInfo.get();
  const void* needle = skin.cirInfo->pointer.get();
  DOZERUZSkinInfoFromRecord(r, skin);
  KV_FUZZ_CHECK(skin.cirInfo.get() == cir && skin.cirInfo->pointer.get() == needle);
  CheckTextBack(r.idxInfo.title, skin.idxInfo->title);
  CheckTextBack(r.idxInfo.desc, skin.idxInfo->desc);
  CheckPath(r.idxInfo.samplePicFilePath, skin.idxInfo->samplePicFilePath);
  CheckPath(r.bkFilePath, skin.bkFilePath);
  CheckPath(r.cirInfo.bkFilePath, skin.cirInfo->bkFilePath);
  CheckPath(r.textInfo.bkFilePath, skin.textInfo->bkFilePath);
  const DOZERUZMeterPointer& p = *skin.halfCirInfo->pointer;
  KV_FUZZ_CHECK(p.kind == r.halfCirInfo.pointer.kind);
  // The kind decides which render object exists: 0 gives selfRenderValue, 1 gives picRenderValue,
  // and any other value neither. That is why the picture path is checked only when its object is
  // there.
  KV_FUZZ_CHECK(static_cast<bool>(p.selfRenderValue) == (p.kind == 0));
  KV_FUZZ_CHECK(static_cast<bool>(p.picRenderValue) == (p.kind == 1));
  if (p.picRenderValue) CheckPath(r.halfCirInfo.pointer.picRenderValue.picFilePath, p.picRenderValue->picFilePath);
}

void Meter(const tagOLVIMeterInfo_t& r) {
  DOZERUZMeter meter;
  DOZERUZMeterFromRecord(r, meter);
  // Reading twice runs the path that fills part objects which already exist; the checks below look
  // at the result of the second read.
  DOZERUZMeterFromRecord(r, meter);
  const DOZERUZMeterBaseInfo& b = *meter.baseInfo;
  CheckTextBack(r.baseInfo.title, b.title);
  CheckTextBack(r.baseInfo.desc, b.desc);
  CheckTextBack(r.baseInfo.unit, b.unit);
  CheckValue(r.baseInfo.minValue, *b.minValue);
  CheckValue(r.baseInfo.myInitValue, *b.myInitValue);
  tagOLVIMeterBaseInfo_t back;
  DOZERUZMeterBaseInfoToRecord(meter.baseInfo.get(), back);
  KV_FUZZ_CHECK(back.scaleCnt == r.baseInfo.scaleCnt && back.dynaXAxisScaleCnt == r.baseInfo.dynaXAxisScaleCnt);
  auto copy = meter.clone();
  // This compares the pointers, not the values: a clone has to share the minValue object with its
  // source, so changing that object through one meter shows in the other.
  KV_FUZZ_CHECK(copy->baseInfo->minValue == meter.baseInfo->minValue);
}

void Unit(const tagOLVIUnitIdxInfo_t& r) {
  DOZERUZUnitIdxInfo info;
  DOZERUZUnitIdxInfoFromRecord(r, info);
  CheckTextBack(r.title, info.title);
  CheckTextBack(r.desc, info.desc);
  CheckPath(r.samplePicPath, info.samplePicFilePath);
  KV_FUZZ_CHECK(info.attr == r.attr && info.version == r.version);
}

void ItemValue(const tagOLMonitorItemValue_t& r) {
  DEZUVMonitorItemValue v;
  DEZUVMonitorItemValueFromRecord(r, v);
  CheckTextBack(r.text, v.stringValue);
  CheckValue(r.value, *v.dataValue);
  // Comparing a value with its own deep copy should give 0 for the integer kinds. An unknown kind
  // is returned as the order itself, so kind 7 gives 7 and kind -3 gives -3. Kinds 3 and 4 are run
  // without a check on the result.
  DEZUVMonitorItemValue other;
  other.deepCopyFrom(v);
  const int64_t order = v.compare(other);
  const int kind = r.value.kind;
  if (kind < 0 || kind > 4) KV_FUZZ_CHECK(order == kind);
  if (kind >= 0 && kind <= 2) KV_FUZZ_CHECK(order == 0);
}

void Item(const tagOLMonitorItem_t& r) {
  DEZUVMonitorItem item;
  DEZUVMonitorItemFromRecord(r, item);
  CheckTextBack(r.name, item.title);
  CheckTextBack(r.unit, item.unit);
}

void Partition(const tagOLMonitorItemPartitionParam_t& r) {
  DEZUVMonitorItemPartitionParam p;
  DEZUVMonitorItemPartitionParamFromRecord(r, p);
  tagOLMonitorItemPartitionParam_t back;
  DEZUVMonitorItemPartitionParamToRecord(&p, back);
  // The flags are compared as true or false because the record may hold any number: a raw 2 may
  // come back as 1.
  KV_FUZZ_CHECK((back.hasLower != 0) == (r.hasLower != 0) && (back.upperOpen != 0) == (r.upperOpen != 0));
  CheckValue(r.lower, *p.minValue);
  CheckValue(r.upper, *p.maxValue);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 1) return 0;
  // The remainder lets every byte pick a record: 7 gives a meter, as 1 does. The numbers must
  // match those the seeds are written with.
  const uint8_t pick = data[0] % 6;
  // Steps over the pick byte, so the record starts at the next one; size may now be 0, which Fill
  // turns into an all-zero record.
  ++data;
  --size;
  switch (pick) {
    case 0: Skin(Fill<tagOLVISkinInfo_t>(data, size)); break;
    case 1: Meter(Fill<tagOLVIMeterInfo_t>(data, size)); break;
    case 2: Unit(Fill<tagOLVIUnitIdxInfo_t>(data, size)); break;
    case 3: ItemValue(Fill<tagOLMonitorItemValue_t>(data, size)); break;
    case 4: Item(Fill<tagOLMonitorItem_t>(data, size)); break;
    default: Partition(Fill<tagOLMonitorItemPartitionParam_t>(data, size)); break;
  }
  return 0;
}

// Seeds: one well-formed record of each kind, written by the facade's own
// conversions where it has them.
extern "C" int KvFuzzWriteSeeds(const char* folder) {
  // Writes the pick byte and then the record's raw memory, the layout Fill copies back. Seeds
  // therefore fit only builds with the same record layout and need writing again when a record
  // changes.
  auto write = [&](const char* name, uint8_t pick, const void* record, size_t size) {
    std::ofstream out(std::string(folder) + "/" + name, std::ios::binary | std::ios::trunc);
    out.put(static_cast<char>(pick));
    out.write(static_cast<const char*>(record), static_cast<std::streamsize>(size));
    return static_cast<bool>(out);
  };
  bool ok = true;
  tagOLVISkinInfo_t skin{};
  // The title mixes one-, three- and four-byte UTF-8 characters; the last needs two char16_t
  // units, so the seed covers surrogate pairs.
  DEZUVTextToRecord(std::string("Carbon \xE4\xB8\xAD \xF0\x9F\x98\x80"), skin.idxInfo.title);
  DEZUVPathToRecord(std::string("/work/skins/carbon.png"), skin.bkFilePath);
  DEZUVPathToRecord(std::string("/work/skins/needle.png"), skin.halfCirInfo.pointer.picRenderValue.picFilePath);
  // Kind 1 is needed for the needle path above to be read, since the picture part exists only for
  // that kind.
  skin.halfCirInfo.pointer.kind = 1;
  skin.cirInfo.minStartScaleAngle = -30;
  ok &= write("skin", 0, &skin, sizeof(skin));
  DOZERUZMeterBaseInfo base;
  base.title = "Speed";
  base.unit = "km/h";
  base.maxValue = std::make_shared<DEZUVMonitorValue>();
  // The kind has to agree with the member set below it: 3 means that dValue carries the value.
  base.maxValue->mvk = 3;
  base.maxValue->dValue = 240.5;
  tagOLVIMeterInfo_t meter{};
  meter.itemId = 12;
  DOZERUZMeterBaseInfoToRecord(&base, meter.baseInfo);
  ok &= write("meter", 1, &meter, sizeof(meter));
  tagOLVIUnitIdxInfo_t unit{};
  DEZUVTextToRecord(std::string("Board"), unit.title);
  DEZUVPathToRecord(std::string("/work/units/pic.png"), unit.samplePicPath);
  unit.attr = 5;
  ok &= write("unit", 2, &unit, sizeof(unit));
  tagOLMonitorItemValue_t value{};
  DEZUVTextToRecord(std::string("ON"), value.text);
  // Kind 4 selects the point, so the two coordinates set next are the ones CheckValue compares.
  value.value.kind = 4;
  value.value.ptValue = {11, -22};
  ok &= write("item_value", 3, &value, sizeof(value));
  tagOLMonitorItem_t item{};
  DEZUVTextToRecord(std::string("Coolant"), item.name);
  ok &= write("item", 4, &item, sizeof(item));
  DEZUVMonitorItemPartitionParam param;
  tagOLMonitorItemPartitionParam_t range;
  DEZUVMonitorItemPartitionParamToRecord(&param, range);
  ok &= write("partition", 5, &range, sizeof(range));
  // Each write is attempted even after an earlier one failed, and a single failure is enough to
  // return 1.
  return ok ? 0 : 1;
}
