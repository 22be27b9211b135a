#include "tools/cloud_sim/CloudSimResources.h"

#include "tools/cloud_sim/CCloudSim.h"
#include "tools/cloud_sim/CCloudSimAccounts.h"
#include "tools/cloud_sim/CloudSimRecordResources.h"
#include "tools/cloud_sim/CCloudSimUnits.h"

// Each cloud service's resources join here as one install function of their
// own file (samples, accounts, vehicles, providers, units).
void CloudSimInstallAllResources(CCloudSim& sim) {
  CCloudSimAccounts::Install(sim);
  CloudSimInstallRecordResources(sim);
  CloudSimInstallUnitResources(sim)->SeedExamples();
}
