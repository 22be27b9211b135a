#pragma once
// The mode 01 / 02 PIDs that have a reader, in the interface's order (08
// before 07; 20 and 40 have none; the voltage stands in for 42).
#define OBD2_FOR_EACH_READER_PID(X)                                                         \
    X(01) X(02) X(03) X(04) X(05) X(06) X(08) X(07) X(09) X(0A) X(0B) X(0C) X(0D) X(0E)   \
    X(0F) X(10) X(11) X(12) X(13) X(14) X(15) X(16) X(17) X(18) X(19) X(1A) X(1B) X(1C)   \
    X(1D) X(1E) X(1F) X(21) X(22) X(23) X(24) X(25) X(26) X(27) X(28) X(29) X(2A) X(2B)   \
    X(2C) X(2D) X(2E) X(2F) X(30) X(31) X(32) X(33) X(34) X(35) X(36) X(37) X(38) X(39)   \
    X(3A) X(3B) X(3C) X(3D) X(3E) X(3F) X(41) X(43) X(44) X(45) X(46) X(47) X(48) X(49)   \
    X(4A) X(4B) X(4C) X(4D) X(4E)
