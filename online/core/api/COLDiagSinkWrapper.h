/*
 * Forwards the diagnosis callbacks to plain C functions, passing the record's context first to
 * each. The begin and step calls leave the wrapper in place; the finishing call has the registry
 * remove it by its id.
 */
#pragma once
// IOLIFDiagSink over its C record; it leaves the registry after
// OnCheckUnitFinished.
#include "online/core/IOLIFDiagSink.h"
#include "online/core/api/COLSinkWrapperBase.h"
#include "online/core/api/COLSinkWrapperMgr.h"
#include "online/core/api/OLIFSinkRecords.h"
#include "online/core/api/OLSinkCall.h"

class COLDiagSinkWrapper final : public IOLIFDiagSink, public COLSinkWrapperBase {
public:
    // The record is copied by value, so the caller's struct need not outlive this call, but the
    // pointer must not be null.
    explicit COLDiagSinkWrapper(const tagOLIFDiagSink_t* record) : m_record(*record) {}

    void OnCheckModeUnitBegin(const char16_t* stage) override
    {
        OLSinkCall(m_record.context, m_record.OnCheckModeUnitBegin, stage);
    }
    void OnCheckModeUnitStep(const char16_t* stage, int percent) override
    {
        OLSinkCall(m_record.context, m_record.OnCheckModeUnitStep, stage, percent);
    }
    void OnCheckTraceUnitBegin() override { OLSinkCall(m_record.context, m_record.OnCheckTraceUnitBegin); }
    void OnCheckTraceUnitStep() override { OLSinkCall(m_record.context, m_record.OnCheckTraceUnitStep); }
    // Deletes this wrapper: nothing may touch it afterwards.
    void OnCheckUnitFinished(int result, const _taguuid_t* reportId) override
    {
        // The callback has to run before the removal, since it is read from m_record, which goes
        // with the wrapper.
        OLSinkCall(m_record.context, m_record.OnCheckUnitFinished, result, reportId);
        OLRemoveSinkWrapper(GetWrapperID());
    }

private:
    tagOLIFDiagSink_t m_record;
};
