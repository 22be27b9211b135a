/*
 * Moves a skin between its CVISkinInfo form and one flat block. When saving, FromItem copies the
 * parts and registers their picture paths in m_picMgr, and Size and Write then work from those
 * copies. When loading, Read fills the part records and collects picture references in m_refs, and
 * ToItem turns these references back into paths. ToItem therefore belongs after a Read that
 * succeeded, since FromItem leaves m_refs at zero. Order picks the byte order for both directions.
 */
#pragma once
// The base-info block of a skin's unit file (Order 0, host byte order) and
// sync buffer (Order 1, little-endian): the five part records with every
// picture path replaced by a reference into the picture table, and the table
// holding the bytes of every distinct picture once.
//   0 background reference   4 circle offset (28)   8 half-circle offset
//  12 dynamic offset   16 strip offset   20 text offset   24 table offset
//  28 circle (148/140/120 by pointer kind 0/1/other), half circle
//     (144/136/116), dynamic (84), strip (84), text (44), picture table.
// Sync buffers come from other users through the cloud: every offset, count
// and size is checked against the block's length (-1 when it does not fit),
// and pictures are restored only after the whole block proved sound.

#include <cstdint>
#include <cstring>

#include "core/dashboard/CSkinPicMgr.h"
#include "core/dashboard/CVISkinInfo.h"
#include "core/foundation/CommonTools.h"
#include "systemlib/system/systemapi.h"

namespace Obd2Core {

template <uint32_t Order>
class TVISkinInfoBDBaseInfo {
public:
    // Seven 32-bit words: one reference and six offsets. The part sizes below count one reference
    // word plus the floats and integers that Write stores: 1 + 11 + 9 words make 84, 1 + 12 + 8
    // also make 84, and 1 + 6 + 4 make 44. A field added to Write or Read has to change them too.
    static constexpr int kWordsSize = 28;
    static constexpr int kDynaSize = 84;
    static constexpr int kStripSize = 84;
    static constexpr int kTextSize = 44;

    TVISkinInfoBDBaseInfo() { Clear(); }

    // FromItem and Read both start here, so nothing of an earlier skin remains even when Read then
    // fails. The part records are wiped as raw bytes, so they have to stay plain structs without
    // constructors or owning members.
    void Clear()
    {
        std::memset(m_szBkFilePath, 0, sizeof(m_szBkFilePath));
        std::memset(&m_stCir, 0, sizeof(m_stCir));
        std::memset(&m_stHalfCir, 0, sizeof(m_stHalfCir));
        std::memset(&m_stDyna, 0, sizeof(m_stDyna));
        std::memset(&m_stStrip, 0, sizeof(m_stStrip));
        std::memset(&m_stText, 0, sizeof(m_stText));
        std::memset(m_refs, 0, sizeof(m_refs));
        m_picMgr.Clear();
    }

    // Bytes of a stored pointer including its kind word: 4 + 4 floats + 3 integers = 32 for kind
    // 0, six words = 24 for kind 1, and the kind word alone otherwise. The literals 0 and 1 must
    // agree with the VI_POINTER constants tested in WritePointer and ReadPointer, or the offsets
    // would not match the bytes.
    static int PointerSize(int32_t kind) { return kind == 0 ? 32 : kind == 1 ? 24 : 4; }
    // 116 is the circle's fixed front: reference, two angles, 17 floats and 9 integers, 29 words.
    // The result depends on the kind now in m_stCir, so Read has to set the kind before it asks.
    int CirSize() const { return 116 + PointerSize(m_stCir.pointer.kind); }
    int HalfCirSize() const { return 112 + PointerSize(m_stHalfCir.pointer.kind); }

    // Equals the value Write returns, so a buffer of this size holds the whole block. It depends
    // on both pointer kinds and on the picture table, so it is meaningful only once the item has
    // been taken in.
    int Size() const
    {
        return kWordsSize + CirSize() + HalfCirSize() + kDynaSize + kStripSize + kTextSize + m_picMgr.Size();
    }

