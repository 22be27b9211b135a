// ARModelInstances.cpp - the one place the models' conversions are compiled.
// Every model header declares its ARModel<> instance extern, so the units that
// use a model share this code instead of each instantiating the JSON and
// archive visitors of every model they touch.

#include "client/cloud/ARJSONHelper.h"
#include "client/cloud/OBDAppointmentInfo.h"
#include "client/cloud/OBDAppointmentModel.h"
#include "client/cloud/OBDBaseUnitModel.h"
#include "client/cloud/OBDDateRangeModel.h"
#include "client/cloud/OBDInspectionReportModel.h"
#include "client/cloud/OBDLocationExModel.h"
#include "client/cloud/OBDLocationModel.h"
#include "client/cloud/OBDLogonResultModel.h"
#include "client/cloud/OBDMyUnitModel.h"
#include "client/cloud/OBDOwnerModel.h"
#include "client/cloud/OBDOwnerScoreModel.h"
#include "client/cloud/OBDOwnerScoreWithTextModel.h"
#include "client/cloud/OBDOwnerSignupModel.h"
#include "client/cloud/OBDOwnerSimpleModel.h"
#include "client/cloud/OBDOwnerSyncModel.h"
#include "client/cloud/OBDRescueRequestInfo.h"
#include "client/cloud/OBDRescueRequestModel.h"
#include "client/cloud/OBDSPHotlineModel.h"
#include "client/cloud/OBDSPModel.h"
#include "client/cloud/OBDSPProclamationModel.h"
#include "client/cloud/OBDSPWaiterModel.h"
#include "client/cloud/OBDSampleModel.h"
#include "client/cloud/OBDScoreBonusModel.h"
#include "client/cloud/OBDScoreModel.h"
#include "client/cloud/OBDSkinModel.h"
#include "client/cloud/OBDUnitModel.h"
#include "client/cloud/OBDVehicleDeviceBindingModel.h"
#include "client/cloud/OBDVehicleDeviceBindingRequestModel.h"
#include "client/cloud/OBDVehicleDynamicModel.h"
#include "client/cloud/OBDVehicleFundamentalModel.h"
#include "client/cloud/OBDVehicleMaintenanceModel.h"
#include "client/cloud/OBDVehicleModel.h"
#include "client/cloud/OBDVehicleScoreModel.h"
#include "client/cloud/OBDVehicleTravelModel.h"

// An explicit instantiation compiles the ARModel members for its model even when nothing calls
// them, so a property type that a visitor cannot handle stops the build here. Since the model
// headers declare these instances extern, a new model needs its include above and its own line
// here, or its conversions are normally left undefined at link time.
template class ARModel<OBDAppointmentInfo, OBDAppointmentModel>;
// With one argument the base defaults to ARJSONObject, and ClassInfo sets no base class. The
// arguments must be the same pair as in the model's own declaration: ARModel with another base is
// a separate type, and instantiating it would not supply the members the extern declaration
// promises.
template class ARModel<OBDAppointmentModel>;
template class ARModel<OBDBaseUnitModel>;
template class ARModel<OBDDateRangeModel>;
template class ARModel<OBDInspectionReportModel>;
template class ARModel<OBDLocationExModel, OBDLocationModel>;
template class ARModel<OBDLocationModel>;
template class ARModel<OBDLogonResultModel>;
template class ARModel<OBDMyUnitModel, OBDBaseUnitModel>;
template class ARModel<OBDOwnerModel, OBDOwnerSimpleModel>;
template class ARModel<OBDOwnerScoreModel, OBDScoreModel>;
// This is the top of a three-level chain: OBDOwnerScoreWithTextModel, OBDOwnerScoreModel,
// OBDScoreModel. Instantiating one level does not explicitly instantiate the members of the level
// below, so each has its own line.
template class ARModel<OBDOwnerScoreWithTextModel, OBDOwnerScoreModel>;
template class ARModel<OBDOwnerSignupModel>;
template class ARModel<OBDOwnerSimpleModel>;
template class ARModel<OBDOwnerSyncModel>;
// The overrides made here replace those of the OBDRescueRequestModel level, and Self() is
// OBDRescueRequestInfo. One Properties call therefore has to cover the inherited members too, by
// calling the base's Properties first. The order of the lines does not matter, as the includes
// have already completed the model types.
template class ARModel<OBDRescueRequestInfo, OBDRescueRequestModel>;
template class ARModel<OBDRescueRequestModel, OBDAppointmentModel>;
template class ARModel<OBDSPHotlineModel>;
template class ARModel<OBDSPModel>;
template class ARModel<OBDSPProclamationModel>;
template class ARModel<OBDSPWaiterModel>;
template class ARModel<OBDSampleModel>;
template class ARModel<OBDScoreBonusModel>;
template class ARModel<OBDScoreModel>;
template class ARModel<OBDSkinModel>;
template class ARModel<OBDUnitModel, OBDBaseUnitModel>;
template class ARModel<OBDVehicleDeviceBindingModel>;
template class ARModel<OBDVehicleDeviceBindingRequestModel>;
template class ARModel<OBDVehicleDynamicModel>;
template class ARModel<OBDVehicleFundamentalModel>;
template class ARModel<OBDVehicleMaintenanceModel>;
template class ARModel<OBDVehicleModel>;
template class ARModel<OBDVehicleScoreModel, OBDScoreModel>;
template class ARModel<OBDVehicleTravelModel>;

// A list without a bound of its own takes the reader's bound of any array.
static_assert(kARModelMaxItems == kARJSONMaxArrayItems);
