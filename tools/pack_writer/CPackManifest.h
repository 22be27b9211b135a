#pragma once
// Builds "logic_pack.db" from a folder of source files kept in the repository.
// The folder's manifest "logic_pack.txt" holds one directive per line ('#'
// starts a comment, in every source text, unless it opens a colour word of
// six hex digits; source paths are relative to the manifest, names are the
// files' names inside the pack):
//   version N                    pack version
//   config SOURCE NAME           the core configuration file (copied)
//   list N SOURCE NAME           a file of list 1-6 (copied)
//   codes SOURCE NAME            the trouble-code table (list 1, beside the
//                                configuration) from its source text, see
//                                CTroubleCodeTable.h
//   defuser SOURCE NAME          default-user pack from a vehicle description
//   catalogue SOURCE NAME        vehicle-type catalogue from its description
//   skin SOURCE NAME             a skin unit pack from its description
//   board SOURCE NAME            a meter-board unit pack from its description
//   warn SOURCE NAME             a warning unit pack from its description
//   diag SOURCE NAME             a diagnosis unit pack (mode or trace unit)
// Descriptions are small texts of "key value..." lines, UTF-8:
//   vehicle: "vehicle" starts one; "fuel-grade N", "displacement L", "fuel-price P"
//   board: "title T", "dial W H", "meter ITEM" (one per meter)
//   skin: "title T", "background FILE", then "PART.FIELD VALUE" lines for
//     the fields of the five part records (see CSkinFields: cir, halfcir,
//     dyna, strip, text; an unknown field or a value out of its range fails)
//   warn: "title T", "check-second N", "warn-second-span N", then per rule
//     "rule KIND TEXT", "node all|any" and "leaf ITEM REL VALUE" (REL one of
//     > < >= <= =; the value is stored as the item's value kind asks)
//   diag: "kind mode|trace" first; "title T"; a mode unit then has
//     "start manual|connect|connect-time|loop|trouble-codes [PARAM]" and
//     "item N [SUB...]" (check items 1-7, sub-items of item 1); a trace unit
//     has "begin all|any" and "end all|any", each followed by its "leaf"
//     lines, and "record ITEM [shown]"
//   catalogue: "picture NAME FILE"; "language KIND"; then "brand F PIC NAME",
//     "group F PIC NAME", "type F PIC NAME" (F the field of the id, PIC a
//     picture's NAME or "-")
#include <string>
#include <vector>

#include "tools/pack_writer/CLogicPackWriter.h"

namespace kv_pack {

class CPackManifest {
public:
    // Reads the manifest and builds every part; scratch is a folder the core
    // may fill while units and the default account are made. 0, or -1 with
    // the reason in GetError().
    int Build(const std::string& manifestPath, const std::string& scratch, CLogicPackWriter& writer);
    const std::string& GetError() const { return m_error; }

    // The description readers, reusable by tests.
    static int BuildCatalogue(const std::string& path, std::vector<uint8_t>& out, std::string& error);

private:
    int Fail(const std::string& what);

    std::string m_error;
};

// UTF-8 to UTF-16 (invalid bytes become U+FFFD).
std::u16string Utf8ToUtf16(const std::string& text);

} // namespace kv_pack
