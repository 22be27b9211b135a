// KSMeterBoardEditViewDelegate.h - what the board edit view tells its editor:
// a touch in select state hit no meter, and the selected meter changed.
#pragma once

class KSMeterBoardEditView;

class KSMeterBoardEditViewDelegate {
 public:
  virtual ~KSMeterBoardEditViewDelegate() = default;
  virtual void meterBoardEditViewUnSeledMeter(KSMeterBoardEditView& view) = 0;
  virtual void meterBoardEditViewMeterUpdated(KSMeterBoardEditView& view) = 0;
};
