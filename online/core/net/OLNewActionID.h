#pragma once
// The request id source of every request constructor, and the request manager
// that request objects finish through. The controller registers its manager
// when it creates it and clears the registration before deleting it.
class COLNetActionMgr;

// COLNetActionMgr::NewActionID of the registered manager; 0 (never a valid id)
// when none is registered.
unsigned OLNewActionID();

void OLSetNetActionMgr(COLNetActionMgr* mgr);
COLNetActionMgr* OLGetNetActionMgr();
