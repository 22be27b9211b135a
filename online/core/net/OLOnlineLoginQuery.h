#pragma once
// Whether an account is logged in online right now. The logoff request asks this
// before it bothers the back end: without an online login there is nothing to
// log off from. By default the running controller answers
// (COLMgrCtrl::DoIsOnlineLogined); another source can be set in its place.
typedef int (*OLOnlineLoginedQuery_t)(int* out);

// Null restores the controller as the source.
void OLSetOnlineLoginedQuery(OLOnlineLoginedQuery_t query);
// 1 when an account is logged in online; 0 otherwise, also when no controller
// runs or the source cannot tell.
int OLIsOnlineLogined();
