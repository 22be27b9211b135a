#pragma once
// Interface language of the online logic, given to the controller's Init. It
// selects the vehicle core's language texts and the part of the vehicle-type
// catalogue that is kept. The application passes 0.
enum _OLLanguageKindEnum : int {
    OL_LANGUAGE_KIND_CN = 0,
    OL_LANGUAGE_KIND_EN = 1,
};
