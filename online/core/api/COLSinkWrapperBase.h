#pragma once
// Second base of every callback wrapper: its id, from one process-wide
// counter that starts at 1 (separate from the cloud request ids). Wrappers
// are constructed on the user interface's thread only.
class COLSinkWrapperBase {
public:
    COLSinkWrapperBase();
    virtual ~COLSinkWrapperBase() = default;
    COLSinkWrapperBase(const COLSinkWrapperBase&) = delete;
    COLSinkWrapperBase& operator=(const COLSinkWrapperBase&) = delete;

    unsigned GetWrapperID() const { return m_nWrapperId; }

    // The id the next wrapper will get; tests start the count again.
    static void ResetWrapperIDs();

private:
    unsigned m_nWrapperId;
};
