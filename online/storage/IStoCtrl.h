#pragma once
// Upkeep of one storage controller of the open account. "Obd2LogicStoThread"
// calls Tick of one controller per turn under the storage manager's
// controllers mutex; Pause and Resume come with the background pause. No
// virtual destructor: the owner deletes a controller through its own class.
class IStoCtrl {
public:
    virtual void Tick() = 0;    // 0
    virtual void Pause() = 0;   // 1
    virtual void Resume() = 0;  // 2

protected:
    ~IStoCtrl() = default;
};
