// DEZUVNetMapError.h - a failure of the cloud service or of the transfer as
// the online logic's result code.
#pragma once

#include "client/cloud/ARError.h"

// Scans the texts of the error's user information in their order; the first
// text holding a known phrase decides: "登录名已存在" -25 (login name exists),
// "断开与互联网的连接" -21 (offline), "密码错误" -24 (wrong password). Anything
// else, or no user information, is -1. Never 0 nor -17.
int DEZUVNetMapError(const ARError& error);
