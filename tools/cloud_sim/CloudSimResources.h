// CloudSimResources.h - adds every resource group of the simulated service.
#pragma once

class CCloudSim;

void CloudSimInstallAllResources(CCloudSim& sim);
