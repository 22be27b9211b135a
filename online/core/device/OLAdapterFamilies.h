#pragma once
// The maker's adapter families and the Bluetooth LE layout of its adapters.
// Families are told by the name the user bound to the vehicle, never by the
// name a peripheral advertises: these are the only literal spellings.
#include <cstdint>

// The maker's own adapter: the name equals it exactly (the only one that gets
// the maker's "ATX" commands). A maker adapter's name contains one of the
// three family words.
inline constexpr char16_t kOLAdapterNameYarx[] = u"YARX";
inline constexpr char16_t kOLAdapterNameFamily9H03[] = u"9H-03";
inline constexpr char16_t kOLAdapterNameFamilyQ02[] = u"Q-02";

// 16-bit UUIDs of the adapter's services and characteristics.
inline constexpr uint16_t kOLAdapterServiceAddress = 0x180A;  // carries the address characteristic
inline constexpr uint16_t kOLAdapterServiceData = 0x18F0;     // read from and written to
inline constexpr uint16_t kOLAdapterCharAddress = 0x2A23;
inline constexpr uint16_t kOLAdapterCharNotify = 0x2AF0;      // data from the adapter
inline constexpr uint16_t kOLAdapterCharWrite = 0x2AF1;       // data to the adapter, without response

// A reconnection is tried at most this often (and not this soon after a
// complete write, which proves the link was alive).
inline constexpr uint32_t kOLAdapterReopenSpacingMs = 6000;