    int FromItem(const char*, const CVISkinInfo& info)
    {
        Clear();
        std::memcpy(m_szBkFilePath, info.m_szBkFilePath, sizeof(m_szBkFilePath));
        // The paths are fixed arrays of 512 bytes. Forcing the last byte to zero keeps a full
        // array from being read past its end when it is used as a string.
        m_szBkFilePath[511] = 0;
        m_stCir = info.m_stCir;
        m_stHalfCir = info.m_stHalfCir;
        m_stDyna = info.m_stDyna;
        m_stStrip = info.m_stStrip;
        m_stText = info.m_stText;
        m_stCir.bkFilePath[511] = 0;
        m_stCir.pointer.pic.picFilePath[511] = 0;
        m_stHalfCir.bkFilePath[511] = 0;
        m_stHalfCir.pointer.pic.picFilePath[511] = 0;
        m_stDyna.bkFilePath[511] = 0;
        m_stStrip.bkFilePath[511] = 0;
        m_stText.bkFilePath[511] = 0;
        // Paths are registered from the terminated copies, the same strings Write later hands to
        // GetRef. A path field added to a part must be registered here as well, or Write would ask
        // for a reference to an unregistered picture.
        m_picMgr.AddPath(m_szBkFilePath);
        m_picMgr.AddPath(m_stCir.bkFilePath);
        // The picture path has a meaning only for a picture pointer; for another kind nothing is
        // registered, and WritePointer asks for no reference either.
        if (m_stCir.pointer.kind == VI_POINTER_PIC_RENDER) {
            m_picMgr.AddPath(m_stCir.pointer.pic.picFilePath);
        }
        m_picMgr.AddPath(m_stHalfCir.bkFilePath);
        if (m_stHalfCir.pointer.kind == VI_POINTER_PIC_RENDER) {
            m_picMgr.AddPath(m_stHalfCir.pointer.pic.picFilePath);
        }
        m_picMgr.AddPath(m_stDyna.bkFilePath);
        m_picMgr.AddPath(m_stStrip.bkFilePath);
        m_picMgr.AddPath(m_stText.bkFilePath);
        return 0;
    }

    void BuildCompileInfo() { m_picMgr.BuildCompileInfo(); }

    // Lays the parts out back to back. With a kind 0 circle and a kind 1 half circle the offsets
    // are 28, 28 + 148 = 176, 176 + 136 = 312, 396, 480 and 524 for the table. The buffer must
    // hold Size() bytes, as nothing here checks its length.
    int Write(const char*, uint8_t* buf)
    {
        const int32_t f = GetByteOrderFlag(Order);
        const int32_t cir = kWordsSize;
        const int32_t half = cir + CirSize();
        const int32_t dyna = half + HalfCirSize();
        const int32_t strip = dyna + kDynaSize;
        const int32_t text = strip + kStripSize;
        const int32_t table = text + kTextSize;
        SysBufWriteI32(f, m_picMgr.GetRef(m_szBkFilePath), buf);
        const int32_t offsets[6] = {cir, half, dyna, strip, text, table};
        for (int i = 0; i < 6; ++i) {
            SysBufWriteI32(f, offsets[i], buf + 4 + 4 * i);
        }
        uint8_t* p = buf + cir;
        SysBufWriteI32(f, m_picMgr.GetRef(m_stCir.bkFilePath), p);
        SysBufWriteI32(f, m_stCir.minStartScaleAngle, p + 4);
        SysBufWriteI32(f, m_stCir.maxEndScaleAngle, p + 8);
        // Takes ratioSclaeFrame as the start of 17 consecutive floats, and the next line does the
        // same with 9 integers. The struct members must stay adjacent and in this order, because
        // their declaration order is the stored order.
        WriteFloats(f, &m_stCir.ratioSclaeFrame, 17, p + 12);
        WriteInts(f, &m_stCir.clrLScaleLine, 9, p + 80);
        WritePointer(f, m_stCir.pointer, p + 116);

        p = buf + half;
        SysBufWriteI32(f, m_picMgr.GetRef(m_stHalfCir.bkFilePath), p);
        WriteFloats(f, &m_stHalfCir.ratioSclaeFrame, 17, p + 4);
        WriteInts(f, &m_stHalfCir.clrLScaleLine, 10, p + 72);
        WritePointer(f, m_stHalfCir.pointer, p + 112);

        p = buf + dyna;
        SysBufWriteI32(f, m_picMgr.GetRef(m_stDyna.bkFilePath), p);
        WriteFloats(f, &m_stDyna.ratioSclaeFrame, 11, p + 4);
        WriteInts(f, &m_stDyna.clrMainAxis, 9, p + 48);

        p = buf + strip;
        SysBufWriteI32(f, m_picMgr.GetRef(m_stStrip.bkFilePath), p);
        WriteFloats(f, &m_stStrip.ratioSclaeFrame, 12, p + 4);
        WriteInts(f, &m_stStrip.clrMainAxis, 8, p + 52);

        p = buf + text;
        SysBufWriteI32(f, m_picMgr.GetRef(m_stText.bkFilePath), p);
        WriteFloats(f, &m_stText.ratioSclaeFrame, 6, p + 4);
        WriteInts(f, &m_stText.clrTitleFont, 4, p + 28);

        // The table goes last because its length varies with the pictures, so the parts before it
        // keep offsets that follow from the pointer kinds alone.
        m_picMgr.Write(f, buf + table);
        return table + m_picMgr.Size();
    }

