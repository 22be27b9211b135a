/*
 * Turns a simulated car's answers into framed tour files and keeps them per vehicle. Sample is
 * meant to run once per second: it opens a tour, lets AddSamples append the frames that are due,
 * and closes the tour when the engine stops, the id or list is empty, or the size limit is
 * reached. CloseTour hands the finished tour to AddFile, which alone adds to the stored files.
 * RecordWholeTour takes the same path through AddSamples and AddFile but builds its own tour, so
 * one in progress is left alone.
 */
#include "tools/adapter_sim/CSimDeviceFiles.h"

#include <algorithm>
#include <cstdio>

#include "tools/adapter_sim/CSimCar.h"

namespace adapter_sim {

namespace {
// A tour stops growing at this size; the next second starts a new one.
constexpr size_t kMaxTourBytes = 256 * 1024;
// The adapter keeps at most this many files and drops the oldest.
constexpr size_t kMaxFiles = 64;

// The answer bytes of a trouble-code request as a live read gets them.
std::vector<uint8_t> CodeAnswer(const std::vector<uint16_t>& codes, uint8_t service, int32_t isCan) {
  // The CAN form is one block: service, number of codes, then two bytes per code. The other form
  // repeats the service byte before every three codes and fills up with zeros, so four codes give
  // 14 bytes. Its loop tests at the end, so an empty list still gives one group of the service
  // byte and six zeros.
  std::vector<uint8_t> out;
  if (isCan) {
    out.push_back(service);
    out.push_back(static_cast<uint8_t>(std::min<size_t>(codes.size(), 255)));
    for (uint16_t c : codes) {
      out.push_back(static_cast<uint8_t>(c >> 8));
      out.push_back(static_cast<uint8_t>(c & 0xFF));
    }
    return out;
  }
  size_t i = 0;
  do {
    out.push_back(service);
    for (int k = 0; k < 3; ++k, ++i) {
      uint16_t c = i < codes.size() ? codes[i] : 0;
      out.push_back(static_cast<uint8_t>(c >> 8));
      out.push_back(static_cast<uint8_t>(c & 0xFF));
    }
  } while (i < codes.size());
  return out;
}
}  // namespace

const uint8_t CSimDeviceFiles::kEndMarker[4] = {0xBB, 0x03, 0x03, 0xEE};

void CSimDeviceFiles::SetVehicleId(const std::string& id) {
  // The running tour took its id when it opened, so it is filed under the old one; setting the
  // same id again does not interrupt it.
  if (id != vehicleId_) CloseTour();
  vehicleId_ = id;
}

void CSimDeviceFiles::SetList(const std::vector<tagSimRecordItem_t>& items) { list_ = items; }

void CSimDeviceFiles::AppendList(const std::vector<tagSimRecordItem_t>& items) {
  for (const auto& it : items)
    if (list_.size() < 256) list_.push_back(it);
}

void CSimDeviceFiles::AppendFrame(std::vector<uint8_t>* out, uint32_t time, uint8_t kind, uint8_t pid,
                                  const uint8_t* data, int32_t n) {
  // The length travels in one byte, so anything outside 0 to 255 adds no frame at all.
  if (n < 0 || n > 255) return;
  std::vector<uint8_t> c;
  c.push_back(0x02);
  c.push_back(static_cast<uint8_t>(time >> 24));
  c.push_back(static_cast<uint8_t>(time >> 16));
  c.push_back(static_cast<uint8_t>(time >> 8));
  c.push_back(static_cast<uint8_t>(time));
  c.push_back(kind);
  c.push_back(pid);
  c.push_back(static_cast<uint8_t>(n));
  c.insert(c.end(), data, data + n);
  // The sum is taken before stuffing and leaves out the opening 0xBB. It joins the content first,
  // so a sum of 0xEE is itself stuffed, as AA 0E.
  uint32_t sum = 0;
  for (uint8_t b : c) sum += b;
  c.push_back(static_cast<uint8_t>(sum & 0xFF));
  out->push_back(0xBB);
  for (uint8_t b : c) {
    if (b == 0xAA || b == 0xBB || b == 0xEE) {
      out->push_back(0xAA);
      out->push_back(static_cast<uint8_t>(b & 0x0F));
    } else {
      out->push_back(b);
    }
  }
  out->push_back(0xEE);
}

void CSimDeviceFiles::AddSamples(const CSimCar& car, uint32_t clockSec, int32_t isCan,
                                 SimTourFile* tour, uint32_t second) {
  if (second == 0) {
    // A tour opens with the car's stored and pending codes.
    auto s = CodeAnswer(car.Codes(0, 3), 0x43, isCan);
    AppendFrame(&tour->bytes, clockSec, 3, 0, s.data(), static_cast<int32_t>(s.size()));
    auto p = CodeAnswer(car.Codes(0, 7), 0x47, isCan);
    AppendFrame(&tour->bytes, clockSec, 7, 0, p.data(), static_cast<int32_t>(p.size()));
  }
  for (const auto& it : list_) {
    if ((it.service & 0xFF) != 1) continue;
    // The period counts from the start of the tour, not from the clock: a value of 5 samples at
    // seconds 0, 5 and 10. Second 0 divides by every period, so each service-01 entry is tried in
    // the first second.
    uint32_t period = it.value > 0 ? static_cast<uint32_t>(it.value) : 1u;
    if (second % period != 0) continue;
    // Two bytes go to the 0x41 and the PID, which leaves PidData at most 14 to fill.
    uint8_t data[16];
    data[0] = 0x41;
    data[1] = static_cast<uint8_t>(it.pid);
    int32_t n = car.PidData(0, it.pid & 0xFF, data + 2);
    if (n < 0) continue;
    AppendFrame(&tour->bytes, clockSec, 1, static_cast<uint8_t>(it.pid), data, n + 2);
  }
}

void CSimDeviceFiles::Sample(const CSimCar& car, uint32_t clockSec, int32_t isCan) {
  const bool recording = !vehicleId_.empty() && !list_.empty();
  if (!recording || !car.State().engineOn) {
    CloseTour();
    return;
  }
  if (!open_) {
    cur_ = SimTourFile();
    cur_.vehicleId = vehicleId_;
    char name[32];
    std::snprintf(name, sizeof(name), "%08X.txt", clockSec);
    cur_.name = name;
    open_ = 1;
    secondsInTour_ = 0;
  }
  AddSamples(car, clockSec, isCan, &cur_, secondsInTour_);
  secondsInTour_ += 1;
  // Checked after the second's frames are in, so a file can end somewhat above the limit. The tour
  // that follows starts at second 0 and therefore repeats the trouble codes.
  if (cur_.bytes.size() >= kMaxTourBytes) CloseTour();
}

void CSimDeviceFiles::CloseTour() {
  if (!open_) return;
  open_ = 0;
  if (!cur_.bytes.empty()) AddFile(cur_);
  cur_ = SimTourFile();
}

std::string CSimDeviceFiles::RecordWholeTour(const CSimCar& car, const std::string& vehicleId,
                                             uint32_t startClock, int32_t durationSec, int32_t isCan) {
  // The fixed phases take 5 + 10 + 10 + 5 = 30 seconds and cruising fills the rest, so a 90-second
  // tour cruises for 60.
  if (durationSec < 30) durationSec = 30;
  CSimCar c = car;
  const int32_t cruise = durationSec - 30;
  const tagSimDriveSegment_t prof[] = {{SIM_PHASE_IDLE, 5000, 0},
                                       {SIM_PHASE_ACCELERATE, 10000, 60},
                                       {SIM_PHASE_CRUISE, cruise * 1000, 60},
                                       {SIM_PHASE_BRAKE, 10000, 0},
                                       {SIM_PHASE_STOP, 5000, 0}};
  c.SetProfile(prof, 5);
  SimTourFile tour;
  tour.vehicleId = vehicleId;
  char name[32];
  std::snprintf(name, sizeof(name), "%08X.txt", startClock);
  tour.name = name;
  // AddSamples reads the member list, so a default list stands in when none is set, and the
  // caller's list is put back afterwards.
  std::vector<tagSimRecordItem_t> saved = list_;
  if (list_.empty()) list_ = {{1, 0x0D, 1}, {1, 0x0C, 1}, {1, 0x05, 5}, {1, 0x2F, 10}};
  for (int32_t s = 0; s < durationSec; ++s) {
    c.AdvanceTo(static_cast<uint64_t>(s) * 1000u);
    AddSamples(c, startClock + static_cast<uint32_t>(s), isCan, &tour, static_cast<uint32_t>(s));
  }
  list_ = saved;
  AddFile(tour);
  return tour.name;
}

std::vector<const SimTourFile*> CSimDeviceFiles::Files(const std::string& vehicleId) const {
  std::vector<const SimTourFile*> out;
  for (const auto& f : files_)
    if (f.vehicleId == vehicleId) out.push_back(&f);
  return out;
}

const SimTourFile* CSimDeviceFiles::Find(const std::string& vehicleId, const std::string& name) const {
  for (const auto& f : files_)
    if (f.vehicleId == vehicleId && f.name == name) return &f;
  return nullptr;
}

int32_t CSimDeviceFiles::Delete(const std::string& vehicleId, const std::string& name) {
  for (auto it = files_.begin(); it != files_.end(); ++it) {
    if (it->vehicleId == vehicleId && it->name == name) {
      files_.erase(it);
      return 0;
    }
  }
  return -1;
}

void CSimDeviceFiles::AddFile(const SimTourFile& file) {
  // A file of the same name replaces the old one.
  for (auto& f : files_) {
    if (f.vehicleId == file.vehicleId && f.name == file.name) {
      f = file;
      return;
    }
  }
  // Reached only for a new name, so replacing a file at the limit drops nothing, and the replaced
  // file keeps its place in the order. The limit is shared by all vehicles.
  if (files_.size() >= kMaxFiles) files_.erase(files_.begin());
  files_.push_back(file);
}

}  // namespace adapter_sim
