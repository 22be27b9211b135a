// CSimDeviceFiles.h - what the maker's adapter keeps by itself: the vehicle
// id, the recording list of PIDs, and the tour files it records while the car
// runs, which the phone lists, downloads and deletes with "ATX" commands.
//
// A tour file is a sequence of frames: 0xBB, the stuffed content, 0xEE. The
// content is the frame type 0x02, the adapter's clock (4 bytes, big-endian),
// the service of the recorded request, the PID, the number n of data bytes,
// the n answer bytes as a live read gets them, and the low byte of the sum of
// the content so far. Inside a frame 0xAA, 0xBB and 0xEE travel as 0xAA
// followed by 0x0A, 0x0B or 0x0E. A download ends with BB 03 03 EE.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace adapter_sim {

class CSimCar;

// One entry of the recording list: service, PID and the entry's value, which
// this adapter takes as the sampling period in seconds (0 counts as 1).
struct tagSimRecordItem_t {
  int32_t service;
  int32_t pid;
  int32_t value;
};

// One stored tour (a container, not a plain record).
struct SimTourFile {
  std::string vehicleId;
  std::string name;            // "%08X.txt" of the clock at the tour's start
  std::vector<uint8_t> bytes;  // the frames, without the end marker
};

class CSimDeviceFiles {
 public:
  CSimDeviceFiles() = default;

  void SetVehicleId(const std::string& id);
  const std::string& VehicleId() const { return vehicleId_; }
  void SetList(const std::vector<tagSimRecordItem_t>& items);  // "ATX04"
  void AppendList(const std::vector<tagSimRecordItem_t>& items);  // "ATX07"
  const std::vector<tagSimRecordItem_t>& List() const { return list_; }

  // One second of driving: opens a tour when the engine runs, adds the due
  // samples, closes the tour when the engine stops. Records only while a
  // vehicle id and a recording list are set.
  void Sample(const CSimCar& car, uint32_t clockSec, int32_t isCan);
  // Closes a tour in progress (it becomes a file when it holds any frame).
  void CloseTour();
  int32_t IsRecording() const { return open_; }

  // Drives a copy of the car through a whole tour of the given length and
  // stores it for the vehicle; returns the file name.
  std::string RecordWholeTour(const CSimCar& car, const std::string& vehicleId, uint32_t startClock,
                              int32_t durationSec, int32_t isCan);

  // Pointers stay valid until the next change of the stored files.
  std::vector<const SimTourFile*> Files(const std::string& vehicleId) const;
  const SimTourFile* Find(const std::string& vehicleId, const std::string& name) const;
  int32_t Delete(const std::string& vehicleId, const std::string& name);  // 0 or -1
  void AddFile(const SimTourFile& file);
  int32_t FileCount() const { return static_cast<int32_t>(files_.size()); }

  // Frame coding, shared with the tests.
  static void AppendFrame(std::vector<uint8_t>* out, uint32_t time, uint8_t kind, uint8_t pid,
                          const uint8_t* data, int32_t n);
  static const uint8_t kEndMarker[4];

 private:
  void AddSamples(const CSimCar& car, uint32_t clockSec, int32_t isCan, SimTourFile* tour,
                  uint32_t second);

  std::string vehicleId_;
  std::vector<tagSimRecordItem_t> list_;
  std::vector<SimTourFile> files_;
  SimTourFile cur_;
  int32_t open_ = 0;
  uint32_t secondsInTour_ = 0;
};

}  // namespace adapter_sim
