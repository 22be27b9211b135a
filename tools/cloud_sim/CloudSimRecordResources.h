// CloudSimRecordResources.h - the resources of the vehicle's records in the
// simulated service: samples, statistics and diagnosis reports, and the
// service providers with their bulletins, appointments and rescue requests.
#pragma once

class CCloudSim;

void CloudSimInstallRecordResources(CCloudSim& sim);
