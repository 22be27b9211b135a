// DEZUVConnectStatusContent.h - the connection status of a vehicle: the
// state of its adapter link (the screens treat 3 as connected) and the same
// state as the online logic words it.
#pragma once

#include "client/facade/DEZUVTypes.h"

class DEZUVConnectStatusContent {
public:
  int status = 0;
  DEZUVText statusContent;

  void clear();
};
