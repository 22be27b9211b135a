// The value table's mark of a PID the car did not answer: every PID the
// reader reads can carry it, one PID's mark never reads as another's, a value
// that comes drops it, and no mark changes what an unaware reader of the
// integer fields sees.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>

#include "core/foundation/CommonTools.h"
#include "core/link/CVDAPidReader.h"
#include "core/link/VSDAAnswer.h"

using namespace Obd2Core;

namespace {

bool ReadPid(int pid) { return pid >= 0x01 && pid <= 0x4E && pid != 0x20 && pid != 0x40; }

// A table where every PID holds something that is not a mark.
tagVSDAValues_t Filled()
{
    tagVSDAValues_t v;
    std::memset(&v, 0, sizeof(v));
    std::memset(v.ucSupport01_20, 0xFF, 4);
    std::memset(v.ucSupport21_40, 0xFF, 4);
    v.ucSupport41_60[0] = 0xFF;
    v.ucSupport41_60[1] = 0xFC;  // 41-4E, as the driver leaves it
    v.ucPid01[0] = 0x83;
    v.ucPid01[1] = 0x07;
    v.ucPid41[1] = 0x07;
    v.usPid02 = 0x0133;
    v.ucPid03[0] = 2;
    v.ucPid12 = 0xFF;  // a code without a meaning is still an answer
    v.ucPid0D = 255;
    return v;
}

} // namespace

TEST(VSDAAnswer, EveryReadPidCanBeMarkedAloneAndAValueDropsTheMark)
{
    for (int pid = 0x01; pid <= 0x4E; ++pid) {
        if (!ReadPid(pid) || pid == 0x13 || pid == 0x1D || pid == 0x42) continue;  // read at start / never fails
        SCOPED_TRACE(pid);
        tagVSDAValues_t v = Filled();
        for (int other = 0x01; other <= 0x4E; ++other) ASSERT_EQ(VSDAHasAnswer(v, other), 1) << other;
        VSDASetNoAnswer(v, pid);
        EXPECT_EQ(VSDAHasAnswer(v, pid), 0);
        for (int other = 0x01; other <= 0x4E; ++other) {
            if (other != pid) {
                EXPECT_EQ(VSDAHasAnswer(v, other), 1) << "the mark of " << pid << " reads as " << other;
            }
        }
        // The support of every PID the system reads stays as announced.
        const tagVSDAValues_t before = Filled();
        for (int p = 0x01; p <= 0x4E; ++p) {
            EXPECT_EQ(IsPidSupportInSample(&v, p), IsPidSupportInSample(&before, p)) << p;
        }
        // A value that comes (here a zeroed element) drops the mark.
        uint8_t element[256] = {};
        CVDAPidReader::StoreElement(v, pid, element);
        EXPECT_EQ(VSDAHasAnswer(v, pid), 1);
    }
}

TEST(VSDAAnswer, IntegerFieldsStayZeroAndFloatsAreNaN)
{
    tagVSDAValues_t v;
    std::memset(&v, 0, sizeof(v));
    for (int pid : {0x0B, 0x0C, 0x0D, 0x0F}) VSDASetNoAnswer(v, pid);  // the fuel sums read these
    EXPECT_EQ(v.ucPid0B, 0);
    EXPECT_EQ(v.usPid0C, 0);
    EXPECT_EQ(v.ucPid0D, 0);
    EXPECT_EQ(v.sPid0F, 0);
    VSDASetNoAnswer(v, 0x34);
    EXPECT_TRUE(std::isnan(v.stPid34_3B[0].fRatio));
    EXPECT_TRUE(std::isnan(v.stPid34_3B[0].dCurrent));
    // The second trim of a one-byte answer is NaN, the first is not: answered.
    v.stPid06_09[0].fValue1 = 0.0f;
    v.stPid06_09[0].fValue2 = std::nanf("");
    EXPECT_EQ(VSDAHasAnswer(v, 0x06), 1);
    // A table of a record kept before the marks reads as answered.
    tagVSDAValues_t old;
    std::memset(&old, 0, sizeof(old));
    for (int pid = 0x01; pid <= 0x4E; ++pid) EXPECT_EQ(VSDAHasAnswer(old, pid), 1) << pid;
}
