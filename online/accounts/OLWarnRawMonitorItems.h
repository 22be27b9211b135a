#pragma once
// The raw monitor items a warning rule may test, in the order the screens
// list them: every id from 1024 to 1147 and from 4096 to 4112 once.
constexpr int kOLWarnRawMonitorItemCnt = 141;

// The data-item id at a position of the list; -4 outside 0-140 (id untouched).
int OLWarnRawMonitorItemAt(int position, int* id);
