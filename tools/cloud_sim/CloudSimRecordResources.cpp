#include "tools/cloud_sim/CloudSimRecordResources.h"

#include "tools/cloud_sim/CCloudSimProviderStore.h"
#include "tools/cloud_sim/CCloudSimSampleStore.h"

void CloudSimInstallRecordResources(CCloudSim& sim) {
  CCloudSimSampleStore::Install(sim);
  CCloudSimProviderStore::Install(sim);
}
