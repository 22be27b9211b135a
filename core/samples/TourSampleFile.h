#pragma once
// The two stored forms of a tour: the tour-sample file (form 0, host byte
// order, containers in their file form) and the tour's buffer (form 1,
// little-endian, containers in their buffer form). Same layout:
//   u32 first version 1 (2 or more refused), u32 second version 1,
//   u32 offset of the base info (16), u32 size of the base info;
//   base info: the 104-byte tour record, the u32 sizes and the u32 offsets
//   (from the base info's start) of the ES, PS, VS and Apply containers,
//   then the containers.
#include <cstdint>

namespace Obd2Core {

class CTourSampleInfo;

constexpr int kTourFileHeadSize = 16;
constexpr int kTourBaseFixedSize = 136;

// Bytes of the form (head included); -1 when a container cannot tell.
int TourFormSize(CTourSampleInfo& info, int fileForm);
// Writes the form into room bytes: 0; -19 when room is smaller than the form
// (nothing written); -1 when a container fails.
int TourFormWrite(CTourSampleInfo& info, int fileForm, uint8_t* buffer, int room);
// Reads size bytes of the form into a new tour's data (record and four empty
// containers): 0; -20 for an unsupported version or a damaged form, with
// the containers left empty. Every read stays inside the size bytes.
int TourFormRead(const uint8_t* data, int size, int fileForm, CTourSampleInfo& info);

} // namespace Obd2Core
