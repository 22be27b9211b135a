#pragma once
// A unit of online work that "Obd2LogicMainThread" steps once per turn: the
// session worker, the pack installer, the adapter workers, the data-channel
// log. Run answers 10 when there was nothing to do, else the step's result.
// Pause and Resume follow the background modes; most workers have nothing to
// pause and keep the do-nothing defaults.
class IOLWorker {
public:
    virtual ~IOLWorker() = default;
    virtual int Run() = 0;
    virtual int Pause() { return 0; }
    virtual int Resume() { return 0; }
};