    // Finds the parts through the stored offsets and does not assume Write's back-to-back layout.
    // After -1 some records may already be filled, so the object must not be passed on to ToItem.
    int Read(const char* base, const uint8_t* buf, int len)
    {
        Clear();
        if (buf == nullptr || len < kWordsSize) {
            return -1;
        }
        const int32_t f = GetByteOrderFlag(Order);
        const int64_t size = len;
        int64_t off[6];
        for (int i = 0; i < 6; ++i) {
            // Read as unsigned into 64 bits, so an offset cannot turn negative and adding a part
            // size cannot wrap. A stored 0xFFFFFFFF becomes 4294967295, and adding 120 to it still
            // exceeds the length of the block.
            off[i] = SysBufReadU32(buf + 4 + 4 * i, f);
        }
        m_refs[kRefBk] = SysBufReadI32(buf, f);

        // Circle: the pointer kind decides the part's size.
        if (off[0] + 120 > size) {
            return -1;
        }
        const uint8_t* p = buf + off[0];
        // The kind word ends at 116 + 4 = 120, the smallest circle, which is why 120 bytes were
        // enough to check before this read.
        m_stCir.pointer.kind = SysBufReadI32(p + 116, f);
        // Second check with the real size now that the kind is known: a kind 0 circle needs 148
        // bytes, so one that starts 130 bytes before the end passes the first test and fails here.
        if (off[0] + CirSize() > size) {
            return -1;
        }
        m_refs[kRefCirBk] = SysBufReadI32(p, f);
        m_stCir.minStartScaleAngle = SysBufReadI32(p + 4, f);
        m_stCir.maxEndScaleAngle = SysBufReadI32(p + 8, f);
        ReadFloats(f, p + 12, &m_stCir.ratioSclaeFrame, 17);
        ReadInts(f, p + 80, &m_stCir.clrLScaleLine, 9);
        m_refs[kRefCirPtr] = ReadPointer(f, p + 116, m_stCir.pointer);

        if (off[1] + 116 > size) {
            return -1;
        }
        p = buf + off[1];
        // Same two steps as for the circle, with the kind word 4 bytes earlier because the half
        // circle has no angles but one more integer.
        m_stHalfCir.pointer.kind = SysBufReadI32(p + 112, f);
        if (off[1] + HalfCirSize() > size) {
            return -1;
        }
        m_refs[kRefHalfBk] = SysBufReadI32(p, f);
        ReadFloats(f, p + 4, &m_stHalfCir.ratioSclaeFrame, 17);
        ReadInts(f, p + 72, &m_stHalfCir.clrLScaleLine, 10);
        m_refs[kRefHalfPtr] = ReadPointer(f, p + 112, m_stHalfCir.pointer);

        // These three parts have fixed sizes, so a single test before the first read covers them.
        if (off[2] + kDynaSize > size || off[3] + kStripSize > size || off[4] + kTextSize > size) {
            return -1;
        }
        p = buf + off[2];
        m_refs[kRefDyna] = SysBufReadI32(p, f);
        ReadFloats(f, p + 4, &m_stDyna.ratioSclaeFrame, 11);
        ReadInts(f, p + 48, &m_stDyna.clrMainAxis, 9);
        p = buf + off[3];
        m_refs[kRefStrip] = SysBufReadI32(p, f);
        ReadFloats(f, p + 4, &m_stStrip.ratioSclaeFrame, 12);
        ReadInts(f, p + 52, &m_stStrip.clrMainAxis, 8);
        p = buf + off[4];
        m_refs[kRefText] = SysBufReadI32(p, f);
        ReadFloats(f, p + 4, &m_stText.ratioSclaeFrame, 6);
        ReadInts(f, p + 28, &m_stText.clrTitleFont, 4);

        // An offset equal to the block's length passes the first test and leaves the table zero
        // bytes. Testing the offset first keeps the remaining length from going negative.
        if (off[5] > size || m_picMgr.Read(f, buf + off[5], size - off[5]) < 0) {
            return -1;
        }
        // Only a sound block leaves files behind.
        m_picMgr.Restore(base != nullptr ? base : "");
        // Reports the whole length as used, not the end of the table.
        return len;
    }

