#pragma once
// One path of 512 bytes: the element of the data pack's file lists.
struct tagOLFilePath_t {
    char path[512];
};
static_assert(sizeof(tagOLFilePath_t) == 512, "tagOLFilePath_t is 512 bytes");
