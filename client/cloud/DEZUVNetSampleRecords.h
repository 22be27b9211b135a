// DEZUVNetSampleRecords.h - the core's tour and diagnosis report records and
// the cloud's sample and report models, both ways.
#pragma once

#include <memory>

#include "client/cloud/OBDInspectionReportModel.h"
#include "client/cloud/OBDSampleModel.h"
#include "online/core/net/OLCBNRecords.h"

// A new model of the tour (without its file).
std::shared_ptr<OBDSampleModel> DEZUVNetTourInfoToModel(const tagOLCBNTourInfo_t& record);
// Zeroes the record, then fills it; what the model lacks stays 0.
void DEZUVNetTourInfoFromModel(const OBDSampleModel& model, tagOLCBNTourInfo_t* record);

std::shared_ptr<OBDInspectionReportModel> DEZUVNetDiagReportToModel(const tagOLCBNDiagReport_t& record);
// Zeroes the record, then fills it; the title keeps its terminator (31 units).
void DEZUVNetDiagReportFromModel(const OBDInspectionReportModel& model, tagOLCBNDiagReport_t* record);

// Whole seconds since 1970 of a date, the fraction cut off, held to int32.
int32_t DEZUVNetSecondsOfDate(const ARDate& date);
ARDate DEZUVNetDateOfSeconds(int32_t seconds);