    int ToItem(const char*, CVISkinInfo& info)
    {
        m_picMgr.BuildPicFilePath(m_refs[kRefBk], info.m_szBkFilePath);
        // The struct copy comes before the path is built because it overwrites the path fields
        // too; the other way round, the empty path left by Clear would replace the built one.
        info.m_stCir = m_stCir;
        m_picMgr.BuildPicFilePath(m_refs[kRefCirBk], info.m_stCir.bkFilePath);
        if (m_stCir.pointer.kind == VI_POINTER_PIC_RENDER) {
            m_picMgr.BuildPicFilePath(m_refs[kRefCirPtr], info.m_stCir.pointer.pic.picFilePath);
        }
        info.m_stHalfCir = m_stHalfCir;
        m_picMgr.BuildPicFilePath(m_refs[kRefHalfBk], info.m_stHalfCir.bkFilePath);
        if (m_stHalfCir.pointer.kind == VI_POINTER_PIC_RENDER) {
            m_picMgr.BuildPicFilePath(m_refs[kRefHalfPtr], info.m_stHalfCir.pointer.pic.picFilePath);
        }
        info.m_stDyna = m_stDyna;
        m_picMgr.BuildPicFilePath(m_refs[kRefDyna], info.m_stDyna.bkFilePath);
        info.m_stStrip = m_stStrip;
        m_picMgr.BuildPicFilePath(m_refs[kRefStrip], info.m_stStrip.bkFilePath);
        info.m_stText = m_stText;
        m_picMgr.BuildPicFilePath(m_refs[kRefText], info.m_stText.bkFilePath);
        return 0;
    }

    const CSkinPicMgr& GetPicMgr() const { return m_picMgr; }

private:
    // Slots of m_refs. Read fills them and ToItem looks them up, so both must use the same slot
    // for a picture.
    enum { kRefBk, kRefCirBk, kRefCirPtr, kRefHalfBk, kRefHalfPtr, kRefDyna, kRefStrip, kRefText, kRefCount };

    static void WriteFloats(int32_t f, const float* v, int n, uint8_t* p)
    {
        for (int i = 0; i < n; ++i) {
            SysBufWriteFloat(f, v[i], p + 4 * i);
        }
    }
    static void WriteInts(int32_t f, const int32_t* v, int n, uint8_t* p)
    {
        for (int i = 0; i < n; ++i) {
            SysBufWriteI32(f, v[i], p + 4 * i);
        }
    }
    static void ReadFloats(int32_t f, const uint8_t* p, float* v, int n)
    {
        for (int i = 0; i < n; ++i) {
            v[i] = SysBufReadFloat(p + 4 * i, f);
        }
    }
    static void ReadInts(int32_t f, const uint8_t* p, int32_t* v, int n)
    {
        for (int i = 0; i < n; ++i) {
            v[i] = SysBufReadI32(p + 4 * i, f);
        }
    }

    // A kind that is neither of the two stores only its kind word, which matches the 4 bytes
    // PointerSize gives it.
    void WritePointer(int32_t f, const tagVIMeterPointer_t& ptr, uint8_t* p) const
    {
        SysBufWriteI32(f, ptr.kind, p);
        if (ptr.kind == VI_POINTER_SELF_RENDER) {
            WriteFloats(f, &ptr.self.radiusRatioPointerCircleJD, 4, p + 4);
            WriteInts(f, &ptr.self.clrPointerCircleJD, 3, p + 20);
        } else if (ptr.kind == VI_POINTER_PIC_RENDER) {
            SysBufWriteI32(f, m_picMgr.GetRef(ptr.pic.picFilePath), p + 4);
            SysBufWriteI32(f, ptr.pic.centerX, p + 8);
            SysBufWriteI32(f, ptr.pic.centerY, p + 12);
            SysBufWriteFloat(f, ptr.pic.lengthRatio, p + 16);
            SysBufWriteFloat(f, ptr.pic.widthRatio, p + 20);
        }
    }

    // The pointer's fields; the kind was read already. Returns the picture
    // reference of a picture pointer, else 0.
    static int32_t ReadPointer(int32_t f, const uint8_t* p, tagVIMeterPointer_t& ptr)
    {
        // Kept aside because the memset would wipe it. Clearing the rest means fields that the
        // kind does not use read as zero.
        const int32_t kind = ptr.kind;
        std::memset(&ptr, 0, sizeof(ptr));
        ptr.kind = kind;
        if (kind == VI_POINTER_SELF_RENDER) {
            ReadFloats(f, p + 4, &ptr.self.radiusRatioPointerCircleJD, 4);
            ReadInts(f, p + 20, &ptr.self.clrPointerCircleJD, 3);
        } else if (kind == VI_POINTER_PIC_RENDER) {
            ptr.pic.centerX = SysBufReadI32(p + 8, f);
            ptr.pic.centerY = SysBufReadI32(p + 12, f);
            ptr.pic.lengthRatio = SysBufReadFloat(p + 16, f);
            ptr.pic.widthRatio = SysBufReadFloat(p + 20, f);
            return SysBufReadI32(p + 4, f);
        }
        return 0;
    }

    char m_szBkFilePath[512];
    tabVISkinCir_t m_stCir;
    tabVISkinHalfCir_t m_stHalfCir;
    tabVISkinDyna_t m_stDyna;
    tabVISkinStrip_t m_stStrip;
    tabVISkinText_t m_stText;
    int32_t m_refs[kRefCount];
    CSkinPicMgr m_picMgr;
};

} // namespace Obd2Core
