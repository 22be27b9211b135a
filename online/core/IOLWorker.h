#pragma once
// A polled task of the online logic: "Obd2LogicMainThread" calls Run once per
// turn of the worker's owner. Run answers 10 when the worker had nothing to
// do, else its own result. Pause and Resume follow the background modes; most
// workers have nothing to pause and keep the do-nothing defaults.

class IOLWorker {
public:
    virtual ~IOLWorker() = default;
    virtual int Run() = 0;
    virtual int Pause() { return 0; }
    virtual int Resume() { return 0; }
};
