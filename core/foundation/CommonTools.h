#pragma once
// Stateless tools shared by the vehicle link, the dashboard, diagnosis,
// warning and sample engines: supported-PID bitmaps, fixed-precision number
// texts, the fuel-consumption method and formulas, distances, and the byte-order
// flag of the record store. Any thread.

#include <cstdint>

#include "core/foundation/MonitorValue.h"

struct tagVSDAValues_t;

namespace Obd2Core {

// Byte-order argument of a record template -> flag of the typed readers and
// writers: 1 gives 0 (little-endian), 0 gives the host's order, any other
// value gives 1 (big-endian).
int32_t GetByteOrderFlag(uint32_t order);

// PID support bitmaps: PID p (1-255) is bit 7 - ((p - 1) % 8) of byte
// (p - 1) / 8, the layout of the OBD-II supported-PID answers. Callers use
// 32-byte bitmaps. Every function answers -4 for a null bitmap.
int SetPidSupportBit(uint8_t* bitmap, int pid);          // 0; -4 pid not 1-254
int ClearPidSupportBit(uint8_t* bitmap, int pid);        // 0; -4 pid not 1-254
int IsPidSupportBit(const uint8_t* bitmap, int pid);     // 1 set (pid 1-254), else 0
int CountPidSupportBits(const uint8_t* bitmap, int n);   // set bits among the first n
// PID of the k-th set bit (k from 0), scanning PIDs 1-255: 0 found; -1 fewer
// than k + 1 bits set (pid untouched); -4 null output.
int GetPidSupportBitByIdx(int k, const uint8_t* bitmap, int* pid);
// ORs n bytes of src into dst (nothing for n <= 0). 0, -4 null.
int MergePidSupportBits(const uint8_t* src, uint8_t* dst, int n);
// The value table's support words (PIDs 0x00, 0x20, 0x40 answers) form a
// 12-byte bitmap of PIDs 1-96; PIDs above 96 are never set.
int IsPidSupportInSample(const tagVSDAValues_t* values, int pid);
int SetPidSupportInSample(tagVSDAValues_t* values, int pid);

// Number texts into a caller buffer of 256 UTF-16 units. 0, -4 null buffer.
int FormatIntText(int value, char16_t* out);
int FormatFloatText0(float value, char16_t* out);
int FormatFloatText1(float value, char16_t* out);
int FormatFloatText2(float value, char16_t* out);
int FormatFloatText3(float value, char16_t* out);
int FormatDoubleText0(double value, char16_t* out);
int FormatDoubleText1(double value, char16_t* out);
int FormatDoubleText2(double value, char16_t* out);
int FormatDoubleText3(double value, char16_t* out);
int FormatDoubleText4(double value, char16_t* out);

// Fuel-consumption method from a supported-PID bitmap (only PIDs 0x09-0x10
// are looked at): 1 air flow (0x0D and 0x10), 2 manifold pressure (0x0D, 0x0B,
// 0x0C, 0x0F), else 0 (also for null).
int GetFuelCalcMethod(const uint8_t* bitmap);
// Adds the method's PIDs to a request bitmap.
void AddFuelCalcPids(const uint8_t* support, uint8_t* request);

// Litres per hour when standing (speed 0), litres per 100 km when moving;
// speeds of 1-12 km/h count as 12; capped at 99.99.
float CalcFuelConsumptionMaf(int fuelGrade, uint32_t speedKmh, float unused, float airFlowGs);
float CalcFuelConsumptionMap(int fuelGrade, uint32_t speedKmh, int intakeAirC, uint32_t engineRpm,
                             uint32_t manifoldKPa, float displacement);
// Centimetres covered between two speed samples (speed changing evenly), as a
// whole number. The time difference is taken unsigned, so a wrapped tick is
// still measured correctly.
double CalcDistanceBySpeed(int speed1Kmh, int speed2Kmh, uint32_t time1Ms, uint32_t time2Ms);

// Great-circle distance in metres of two points given in degrees.
double CalcGeoDistance(double lon1, double lat1, double lon2, double lat2);
// Distance in metres of two points in 1e-5 degrees.
double CalcPointDistance(const tagPoint_t& a, const tagPoint_t& b);
// rect: left (smallest x), top (largest y), right (largest x), bottom
// (smallest y). 1 when the point is inside or on an edge, else 0.
int IsPointInRect(const tagPoint_t& point, const int32_t rect[4]);

} // namespace Obd2Core
