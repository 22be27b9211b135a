#pragma once
// The base of every cloud request. A worker creates the request, sets its
// callback and parameters and hands it to COLNetActionMgr::AddAction; from then
// on only the request manager releases it. The back end stores the result and
// calls Finish exactly once, from any thread; the callback then runs on
// "Obd2LogicMainThread" and the request is released right after it.
//
// No data and no virtual destructor: Release destroys the object. The slot
// order below is what every back end calls.

class IOLCBNAction;

// Completion of a request: callback(param, request). The param is the creating worker.
typedef void (*OLCBNActionCallback)(void* param, IOLCBNAction* request);

class IOLCBNAction {
public:
    // Slot 0: hands the request to COLNetActionMgr::FinishAction of the controller's manager.
    virtual int Finish() = 0;
    // Slot 1: frees everything the request owns, then the request itself.
    virtual int Release() = 0;
    // Slot 2: group << 16 | (position of the operation in its sub-table + 1).
    virtual int GetType() = 0;
    // Slot 3: sends the request to the back end; nobody reads the answer.
    virtual int Request() = 0;
    // Slot 4: the stored result code, 0 until a result arrives.
    virtual int GetRet() = 0;
    // Slot 5: the request id, never 0.
    virtual unsigned GetID() = 0;
    // Slot 6.
    virtual int SetCallback(void* param, OLCBNActionCallback callback) = 0;
    // Slot 7.
    virtual OLCBNActionCallback GetCallback() = 0;
    // Slot 8.
    virtual void* GetCallbackParam() = 0;

protected:
    ~IOLCBNAction() = default;
};
