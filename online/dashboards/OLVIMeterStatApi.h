/*
 * Declares the flat calls for statistics of one meter, either over a range of time or for a single
 * tour. A meter is named by three uuids, those of the vehicle, the unit and the meter, in that
 * order; all three have the same type, so the compiler will not notice a swap. Range statistics
 * are started by a Begin and answered through a sink, while tour statistics are answered through
 * output pointers. For a tour, get its id or index first and then ask for the figures.
 */
#pragma once
// The flat functions of the meter statistics (slots 14 to 25 of the vehicle
// units): the range statistics wrap the caller's C record in a wrapper that
// leaves the registry after its one delivery; End removes one never delivered.
#include "online/core/api/OLIFSinkRecords.h"
#include "online/dashboards/IOLIFVIVehicleUnitMgr.h"

// count belongs to partitions. A good status does not yet mean that there are ratios; those come
// to the sink.
int OLVIVehicleUnitBeginUnitMeterProportionStat(const _taguuid_t* vehicle, const _taguuid_t* unit,
                                                const _taguuid_t* meter, int beginTime, int endTime, int count,
                                                const tagOLMonitorItemPartitionParam_t* partitions,
                                                const tagOLIFProportionStatSink_t* sink);
// Takes no arguments, so it can only mean the proportion statistic begun last; the continuous one
// has its own End.
int OLVIVehicleUnitEndUnitMeterProportionStat();
// Can run beside a proportion statistic, since the two keep separate wrapper ids.
int OLVIVehicleUnitBeginUnitMeterContinuousStat(const _taguuid_t* vehicle, const _taguuid_t* unit,
                                                const _taguuid_t* meter, int beginTime, int endTime, int timeSpan,
                                                const tagOLIFContinuousStatSink_t* sink);
int OLVIVehicleUnitEndUnitMeterContinuousStat();
int OLVIVehicleUnitGetUnitMeterTourCntInVehicle(const _taguuid_t* vehicle, const _taguuid_t* unit,
                                                const _taguuid_t* meter, int* count);
// Goes with the count above; pass the same vehicle, unit and meter to both, or the index refers to
// another list.
int OLVIVehicleUnitGetUnitMeterTourSampleAtIdxInVehicle(const _taguuid_t* vehicle, const _taguuid_t* unit,
                                                        const _taguuid_t* meter, int index,
                                                        Obd2Core::tagTourSample_t* tour);
int OLVIVehicleUnitGetUnitMeterTourSampleByTourIdInVehicle(const _taguuid_t* vehicle, const _taguuid_t* unit,
                                                           const _taguuid_t* meter, const _taguuid_t* tourId,
                                                           Obd2Core::tagTourSample_t* tour);
// The partitions are chosen per call, so the same tour can be asked again with other limits.
int OLVIVehicleUnitGetUnitMeterTourProportionStatInVehicle(const _taguuid_t* vehicle, const _taguuid_t* unit,
                                                           const _taguuid_t* meter, const _taguuid_t* tourId, int count,
                                                           const tagOLMonitorItemPartitionParam_t* partitions,
                                                           int* ratios);
int OLVIVehicleUnitGetUnitMeterTourContinuousStatInVehicle(const _taguuid_t* vehicle, const _taguuid_t* unit,
                                                           const _taguuid_t* meter, const _taguuid_t* tourId,
                                                           int timeSpan, tagOLMonitorValueSamples_t* samples);
// Pass the address of a pointer, not an array: the call sets it to the points and count to their
// number. Read neither after a failed call.
int OLVIVehicleUnitGetUnitMeterTourTrackStatGeoShapesInVehicle(const _taguuid_t* vehicle, const _taguuid_t* unit,
                                                               const _taguuid_t* meter, const _taguuid_t* tourId,
                                                               int* count, tagPoint_t** points);
// partCount is the length of the list passed in, count the length of the one returned; they need
// not be equal.
int OLVIVehicleUnitGetUnitMeterTourTrackStatWeightSectionsInVehicle(const _taguuid_t* vehicle, const _taguuid_t* unit,
                                                                    const _taguuid_t* meter, const _taguuid_t* tourId,
                                                                    int partCount,
                                                                    const tagOLMonitorItemPartitionParam_t* partitions,
                                                                    int* count, tagOLGeoWeightSection_t** sections);
// Hands back its array in the same way as the two calls above, with tagOLGeoImportantPoi_t as the
// element type.
int OLVIVehicleUnitGetUnitMeterTourTrackStatImportPoisInVehicle(const _taguuid_t* vehicle, const _taguuid_t* unit,
                                                                const _taguuid_t* meter, const _taguuid_t* tourId,
                                                                int partCount,
                                                                const tagOLMonitorItemPartitionParam_t* partitions,
                                                                int* count, tagOLGeoImportantPoi_t** points);
