#include "tools/cloud_sim/CloudSimRecordResources.h"

#include "tools/cloud_sim/CCloudSimProviderStore.h"
#include "tools/cloud_sim/CCloudSimSampleStore.h"

// As the service: a vehicle's records only for a logged-on owner.
void CloudSimInstallRecordResources(CCloudSim& sim) {
  CCloudSimSampleStore::Install(sim)->SetRequireSession(true);
  CCloudSimProviderStore::Install(sim)->SetRequireSession(true);
}
